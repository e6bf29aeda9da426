/*
 * Checks the easing curves as plain functions, then the tween engine on a clock moved by hand. The
 * stage and the engine share one Scheduler, and advancing it runs the value steps and completions
 * that fall due, so tests can name exact milliseconds. A typical test starts tweens in seconds,
 * advances in milliseconds, and reads the element. liveCount() and the scheduler's pending() then
 * show whether anything was left behind.
 */
#include "platform/tween.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zestrel::platform {
namespace {

const std::vector<std::string> kCurveNames{
    "linear",           "easeIn",        "easeOut",        "easeInOut",      "easeInQuad",
    "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",    "easeOutQuint",
    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",  "easeInExpo",
    "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",    "easeInOutCirc",
    "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",  "easeOutElastic",
    "easeInOutElastic", "easeInBounce",  "easeOutBounce",  "easeInOutBounce"};

TEST(Easing, EveryNamedCurveRunsFromZeroToOne) {
  for (const std::string& name : kCurveNames) {
    ASSERT_TRUE(isKnownEasing(name)) << name;
    EasingFn f = easingByName(name);
    // Exact, not near: a tween that ends on f(1) must land on its target without a rounding error.
    EXPECT_EQ(f(0), 0.0) << name;
    EXPECT_EQ(f(1), 1.0) << name;
    // In, out and in-out curves are continuous: no jumps between close samples.
    for (int i = 0; i < 1000; ++i) {
      // The bound leaves little room for the circular curves, which are almost vertical at one
      // end: 1 - sqrt(1 - p * p) rises by about 0.0447 from 0.999 to 1.
      const double a = f(i / 1000.0), b = f((i + 1) / 1000.0);
      ASSERT_LT(std::abs(b - a), 0.05) << name << " at " << i;
    }
  }
}

TEST(Easing, KnownShapesAliasesAndDefault) {
  struct Case {
    const char* name;
    double p, want;
  };
  // Values worked out from the usual formulas: easeOutQuart at 0.5 is 1 - 0.5^4 = 0.9375,
  // easeOutExpo is 1 - 2^-5 = 0.96875, and easeInOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  const std::vector<Case> cases{
      {"linear", 0.3, 0.3},          {"easeInQuad", 0.5, 0.25},
      {"easeOutQuad", 0.5, 0.75},    {"easeInOutQuad", 0.25, 0.125},
      {"easeInCubic", 0.5, 0.125},   {"easeOutQuart", 0.5, 0.9375},
      {"easeInQuint", 0.5, 0.03125}, {"easeInOutSine", 0.5, 0.5},
      {"easeOutExpo", 0.5, 0.96875}, {"easeOutBounce", 0.5, 0.765625},
      {"easeInOutBounce", 0.5, 0.5}, {"easeInOutCirc", 0.5, 0.5},
  };
  for (const Case& c : cases) EXPECT_NEAR(easingByName(c.name)(c.p), c.want, 1e-12) << c.name;
  EXPECT_LT(easingByName("easeInBack")(0.2), 0) << "Back pulls back first";
  EXPECT_GT(easingByName("easeOutElastic")(0.2), 1) << "Elastic overshoots";
  EXPECT_EQ(easingByName("easeIn")(0.3), easingByName("easeInQuad")(0.3));
  EXPECT_EQ(easingByName("easeInOut")(0.7), easingByName("easeInOutQuad")(0.7));
  EXPECT_FALSE(isKnownEasing("wobble"));
  // An unknown or empty name gives a usable curve, easeOutQuad, so callers need not test for null;
  // isKnownEasing() is the way to notice a misspelling.
  EXPECT_EQ(easingByName("wobble")(0.4), easingByName("easeOutQuad")(0.4));
  EXPECT_EQ(easingByName("")(0.4), easingByName("easeOutQuad")(0.4));
}

class TweenTest : public ::testing::Test {
 protected:
  // Declared first because the stage and the engine are built on it; members are destroyed in
  // reverse, so it also outlives them.
  Scheduler sched;
  Stage stage{sched};
  TweenEngine tweens{sched};
  ElementPtr e = stage.make("e");
};

