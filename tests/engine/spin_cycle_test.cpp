// A spin from the press to the idle machine: refusals, stake, pay, refill, the win display,
// respins, STOP and the machine swipes.
#include <gtest/gtest.h>

#include "game_fixture.hpp"

namespace zestrel::testing {
namespace {

// Pays 3 credits per credit bet on line 1 only (three 3s from reel 1), nothing on lines 2 to 15.
const Grid kThreeOnLine1 = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 5, 6}, {1, 2, 3}}};
// Line 1 pays five 1s both ways; line 2 (top row 4,2,5,5,5) pays three 5s in reverse.
const Grid kForwardAndReverse = {{{4, 1, 6}, {2, 1, 3}, {5, 1, 6}, {5, 1, 3}, {5, 1, 6}}};

using SpinCycle = GameTest;

TEST_F(SpinCycle, RefusesWithoutBetOrLinesAndTakesNothing) {
  const Cents cash = st().bank.cash;
  press("spinBtn");
  EXPECT_EQ(text("winnerBox"), "Please tap the BET button to add a bet.");
  press("betBtn");
  press("spinBtn");
  EXPECT_EQ(text("winnerBox"), "Please tap the LINES button to add a line.");
  swipe(0, 1);  // the down swipe is the same press
  EXPECT_EQ(text("winnerBox"), "Please tap the LINES button to add a line.");
  EXPECT_EQ(st().bank.cash, cash);
  EXPECT_FALSE(reelsTurning());
  EXPECT_EQ(hp().random().game().drawn(), 0u);  // no random-bonus draw without a bet and a line
  EXPECT_TRUE(idle());                          // the machine keeps its input
}

TEST_F(SpinCycle, StakeIsTakenOnWholeCentsAndAnEmptyPurseIsRefilled) {
  st().bank.creditValue = 10_cents;
  st().bank.cash = 50_cents;
  setBetLines(1, 10);
  spinWith(losingGrid());
  EXPECT_EQ(st().bank.cash, 0_cents);  // a stake above the cash empties it
  EXPECT_EQ(st().stats.totalLost, 1_dollars);
  EXPECT_EQ(text("spinBox"), "STOP");
  toSpinEnd();
  EXPECT_EQ(st().bank.cash, 50_dollars);
  EXPECT_EQ(text("cashBox"), "$50.00");

  st().bank.cash = 50_cents;
  spinWith(kThreeOnLine1);
  toSpinEnd();
  EXPECT_EQ(st().bank.cash, 30_cents);
  EXPECT_EQ(text("cashBox"), "$0.30");
  EXPECT_EQ(text("creditsBox"), "3");  // $0.30 at 10 cents counts in full
}

TEST_F(SpinCycle, AWinStopsCashAtItsBound) {
  achieveAllTrophies();
  st().bank.creditValue = 10_cents;
  st().bank.cash = rules::kMaxCash - 10_cents;
  setBetLines(1, 1);
  spinWith(kThreeOnLine1);  // stakes 10 cents, wins 30
  toSpinEnd();
  EXPECT_EQ(st().bank.cash, rules::kMaxCash);
  EXPECT_EQ(text("cashBox"), "$1,000,000,000,000.00");
  EXPECT_EQ(text("creditsBox"), "10,000,000,000,000");
}

TEST_F(SpinCycle, ManyStakesStayOnTheCent) {
  st().bank.creditValue = 10_cents;
  setBetLines(1, 1);
  for (int i = 0; i < 100; ++i) {
    spinWith(losingGrid());
    press("spinBtn");  // STOP at once
  }
  EXPECT_EQ(st().bank.cash, 40_dollars);
  EXPECT_EQ(text("creditsBox"), "400");
}

TEST_F(SpinCycle, WinIsPaidWhenTheReelsStop) {
  st().bank.creditValue = 5_cents;
  achieveAllTrophies();
  setBetLines(4, 10);
  spinWith(kForwardAndReverse);
  const Cents staked = st().bank.cash;
  EXPECT_EQ(text("paidBox"), "0");
  wait(5499);
  EXPECT_EQ(st().bank.cash, staked);  // not before the end timer
  wait(1);
  // Line 1: 1,1,1,1,1 both ways (2 x 40); line 2: reverse 5,5,5 (4 x 6 = 24).
  EXPECT_EQ(st().spin.win, 104);
  EXPECT_EQ(text("paidBox"), "104");
  EXPECT_EQ(st().bank.cash, staked + 520_cents);
  EXPECT_EQ(text("winnerBox"), "Winner paid: 104");
  EXPECT_TRUE(idle());
  EXPECT_EQ(text("spinBox"), "SPIN");
}

