// A bonus won on the reels: the dramatic pause, the result notice, and what follows it.
#include <gtest/gtest.h>

#include "game_fixture.hpp"

namespace zestrel::testing {
namespace {

// Line 1 (middle) holds three bonus symbols, line 2 (top) three free-spin symbols.
const Grid kBonusAndFreeSpins = {{{11, 12, 3}, {4, 5, 6}, {11, 12, 3}, {4, 5, 6}, {11, 12, 3}}};

using BonusDispatch = GameTest;

TEST_F(BonusDispatch, BonusPlaysFirstThenTheFreeSpinsAreAnnounced) {
  achieveAllTrophies();
  setBetLines(1, 2);
  spinWith(kBonusAndFreeSpins);
  EXPECT_TRUE(st().spin.bonusTrigger);
  EXPECT_EQ(st().spin.bonusMultiplier, 3);
  hp().sound().takeLog();
  toSpinEnd();
  EXPECT_EQ(st().stats.bonusesPlayed, 1);
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DramaticBonus"), sounds.end());
  EXPECT_FALSE(v().notices.result->visibleOnStage());
  wait(2999);
  EXPECT_FALSE(v().notices.result->visibleOnStage());
  wait(1);
  EXPECT_TRUE(v().notices.result->visibleOnStage());
  EXPECT_EQ(text("bonusNotifier.textBox02"), "YOU WON 0!");
  EXPECT_EQ(v().notices.result->child("notifier")->currentFrame(), 2);
  // The bonus end writes the record to storage.
  EXPECT_NE(host->storedRecord().find("\"trophyArray\""), std::string::npos);
  const int shownBefore = ads.shown;
  press("bonusNotifier.btn");
  EXPECT_EQ(ads.shown, shownBefore + 1);  // an interstitial after every bonus
  EXPECT_EQ(st().ads.games, 0);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
  EXPECT_FALSE(idle());
}

TEST_F(BonusDispatch, BonusLinePointsAddUpAndAreClampedAtTheStart) {
  achieveAllTrophies();
  setBetLines(1, 3);
  // Lines 1, 2 and 3 each hold three bonus symbols: 3 points each.
  spinWith({{{12, 12, 12}, {4, 5, 6}, {12, 12, 12}, {4, 5, 6}, {12, 12, 12}}});
  EXPECT_EQ(st().spin.bonusMultiplier, 9);
  EXPECT_EQ(g().spinCycle().winDisplay().entries().size(), 3u);
  toSpinEnd();
  wait(3000);
  EXPECT_EQ(st().spin.bonusMultiplier, 5);
  press("bonusNotifier.btn");
  EXPECT_TRUE(idle());
  // The win display still shows the bonus line, every 2000 ms.
  EXPECT_EQ(text("winnerBox").rfind("Line ", 0), 0u);
}

}  // namespace
}  // namespace zestrel::testing
