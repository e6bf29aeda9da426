// The prize wheel: the deal, the light's ticks and their count, the landing's blinks and pay, the
// X segments growing after spins 3, 5, 7 and 9, and the inputs.
#include <gtest/gtest.h>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

class WheelSpin : public BonusTest {
 protected:
  std::string seg(int i) { return "spinWheel.wheel.s" + std::to_string(i + 1); }
  int frameOf(int i) { return el(seg(i)).currentFrame(); }
  int xCount() {
    int n = 0;
    for (int i = 0; i < 9; ++i) n += text(seg(i)) == "X";
    return n;
  }
  /// Spins by a tap and runs the clock to the landing (well past any spin's length).
  void spinAndLand(const Draws& d) {
    push(d);
    press("spinWheel.wheel");
    wait(20000);
  }
  /// Runs the clock to the last tick of the spin under way; its time.
  platform::TimeMs waitForStop() {
    for (int t = 0; t < 20000 && gameAs<bonus::Bonus_WheelSpin>().speed > 0; ++t) wait(1);
    return hp().scheduler().now();
  }
};

TEST_F(WheelSpin, SetUpDealsEightPrizesAndAnXAndLightsTheStart) {
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 9}, 2, 5));
  EXPECT_TRUE(v().screens.spinWheel->visibleOnStage());
  EXPECT_EQ(text("spinWheel.winningsBox"), "250");
  // X took s3's place; s3's prize went to s9.
  const char* const texts[] = {"100", "105", "X", "115", "120", "125", "130", "145", "110"};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(seg(i));
    EXPECT_EQ(text(seg(i)), texts[i]);
    EXPECT_EQ(frameOf(i), i == 5 ? 2 : i == 2 ? 3 : 1);
  }
  EXPECT_TRUE(el("spinWheel.wheel").hasPressListener("spinWheel"));
}

TEST_F(WheelSpin, TickCountsFollowTheSpeedAndItsReduction) {
  struct Case {
    int speed, tenths, ticks;
  };
  // 6 - 15 x 0.4 is 0 or below at the 15th subtraction; sixty subtractions of 0.1 leave a small
  // positive remainder, so the 61st stops.
  for (const Case c : {Case{6, 4, 15}, Case{6, 1, 61}, Case{11, 4, 28}}) {
    SCOPED_TRACE(c.speed * 10 + c.tenths);
    EXPECT_EQ(rules::wheelSpinTicks(c.speed, c.tenths / 10.0), c.ticks);
  }
  for (const Case c : {Case{6, 4, 15}, Case{6, 1, 61}}) {
    SCOPED_TRACE(c.tenths);
    restartIdle();
    achieveAllTrophies();
    // X on s1 and the light on s1: every landing below is a prize.
    openBonus(kWheel, wheelDraws({0, 0, 0, 0, 0, 0, 0, 0}, 0, 1));
    playTimes("Beep");
    const platform::TimeMs start = hp().scheduler().now();
    push(spinDraws(c.speed, c.tenths));
    press("spinWheel.wheel");
    EXPECT_FALSE(el("spinWheel.wheel").hasPressListener("spinWheel"));
    wait(20000);
    const auto beeps = playTimes("Beep");
    ASSERT_EQ(static_cast<int>(beeps.size()), c.ticks);
    EXPECT_EQ(beeps.front() - start, 50);
    const int landing = (1 + c.ticks) % 9;
    EXPECT_EQ(frameOf(landing), 2);
    EXPECT_EQ(gameAs<bonus::Bonus_WheelSpin>().wheelPos, landing);
    EXPECT_EQ(game()->winTotal(), 350);
    EXPECT_EQ(gameAs<bonus::Bonus_WheelSpin>().spinCount(), 1);
  }
}

TEST_F(WheelSpin, AWinBlinksThenPaysAndAnXStaysLitThenEnds) {
  // Speed 6, 0.4: 15 ticks from s1 land on s7 (index 6).
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 4, 0));
  playTimes("Beep");
  push(spinDraws(6, 4));
  press("spinWheel.wheel");
  platform::TimeMs stop = waitForStop();
  EXPECT_EQ(frameOf(6), 2);
  const std::pair<platform::TimeMs, int> blinks[] = {
      {499, 2}, {500, 1}, {750, 2}, {1000, 1}, {1250, 2}};
  for (auto [at, frame] : blinks) {
    hp().scheduler().runUntil(stop + at);
    EXPECT_EQ(frameOf(6), frame) << at;
  }
  hp().scheduler().runUntil(stop + 1499);
  EXPECT_TRUE(playTimes("Register").empty());
  hp().scheduler().runUntil(stop + 1500);
  EXPECT_EQ(playTimes("Register"), std::vector<platform::TimeMs>{stop + 1500});
  EXPECT_EQ(game()->winTotal(), 250 + 130);  // s7's prize, 5 x (20 + 6)
  EXPECT_EQ(text("spinWheel.winningsBox"), "380");
  EXPECT_TRUE(el("spinWheel.wheel").hasPressListener("spinWheel"));
  // Speed 10 and 0.3: 34 ticks, from s7 on to s5 (index 4), the X.
  ASSERT_EQ(rules::wheelSpinTicks(10, 0.3), 34);
  push(spinDraws(10, 3));
  press("spinWheel.wheel");
  stop = waitForStop();
  for (platform::TimeMs at : {400, 600, 900, 1200, 1400}) {
    hp().scheduler().runUntil(stop + at);
    EXPECT_EQ(frameOf(4), 2) << at;  // an X stays lit
  }
  soundNames();
  hp().scheduler().runUntil(stop + 1500);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Aww"});
  EXPECT_TRUE(game()->ended());
  EXPECT_EQ(game()->winTotal(), 380);
  hp().scheduler().runUntil(stop + 2999);
  EXPECT_FALSE(noticeShows());
  hp().scheduler().runUntil(stop + 3000);
  EXPECT_FALSE(v().screens.spinWheel->visible);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 380!");
}