TEST_F(SpinCycle, WinDisplayCyclesEntriesWithTheirLinesAndColours) {
  setBetLines(4, 2);
  spinWith(kForwardAndReverse);
  toSpinEnd();
  auto lineShown = [this](int k) { return v().lines[static_cast<std::size_t>(k)]->visible; };
  struct Step {
    std::string text;
    bool line1, line2;
    platform::Rgb colour;
    std::size_t lead;
  };
  const Step steps[] = {
      {"Winner paid: 104", true, true, machine::kWinnerTextColor, 0},
      {"Line 1 pays 4 x 10 = 40", true, false, machine::kEntryColor, 0},
      {"Reverse Line 1 pays 4 x 10 = 40", true, false, machine::kEntryColor, 7},
      {"Reverse Line 2 pays 4 x 6 = 24", false, true, machine::kEntryColor, 7},
      {"Winner paid: 104", true, true, machine::kWinnerTextColor, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(text("winnerBox"), s.text);
    EXPECT_EQ(lineShown(0), s.line1);
    EXPECT_EQ(lineShown(1), s.line2);
    EXPECT_EQ(v().meters.winnerBox->textColor, s.colour);
    EXPECT_EQ(v().meters.winnerBox->leadCount, s.lead);
    if (s.lead) {
      EXPECT_EQ(v().meters.winnerBox->leadColor, machine::kReverseColor);
    }
    wait(2000);
  }
  // A BET press stops the display.
  press("betBtn");
  EXPECT_EQ(text("winnerBox"), "GOOD LUCK!");
  EXPECT_EQ(text("paidBox"), "0");
  wait(4000);
  EXPECT_EQ(text("winnerBox"), "GOOD LUCK!");
}

TEST_F(SpinCycle, RespinFollowsALosingSpinWhenTheFeatureIsOn) {
  st().shop.levels.respinOn = true;
  setBetLines(1, 1);
  spinWith(losingGrid());
  const Cents afterStake = st().bank.cash;
  const Cents lost = st().stats.totalLost;
  push({0.0});  // respin chance: r = 0 <= 2
  forceOutcome(losingGrid());
  toSpinEnd();
  EXPECT_EQ(text("winnerBox"), "RESPIN!");
  EXPECT_TRUE(reelsTurning());
  EXPECT_EQ(st().bank.cash, afterStake);  // no stake for a respin
  EXPECT_EQ(st().stats.totalLost, lost);
  EXPECT_EQ(v().notices.feature->currentFrame() > 1, true);
  auto sounds = soundNames();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Respin"), sounds.end());
  push({0.99});  // no second respin
  toSpinEnd();
  spinWith(losingGrid());
  EXPECT_EQ(text("winnerBox"), "GOOD LUCK!");
  EXPECT_EQ(st().bank.cash, afterStake - 1_cents);
}

TEST_F(SpinCycle, RespinChanceBoundary) {
  st().shop.levels.respinOn = true;
  st().shop.levels.respin[0] = 1;
  setBetLines(1, 1);
  spinWith(losingGrid());
  push({0.0399});  // r = 3 <= 2 + 1: respin
  forceOutcome(losingGrid());
  toSpinEnd();
  EXPECT_EQ(text("winnerBox"), "RESPIN!");
  push({0.04});  // r = 4: none
  toSpinEnd();
  EXPECT_TRUE(idle());
}

TEST_F(SpinCycle, StopPressAndStopSwipeEndTheSpinAtOnce) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(1500);  // reel 1 stopped at 1000
  hp().sound().takeLog();
  press("spinBtn");
  EXPECT_FALSE(reelsTurning());
  EXPECT_EQ(text("spinBox"), "SPIN");
  auto sounds = soundNames();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ReelStop"), 4);  // reels 2 to 5 together
  EXPECT_TRUE(idle());
  EXPECT_FALSE(v().controls.spinBtn->hasPressListener("stopReels"));
  // The end timer is gone: nothing more happens at 5500.
  wait(6000);
  const auto later = soundNames();
  EXPECT_EQ(std::count(later.begin(), later.end(), "Music01"), 0);

  spinWith(losingGrid());
  wait(100);
  swipe(0, 1);
  EXPECT_FALSE(reelsTurning());
  EXPECT_TRUE(idle());
}

TEST_F(SpinCycle, StopSwipeAfterTheLastReelDoesNothingButStopPressEnds) {
  setBetLines(1, 1);
  spinWith(losingGrid());
  wait(5200);  // all reels stopped, end timer at 5500
  swipe(0, 1);
  EXPECT_FALSE(idle());
  press("spinBtn");  // STOP ends it at once
  EXPECT_TRUE(idle());
}