TEST_F(TweenTest, CompletesAtTheExactMillisecondOffTheStepGrid) {
  TweenProps p;
  p.x = 100;
  TimeMs doneAt = -1;
  sched.advance(5);
  tweens.to(e, p, 0.21, 0.003, "linear", [&] { doneAt = sched.now(); });  // due at 5 + 213
  // Now at 217 ms, one short of the end. x shows the value of the latest step, so it is bounded
  // here rather than compared exactly.
  sched.advance(212);
  EXPECT_EQ(doneAt, -1);
  EXPECT_LT(e->x, 100);
  EXPECT_GT(e->x, 90);
  // Completion is due at its own millisecond and does not wait for the next 60 Hz step.
  sched.advance(1);
  EXPECT_EQ(doneAt, 218);
  EXPECT_EQ(e->x, 100);
  EXPECT_FALSE(tweens.isTweening(*e));
  EXPECT_EQ(sched.pending(), 0u) << "no ticker once nothing runs";
}

TEST_F(TweenTest, ValuesAreSteppedAtSixtyHertzOnTheClock) {
  TweenProps p;
  p.x = 60;
  p.alpha = 0;
  p.textColor = 0xFF8040;
  e->textColor = 0x000000;
  tweens.to(e, p, 1, 0, "linear");
  sched.advance(99);
  EXPECT_DOUBLE_EQ(e->x, 60 * 83 / 1000.0) << "last step at floor(5 * 1000 / 60) = 83 ms";
  sched.advance(1);
  EXPECT_DOUBLE_EQ(e->x, 6) << "step 6 at 100 ms";
  // At 117 ms the latest step is the seventh, at floor(7 * 1000 / 60) = 116 ms.
  sched.advance(17);
  EXPECT_DOUBLE_EQ(e->x, 60 * 116 / 1000.0);
  // Brings the clock to 500 ms, which is exactly step 30, so the halfway values need no
  // correction.
  sched.advance(500 - 117);
  EXPECT_DOUBLE_EQ(e->alpha, 0.5);
  // From black, 0xFF halves to 127.5 and rounds up to 0x80; 0x80 gives 0x40 and 0x40 gives 0x20.
  EXPECT_EQ(e->textColor, 0x804020u) << "each channel halfway, rounded";
}

TEST_F(TweenTest, DelayReadsStartValuesAtTheStartAndCountsAsTweening) {
  TweenProps p;
  p.x = 100;
  tweens.to(e, p, 0.5, 0.5, "linear");
  EXPECT_TRUE(tweens.isTweening(*e));
  sched.advance(200);
  e->x = 50;  // moved during the delay: the tween starts from here
  // The clock stands at 750 ms: the delay ended at 500 and half of the run has passed, so x is
  // halfway from 50 to 100.
  sched.advance(300 + 250);
  EXPECT_TRUE(tweens.isTweening(*e));
  EXPECT_DOUBLE_EQ(e->x, 75);
  sched.advance(250);
  EXPECT_EQ(e->x, 100);
  EXPECT_FALSE(tweens.isTweening(*e));
}

TEST_F(TweenTest, NewerTweenTakesItsPropertiesAndTheOlderStillCompletes) {
  TweenProps a;
  a.x = 100;
  a.y = 100;
  TweenProps b;
  b.x = -50;
  std::vector<std::string> done;
  tweens.to(e, a, 1, 0, "linear", [&] { done.push_back("a"); });
  tweens.to(e, b, 0.5, 0.5, "linear", [&] { done.push_back("b"); });  // starts at 500 ms
  sched.advance(500);
  // The older tween drives x until the newer one's delay is over; only at its start does the newer
  // one take the property.
  EXPECT_DOUBLE_EQ(e->x, 50);
  sched.advance(250);
  EXPECT_DOUBLE_EQ(e->x, 0) << "halfway from 50 to -50: only the newer tween drives x";
  EXPECT_DOUBLE_EQ(e->y, 75) << "y stays with the older tween";
  sched.advance(250);
  // Both are due at 1000 ms, and completions due together run in the order in which the tweens
  // were made.
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(e->x, -50) << "the older tween's completion does not write x";
  EXPECT_EQ(e->y, 100);

  // A tween left with nothing to drive still completes on time.
  TweenProps c;
  c.alpha = 0;
  TimeMs cDone = -1;
  tweens.to(e, c, 1, 0, "", [&] { cDone = sched.now(); });
  // Starts without a delay and takes alpha at once, leaving the first tween no property. That one
  // still completes at its own time, 1000 + 1000 ms.
  tweens.to(e, c, 0.2);
  sched.advance(1000);
  EXPECT_EQ(cDone, 2000);
  EXPECT_EQ(e->alpha, 0);
}