TEST_F(WheelSpin, AnXOnTheFirstSpinPaysTheStartTotal) {
  // 15 ticks from s4 land on s4 + 15 = s1 (index 0), where X stands.
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 0, 3));
  spinAndLand(spinDraws(6, 4));
  EXPECT_TRUE(game()->ended());
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 250!");
}

TEST_F(WheelSpin, XSegmentsGrowAfterSpinsThreeFiveSevenAndNine) {
  // X on s5; every spin of 15 ticks moves the light 6 on: s1 -> s7 -> s4 -> s1 ..., never s5.
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 4, 0));
  // The new X segments: s2, then s3 (after drawing s5, an X already), s6, s8.
  const std::vector<Draws> growth = {
      {pick(1, 9)}, {pick(4, 9), pick(2, 9)}, {pick(5, 9)}, {pick(7, 9)}};
  const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5};  // after each spin
  std::size_t grown = 0;
  for (int spin = 1; spin <= 12; ++spin) {
    SCOPED_TRACE(spin);
    Draws d = spinDraws(6, 4);
    if (spin == 3 || spin == 5 || spin == 7 || spin == 9) {
      d.insert(d.end(), growth[grown].begin(), growth[grown].end());
      ++grown;
    }
    const auto drawn = hp().random().game().drawn();
    spinAndLand(d);
    EXPECT_EQ(hp().random().game().drawn() - drawn, d.size());  // those draws and no other
    EXPECT_FALSE(game()->ended());
    EXPECT_EQ(xCount(), expected[spin - 1]);
    EXPECT_EQ(gameAs<bonus::Bonus_WheelSpin>().spinCount(), spin);
  }
  for (int i : {1, 2, 4, 5, 7}) EXPECT_EQ(frameOf(i), 3) << i;
}

TEST_F(WheelSpin, TheSegmentJustWonCanTurnXAndTakesItsLookWhenTheLightLeaves) {
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 4, 0));
  spinAndLand(spinDraws(6, 4));  // s7
  spinAndLand(spinDraws(6, 4));  // s4
  Draws third = spinDraws(6, 4);
  third.push_back(pick(0, 9));  // s1, where the light lands on this spin
  spinAndLand(third);
  EXPECT_EQ(text(seg(0)), "X");
  EXPECT_EQ(frameOf(0), 2);  // still lit
  push(spinDraws(6, 4));
  press("spinWheel.wheel");
  wait(50);  // the first tick moves the light on
  EXPECT_EQ(frameOf(0), 3);
  EXPECT_EQ(frameOf(1), 2);
}

TEST_F(WheelSpin, SwipesSidewaysSpinAndNothingElseDoes) {
  openBonus(kWheel, wheelDraws({0, 1, 2, 3, 4, 5, 6, 7}, 4, 0));
  const auto queued = hp().random().game().queued();
  swipe(0, 1);
  swipe(0, -1);
  wait(1000);
  EXPECT_EQ(hp().random().game().queued(), queued);
  EXPECT_TRUE(playTimes("Beep").empty());
  push(spinDraws(6, 4));
  swipe(-1, 0);
  EXPECT_FALSE(el("spinWheel.wheel").hasPressListener("spinWheel"));
  // A second tap, a second swipe, during the spin: nothing.
  push(spinDraws(11, 1));
  press("spinWheel.wheel");
  swipe(1, 0);
  wait(20000);
  EXPECT_EQ(playTimes("Beep").size(), 15u);
  EXPECT_EQ(gameAs<bonus::Bonus_WheelSpin>().spinCount(), 1);
  EXPECT_EQ(hp().random().game().queued(), 2u);  // the second spin's draws are still there
  hp().random().game().next();
  hp().random().game().next();
  swipe(1, 0);
  EXPECT_FALSE(el("spinWheel.wheel").hasPressListener("spinWheel"));
}

}  // namespace
}  // namespace zestrel::testing