TEST_F(SpinCycle, SwipesOfTheIdleMachine) {
  swipe(0, -1);  // up: maximum bet and lines
  EXPECT_EQ(text("betBox"), "25");
  EXPECT_EQ(text("linesBox"), "15");
  EXPECT_EQ(text("totalBetBox"), "375");
  for (auto& l : v().lines) EXPECT_TRUE(l->visible);
  swipe(0, -1);
  EXPECT_EQ(text("betBox"), "25");
  EXPECT_EQ(text("linesBox"), "15");
  // left from the lowest credit value goes to the highest; right from the highest to the lowest
  swipe(-1, 0);
  EXPECT_EQ(text("creditBtn"), "$20");
  swipe(-1, 0);
  EXPECT_EQ(text("creditBtn"), "10\xC2\xA2");
  swipe(1, 0);
  EXPECT_EQ(text("creditBtn"), "$20");
  swipe(1, 0);
  EXPECT_EQ(text("creditBtn"), "1\xC2\xA2");
  swipe(1, 0);
  swipe(-1, 0);  // from the second value to the first directly
  EXPECT_EQ(text("creditBtn"), "1\xC2\xA2");
  // down: a spin
  push({0.999});
  forceOutcome(losingGrid());
  swipe(0, 1);
  EXPECT_TRUE(reelsTurning());
  // while the reels turn the machine swipes are off
  swipe(0, -1);
  EXPECT_TRUE(reelsTurning());
}

TEST_F(SpinCycle, CreditValueAndBetWrap) {
  struct Case {
    std::vector<bool*> unlocks;
    std::vector<std::string> labels;
  };
  auto& unlocks = st().shop.levels.creditUnlocks;  // 25¢, 50¢, $1 ...
  const Case cases[] = {
      {{}, {"2\xC2\xA2", "5\xC2\xA2", "10\xC2\xA2", "$20", "1\xC2\xA2"}},
      {{&unlocks[0], &unlocks[2]},
       {"2\xC2\xA2", "5\xC2\xA2", "10\xC2\xA2", "25\xC2\xA2", "$1", "$20", "1\xC2\xA2"}},
  };
  for (const auto& c : cases) {
    for (bool* u : c.unlocks) *u = true;
    for (const auto& label : c.labels) {
      press("creditBtn");
      EXPECT_EQ(text("creditBtn"), label);
    }
  }
  // A saved value that is no longer offered steps to the first one.
  unlocks[0] = false;
  st().bank.creditValue = 25_cents;
  press("creditBtn");
  EXPECT_EQ(text("creditBtn"), "1\xC2\xA2");

  for (int i = 0; i < 25; ++i) press("betBtn");
  EXPECT_EQ(text("betBox"), "25");
  press("betBtn");
  EXPECT_EQ(text("betBox"), "1");
  st().shop.levels.maxBetSteps[4] = true;  // bet step 5: maximum 31
  for (int i = 0; i < 30; ++i) press("betBtn");
  EXPECT_EQ(text("betBox"), "31");
  press("betBtn");
  EXPECT_EQ(text("betBox"), "1");
  for (int i = 0; i < 16; ++i) press("linesBtn");
  EXPECT_EQ(text("linesBox"), "1");
  EXPECT_TRUE(v().lines[0]->visible);
  EXPECT_FALSE(v().lines[1]->visible);
}

TEST_F(SpinCycle, RandomBonusBoundaryAndNoStake) {
  setBetLines(1, 1);
  const Cents cash = st().bank.cash;
  push({6.5 / 200});  // r = 6 = T: the random bonus
  press("spinBtn");
  EXPECT_FALSE(reelsTurning());
  EXPECT_EQ(st().bank.cash, cash);
  EXPECT_EQ(st().stats.bonusesPlayed, 1);
  EXPECT_FALSE(idle());
  // Choose-till-collect at the fixed start total; item01 is a COLLECT.
  pushGame(0);
  for (int i = 0; i < 25; ++i) push({0});
  wait(3000);
  press("item01");
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 250!");
  press("bonusNotifier.btn");
  EXPECT_TRUE(idle());
  push({7.5 / 200});  // r = 7: a spin
  forceOutcome(losingGrid());
  press("spinBtn");
  EXPECT_TRUE(reelsTurning());
}

TEST_F(SpinCycle, HundredthQuietSpinShowsAnInterstitial) {
  setBetLines(1, 1);
  st().ads.games = 98;
  spinWith(losingGrid());
  toSpinEnd();
  EXPECT_EQ(ads.shown, 0);  // the 99th
  spinWith(losingGrid());
  toSpinEnd();
  EXPECT_EQ(ads.shown, 1);
  EXPECT_EQ(st().ads.games, 0);
}

}  // namespace
}  // namespace zestrel::testing