TEST_F(TweenTest, KillStopsWithoutCompletionAndLeavesValues) {
  TweenProps p;
  p.x = 100;
  bool completed = false;
  tweens.to(e, p, 1, 0, "linear", [&] { completed = true; });
  TweenProps q;
  q.y = 10;
  tweens.to(e, q, 1, 2, "linear", [&] { completed = true; });  // still waiting for its delay
  sched.advance(500);
  // Must remove the running tween and the one still in its delay, with their scheduled events; the
  // long advance below would expose a leftover.
  tweens.killTweensOf(*e);
  EXPECT_FALSE(tweens.isTweening(*e));
  EXPECT_EQ(tweens.liveCount(), 0u);
  EXPECT_EQ(sched.pending(), 0u);
  sched.advance(5000);
  EXPECT_FALSE(completed);
  // Stays halfway, where the kill caught it: neither returned to the start nor moved to the
  // target.
  EXPECT_DOUBLE_EQ(e->x, 50);
  EXPECT_EQ(e->y, 0);

  const TweenId id = tweens.to(e, p, 1);
  tweens.kill(id);
  tweens.kill(id);  // twice: no-op
  EXPECT_FALSE(tweens.isTweening(*e));
}

TEST_F(TweenTest, CompletionMayStartAndKillTweensOfTheSameElement) {
  // The reel stop: overshoot, then bounce back from the completion.
  TweenProps down;
  down.y = 120;
  TweenProps back;
  back.y = 100;
  std::vector<TimeMs> done;
  // Ends at 100 ms. The first bounce and the alpha tween are killed in the same callback, and only
  // the bounce made after the kill survives, so done holds a single 300.
  tweens.to(e, down, 0.1, 0, "linear", [&] {
    EXPECT_FALSE(tweens.isTweening(*e)) << "the finished tween is gone before its completion";
    tweens.to(e, back, 0.2, 0, "easeOutBounce", [&] { done.push_back(sched.now()); });
    TweenProps other;
    other.alpha = 0.5;
    tweens.to(e, other, 5);
    tweens.killTweensOf(*e);
    tweens.to(e, back, 0.2, 0, "easeOutBounce", [&] { done.push_back(sched.now()); });
  });
  sched.advance(1000);
  EXPECT_EQ(done, (std::vector<TimeMs>{300}));
  EXPECT_EQ(e->y, 100);
  EXPECT_EQ(sched.pending(), 0u);
}

TEST_F(TweenTest, DeadElementIsDroppedButADelayedCallRuns) {
  TweenProps p;
  p.x = 100;
  bool elementDone = false;
  TimeMs callAt = -1;
  tweens.to(e, p, 1, 0, "", [&] { elementDone = true; });
  // Bound to no element, so the loss of e cannot cancel it.
  tweens.delayedCall(0.75, [&] { callAt = sched.now(); });
  sched.advance(300);
  // Releases the element in mid-tween. The engine must not keep it alive: if it did, the tween
  // would run on and its completion would be called.
  e.reset();
  sched.advance(2000);
  EXPECT_FALSE(elementDone);
  EXPECT_EQ(callAt, 750);
  EXPECT_EQ(tweens.liveCount(), 0u);
}

