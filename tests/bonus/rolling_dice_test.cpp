// The die roller on the board screen's die: taps and shakes, the starting direction from the
// first accelerometer reading, the roll's length and its strips, and fair faces.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

platform::headless::HeadlessOptions options(bool accelerometer, bool tweenSteps = true) {
  auto o = GameTest::withSeed(11);
  o.accelerometer = accelerometer;
  o.tweenSteps = tweenSteps;
  return o;
}

class Roller : public BonusTest {
 protected:
  explicit Roller(bool accelerometer = false, bool tweenSteps = true)
      : BonusTest(options(accelerometer, tweenSteps)) {}

  void bind(bool reopen = true) {
    reopen_ = reopen;
    roller = std::make_unique<bonus::RollingDice>(hp().platform());
    bonus::RollingDice::DiceArgs a;
    a.die.dice = die().shared_from_this();
    a.calls.result = [this](int face) {
      faces.push_back(face);
      resultAt.push_back(hp().scheduler().now());
      if (reopen_) roller->diceListeners(true);
    };
    a.calls.playDiceRoll = [this] { ++rollSounds; };
    // The model's roll: the face, then the roll's length, from the game stream.
    a.calls.draw = [this](int& face, int& ms) {
      auto& game = hp().random().game();
      face = rules::rollFace(6, game);
      ms = rules::rollDurationMs(game);
      return true;
    };
    roller->initializeDice(std::move(a));
  }
  platform::Element& die() { return *v().screens.gameBoard->child("dice"); }
  platform::Element& window() { return *die().child("dice"); }
  platform::Element& part(const std::string& n) { return *window().child(n); }
  void tap() { hp().stage().press(window()); }
  void shake(double x, double y) { hp().input().accelerometer({x, y, 0.1}); }
  /// Runs the clock past any roll and its nudge.
  void settle() { wait(2600); }

  std::unique_ptr<bonus::RollingDice> roller;
  std::vector<int> faces;
  std::vector<platform::TimeMs> resultAt;
  int rollSounds = 0;

 private:
  bool reopen_ = true;
};

class RollerWithAccelerometer : public Roller {
 protected:
  RollerWithAccelerometer() : Roller(true) {}
};

class RollerUnwatched : public Roller {
 protected:
  RollerUnwatched() : Roller(false, false) {}
};

TEST_F(Roller, ATapRollsTheDrawnFaceAfterItsLengthAndTheNudge) {
  bind();
  EXPECT_TRUE(roller->listening());  // no accelerometer: open at once
  EXPECT_TRUE(part("mc1").visible);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(part("blur" + std::to_string(i)).visible);
  push(rollDraws(4, 1234));
  const platform::TimeMs t0 = hp().scheduler().now();
  tap();
  EXPECT_TRUE(roller->rolling());
  EXPECT_EQ(rollSounds, 1);
  EXPECT_FALSE(window().hasPressListener("rollDice"));
  EXPECT_FALSE(part("mc1").visible);
  EXPECT_TRUE(part("blur0").visible);
  EXPECT_TRUE(part("blur1").visible);
  EXPECT_FALSE(part("blur2").visible);
  EXPECT_EQ(part("blur1").currentFrame(), 4);  // the result face enters first
  // The strips at a quarter and three quarters of a cycle: blur1 slides from the window to the
  // left; blur0 then comes in from the right.
  wait(25);
  hp().stage().prepare();
  EXPECT_DOUBLE_EQ(part("blur1").x, -48);
  EXPECT_DOUBLE_EQ(part("blur0").x, -96);
  wait(50);
  hp().stage().prepare();
  EXPECT_DOUBLE_EQ(part("blur1").x, -96);
  EXPECT_DOUBLE_EQ(part("blur0").x, 48);
  // Another tap during the roll does nothing (it draws nothing either).
  push({0.99});
  tap();
  EXPECT_EQ(hp().random().game().queued(), 1u);
  hp().random().game().next();
  hp().scheduler().runUntil(t0 + 1234);
  EXPECT_TRUE(part("mc1").visible);
  EXPECT_EQ(part("mc1").currentFrame(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(part("blur" + std::to_string(i)).visible);
    EXPECT_EQ(part("blur" + std::to_string(i)).x, roller->positions[static_cast<std::size_t>(i)]);
  }
  hp().scheduler().runUntil(t0 + 1234 + 120);
  EXPECT_DOUBLE_EQ(part("mc1").x, 5);  // nudged to the right
  hp().scheduler().runUntil(t0 + 1234 + 239);
  EXPECT_TRUE(faces.empty());
  hp().scheduler().runUntil(t0 + 1234 + 240);
  EXPECT_EQ(faces, std::vector<int>{4});
  EXPECT_DOUBLE_EQ(part("mc1").x, 0);
  EXPECT_FALSE(roller->rolling());
  EXPECT_EQ(roller->rollCount, 1);
}

TEST_F(Roller, ResultsLeaveTheDieClosedUntilTheGameOpensIt) {
  bind(false);
  push(rollDraws(2));
  tap();
  settle();
  EXPECT_EQ(faces, std::vector<int>{2});
  EXPECT_FALSE(roller->listening());
  tap();
  shake(2, 2);
  settle();
  EXPECT_EQ(faces.size(), 1u);
  roller->diceListeners(true);
  push(rollDraws(6));
  tap();
  settle();
  EXPECT_EQ(faces, (std::vector<int>{2, 6}));
}

TEST_F(RollerWithAccelerometer, ShakesRollOnlyInANewDirection) {
  bind();
  EXPECT_FALSE(roller->listening());  // waits for the first reading
  tap();
  EXPECT_FALSE(roller->rolling());
  shake(-0.98, 0.05);  // landscape, held still: gravity along -x
  EXPECT_EQ(roller->accelDirection(), "X-");
  EXPECT_TRUE(roller->listening());
  EXPECT_FALSE(roller->rolling());  // the first reading only sets the direction
  struct Step {
    double x, y;
    bool rolls;
    const char* direction;
  };
  const Step steps[] = {
      {-1.05, 0.02, false, "X-"},                           // still held the same way
      {0.4, 0.9, false, "X-"},                              // below 1 g
      {1.3, 0.0, true, "X+"},     {1.6, 0.2, false, "X+"},  // the same direction again
      {-1.3, 0.0, true, "X-"},    {0.0, 1.2, true, "Y+"},  {0.0, -1.2, true, "Y-"},
      {0.0, -1.5, false, "Y-"},   {1.5, -1.5, true, "X+"},  // both past 1 g: the x rules come first
      {0.2, 1.0, true, "Y+"},                               // exactly 1 g counts
  };
  int rolls = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    push(rollDraws(3));
    shake(s.x, s.y);
    EXPECT_EQ(roller->rolling(), s.rolls);
    EXPECT_EQ(roller->accelDirection(), std::string(s.direction));
    if (!s.rolls) {
      hp().random().game().next();
      hp().random().game().next();
    }
    rolls += s.rolls;
    settle();
  }
  EXPECT_EQ(static_cast<int>(faces.size()), rolls);
  // A tap rolls whatever the direction.
  push(rollDraws(5));
  tap();
  settle();
  EXPECT_EQ(faces.back(), 5);
}

