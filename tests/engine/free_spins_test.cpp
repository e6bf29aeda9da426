// A whole free-spin series: announcement, automatic spins with their pauses, summary.
#include <gtest/gtest.h>

#include "game_fixture.hpp"

namespace zestrel::testing {
namespace {

// Three free-spin symbols on line 1 (middle row 11, 1, 11, 2, 11).
const Grid kFreeSpinLine = {{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}};
// Pays 3 credits per credit on line 1 (three 3s).
const Grid kSmallWin = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};

class FreeSpins : public GameTest {
 protected:
  void SetUp() override {
    achieveAllTrophies();
    setBetLines(2, 1);
    spinWith(kFreeSpinLine);
    toSpinEnd();
  }
  bool noBonusSymbolOnAnyStrip() {
    for (const auto& s : g().model().strips(true))
      if (std::find(s.begin(), s.end(), 12) != s.end()) return false;
    return true;
  }
};

TEST_F(FreeSpins, SeriesIsAnnouncedPlaysByItselfAndEndsWithASummary) {
  EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
  EXPECT_EQ(text("bonusNotifier.textBox02"), "FREE SPINS x5");
  EXPECT_EQ(v().notices.result->child("notifier")->currentFrame(), 1);
  EXPECT_EQ(text("spinBox"), "FREE");
  EXPECT_EQ(text("freeSpinBtn"), "5");
  EXPECT_FALSE(idle());
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Zing"), sounds.end());
  wait(10000);
  EXPECT_FALSE(reelsTurning());  // waits for the press

  const Cents cash = st().bank.cash;
  forceOutcome(losingGrid(), -1, true);
  press("bonusNotifier.btn");
  EXPECT_FALSE(v().notices.result->visibleOnStage());
  EXPECT_TRUE(reelsTurning());
  EXPECT_EQ(text("freeSpinBtn"), "4");
  EXPECT_TRUE(noBonusSymbolOnAnyStrip());
  EXPECT_EQ(st().bank.cash, cash);  // no stake
  // Presses on SPIN and the stop swipe do nothing during the series (but the last spin).
  press("spinBtn");
  swipe(0, 1);
  EXPECT_TRUE(reelsTurning());
  toSpinEnd();

  // Spin 2 wins; the pause after it is 4000 ms, after a losing one 2000 ms.
  forceOutcome(kSmallWin, -1, true);
  wait(1999);
  EXPECT_FALSE(reelsTurning());
  wait(1);
  EXPECT_TRUE(reelsTurning());
  toSpinEnd();
  EXPECT_EQ(st().spin.win, 6);
  forceOutcome(losingGrid(), -1, true);
  wait(3999);
  EXPECT_FALSE(reelsTurning());
  wait(1);
  EXPECT_TRUE(reelsTurning());
  toSpinEnd();
  forceOutcome(losingGrid(), -1, true);
  wait(2000);
  toSpinEnd();
  // The last free spin: the down swipe stops it.
  forceOutcome(losingGrid(), -1, true);
  wait(2000);
  EXPECT_TRUE(st().freeSpins.last);
  EXPECT_EQ(text("freeSpinBtn"), "0");
  EXPECT_TRUE(noBonusSymbolOnAnyStrip());
  hp().sound().takeLog();
  swipe(0, 1);
  EXPECT_FALSE(reelsTurning());
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 6");
  EXPECT_EQ(v().notices.result->child("notifier")->currentFrame(), 2);
  sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Applause"), sounds.end());
  EXPECT_FALSE(st().freeSpins.last);
  EXPECT_EQ(st().stats.bestFreeSpinWin, 6);
  EXPECT_EQ(text("spinBox"), "SPIN");
  wait(10000);
  EXPECT_FALSE(idle());
  press("bonusNotifier.btn");
  EXPECT_TRUE(idle());
  EXPECT_FALSE(v().notices.result->visibleOnStage());
}

TEST_F(FreeSpins, SeriesThatWinsNothingEndsWithAww) {
  for (int i = 0; i < 5; ++i) {
    forceOutcome(losingGrid(), -1, true);
    if (i == 0)
      press("bonusNotifier.btn");
    else
      wait(2000);
    toSpinEnd();
  }
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 0");
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Aww"), sounds.end());
  EXPECT_EQ(ads.shown, 0);  // no spin of the series is counted for the ad
}

TEST_F(FreeSpins, AwardDuringTheSeriesExtendsItWithoutANewAnnouncement) {
  forceOutcome(kFreeSpinLine, -1, true);
  press("bonusNotifier.btn");
  toSpinEnd();
  EXPECT_EQ(st().freeSpins.total, 4 + 5);
  EXPECT_EQ(text("freeSpinBtn"), "9");
  EXPECT_FALSE(v().notices.result->visibleOnStage());
  forceOutcome(losingGrid(), -1, true);
  wait(2000);
  EXPECT_TRUE(reelsTurning());
}

TEST_F(FreeSpins, AwardOnTheLastFreeSpinStartsANewSeries) {
  st().freeSpins.total = 1;  // make the next one the last
  forceOutcome(kFreeSpinLine, -1, true);
  press("bonusNotifier.btn");
  EXPECT_FALSE(st().freeSpins.last);  // the award cleared it
  EXPECT_TRUE(st().freeSpins.trigger);
  toSpinEnd();
  EXPECT_EQ(text("bonusNotifier.textBox01"), "FREE SPINS x5");
  EXPECT_EQ(st().freeSpins.winHold, 0);
  EXPECT_EQ(st().freeSpins.total, 5);
}

}  // namespace
}  // namespace zestrel::testing