TEST_F(TweenTest, AnOldIdNeverFindsTheTweenThatReusedItsPlace) {
  TweenProps p;
  p.x = 100;
  std::vector<std::string> done;
  // A finished tween's and a killed tween's ids, then newer tweens in their places.
  const TweenId finished = tweens.to(e, p, 0.1, 0, "linear", [&] { done.push_back("finished"); });
  sched.advance(100);
  const TweenId killed = tweens.to(e, p, 1, 0, "linear", [&] { done.push_back("killed"); });
  tweens.kill(killed);
  ElementPtr other = stage.make("other");
  TweenProps q;
  q.y = 40;
  const TweenId newer = tweens.to(e, q, 0.2, 0, "linear", [&] { done.push_back("newer"); });
  tweens.to(other, q, 0.2, 0, "linear", [&] { done.push_back("other"); });
  // Both ids are out of date by now. If an id named only a place, these calls could stop the two
  // newer tweens; they must do nothing.
  tweens.kill(finished);
  tweens.kill(killed);
  EXPECT_NE(newer, finished);
  EXPECT_NE(newer, killed);
  EXPECT_EQ(tweens.liveCount(), 2u);
  EXPECT_TRUE(tweens.isTweening(*e));
  sched.advance(200);
  EXPECT_EQ(done, (std::vector<std::string>{"finished", "newer", "other"}));
  EXPECT_EQ(e->y, 40);
  EXPECT_EQ(other->y, 40);
}

TEST_F(TweenTest, KillingOneElementLeavesEveryOtherTweenRunning) {
  // Many elements with tweens made in turn; killing some in the middle must not disturb the rest
  // (their values, their completions, or which element each one drives).
  std::vector<ElementPtr> items;
  std::vector<int> done;
  for (int i = 0; i < 12; ++i) {
    items.push_back(stage.make("item"));
    TweenProps p;
    p.x = 10.0 * (i + 1);
    tweens.to(items.back(), p, 1, 0, "linear", [&done, i] { done.push_back(i); });
    // Items 0, 3, 6 and 9 get a second tween, running from 250 to 750 ms, so it is halfway when
    // the kills come at 500.
    if (i % 3 == 0) {
      TweenProps a;
      a.alpha = 0;
      tweens.to(items.back(), a, 0.5, 0.25, "linear");
    }
  }
  sched.advance(500);
  // Item 0 loses two tweens, the others one each, taken from the start, middle and end of the
  // order in which they were made.
  for (int i : {0, 4, 5, 11}) tweens.killTweensOf(*items[static_cast<std::size_t>(i)]);
  EXPECT_EQ(tweens.liveCount(), 12u - 4u + 3u) << "items 3, 6 and 9 keep their alpha tweens";
  sched.advance(500);
  EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10}));
  for (int i = 0; i < 12; ++i) {
    const Element& it = *items[static_cast<std::size_t>(i)];
    const bool killed = i == 0 || i == 4 || i == 5 || i == 11;
    // A killed item stays at half its distance: item 4 aimed for 50 and stops at 25.
    EXPECT_DOUBLE_EQ(it.x, killed ? 5.0 * (i + 1) : 10.0 * (i + 1)) << i;
    // Item 0 was stopped with alpha halfway at 0.5, while 4, 5 and 11 had no alpha tween and keep
    // 1.
    EXPECT_DOUBLE_EQ(it.alpha, i % 3 == 0 && !killed ? 0.0 : (i == 0 ? 0.5 : 1.0)) << i;
  }
  EXPECT_EQ(tweens.liveCount(), 0u);
  EXPECT_EQ(sched.pending(), 0u);
}

TEST_F(TweenTest, ZeroDurationCompletesAsItsOwnEvent) {
  TweenProps p;
  p.scaleX = 3;
  int done = 0;
  tweens.to(e, p, 0, 0, "", [&] { ++done; });
  // Even with no duration, to() does not call back before it returns, so a caller can finish its
  // own work first. runDue() then completes the tween without moving the clock.
  EXPECT_EQ(done, 0);
  sched.runDue();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(e->scaleX, 3);
}

}  // namespace
}  // namespace zestrel::platform