TEST_F(RollerWithAccelerometer, APhoneHeldStillNeverRollsByItself) {
  // The starting direction is the axis gravity lies on; the phone then shakes a little about it.
  struct Case {
    double x, y;
    const char* direction;
  };
  const Case cases[] = {{1.02, 0.01, "X+"},   {-1.0, 0.03, "X-"}, {0.02, 0.99, "Y+"},
                        {-0.01, -1.01, "Y-"}, {0.01, 0.02, "Y+"}, {0.3, -0.25, "X+"}};
  platform::Xoshiro256 noise(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    bind();
    shake(c.x, c.y);
    EXPECT_EQ(roller->accelDirection(), std::string(c.direction));
    for (int i = 0; i < 500; ++i) {
      const double dx = (noise.next() - 0.5) * 0.1, dy = (noise.next() - 0.5) * 0.1;
      shake(c.x + dx, c.y + dy);
    }
    EXPECT_FALSE(roller->rolling());
    EXPECT_EQ(roller->rollCount, 0);
  }
}

TEST_F(RollerWithAccelerometer, AnAccelerometerThatNeverReportsStillLetsTapsRoll) {
  // A sensor that is off, or a browser refused motion: after half a second taps roll; shakes wait
  // for a first reading to tell which way the phone is held.
  bind();
  wait(499);
  tap();
  EXPECT_FALSE(roller->rolling());
  wait(1);
  EXPECT_TRUE(roller->listening());
  push(rollDraws(4));
  tap();
  settle();
  EXPECT_EQ(faces, std::vector<int>{4});
  roller->diceListeners(true);
  shake(1.4, 0);  // the first reading: only the direction
  EXPECT_FALSE(roller->rolling());
  EXPECT_EQ(roller->accelDirection(), "X+");
  push(rollDraws(2));
  shake(-1.4, 0);
  EXPECT_TRUE(roller->rolling());
}

TEST_F(RollerWithAccelerometer, ADieClosedBeforeTheFirstReadingStaysClosed) {
  bind();
  roller->diceListeners(false);  // the game ended before the phone reported
  EXPECT_TRUE(hp().input().accelListenerKeys().empty());
  shake(0, -1);
  shake(1.5, 0);
  wait(1000);  // nor does the wait for a first reading open it
  tap();
  EXPECT_FALSE(roller->listening());
  EXPECT_EQ(roller->rollCount, 0);
}

TEST_F(RollerUnwatched, FacesAreUniformAndRollsLastOneToTwoAndAThirdSeconds) {
  bind();
  std::array<double, 7> seen{};
  const int rolls = 60000;
  platform::TimeMs shortest = 1 << 30, longest = 0;
  for (int i = 0; i < rolls; ++i) {
    const platform::TimeMs at = hp().scheduler().now();
    tap();
    settle();
    ASSERT_EQ(static_cast<int>(faces.size()), i + 1);
    const platform::TimeMs d = resultAt.back() - at - 240;
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  for (int f : faces) seen[static_cast<std::size_t>(f)] += 1;
  const double p = 1.0 / 6, se = std::sqrt(p * (1 - p) / rolls);
  for (int f = 1; f <= 6; ++f)
    EXPECT_NEAR(seen[static_cast<std::size_t>(f)] / rolls, p, 4 * se) << f;
  EXPECT_EQ(shortest, 1000);
  EXPECT_EQ(longest, 2300);
}

}  // namespace
}  // namespace zestrel::testing
