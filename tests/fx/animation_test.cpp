/*
 * Checks the jump and text-flash effects on simulated time: advancing the scheduler drives the
 * tweens, and each test reads the element at chosen moments. A jump of a non-square item peaks
 * after 500 ms and takes 1000 ms more to return; meanwhile originalPosition holds its entry, and a
 * further jump on it is skipped.
 */
#include "fx/animation.hpp"

#include <gtest/gtest.h>

namespace zestrel::fx {
namespace {

using platform::ElementPtr;

class AnimationTest : public ::testing::Test {
 protected:
  ElementPtr item(double x, double y, double w, double h, double sx = 1, double sy = 1) {
    auto e = stage.make("item", x, y, w, h);
    e->scaleX = sx;
    e->scaleY = sy;
    stage.addOnTop(e);
    return e;
  }

  // Declaration order matters: members are built top down and destroyed bottom up, so the
  // scheduler exists before the stage and tweens that take it, and outlives them.
  platform::Scheduler sched;
  platform::Stage stage{sched};
  platform::TweenEngine tweens{sched};
  GlobalFunctions_Animation anim{tweens};
};

TEST_F(AnimationTest, JumpSwellsAboutTheMiddleThenDropsBackToItsRecordedBox) {
  auto a = item(10, 20, 100, 50);
  anim.jump({a}, 0.2);
  ASSERT_EQ(anim.originalPosition.size(), 1u);
  EXPECT_EQ(anim.originalPosition[0].item, a);
  sched.advance(200);
  anim.jump({a}, 0.5);  // still jumping: skipped
  EXPECT_EQ(anim.originalPosition.size(), 1u);
  sched.advance(300);
  EXPECT_DOUBLE_EQ(a->x, 0);   // 10 - 100 * 0.2 / 2
  EXPECT_DOUBLE_EQ(a->y, 15);  // 20 - 50 * 0.2 / 2
  EXPECT_DOUBLE_EQ(a->scaleX, 1.2);
  EXPECT_DOUBLE_EQ(a->scaleY, 1.2);
  sched.advance(500);
  anim.jump({a}, 0.5);  // dropping: still skipped
  EXPECT_EQ(anim.originalPosition.size(), 1u);
  sched.advance(500);
  // Compared exactly, unlike the peak values: the return must leave no rounding behind, or
  // repeated jumps could drift.
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->scaleX, 1);
  EXPECT_EQ(a->scaleY, 1);
  EXPECT_TRUE(anim.originalPosition.empty());
  EXPECT_FALSE(tweens.isTweening(*a));
}

TEST_F(AnimationTest, OverlappingJumpsEachReturnToTheirOwnBox) {
  auto a = item(10, 20, 100, 50);
  auto b = item(300, 40, 80, 60, 2, 1);
  anim.jump({a}, 0.2);
  sched.advance(300);
  anim.jump({a, b}, 0.4);  // a is skipped, b starts now
  ASSERT_EQ(anim.originalPosition.size(), 2u);
  // Now at 800 ms: b, started at 300, is at its peak, while a is already dropping.
  sched.advance(500);
  // b: scaleX is the larger, so x moves by the scale difference in hundredths.
  EXPECT_DOUBLE_EQ(b->x, 300 - 80 * 0.4 / 2 * (2 - 1) / 100.0);
  EXPECT_DOUBLE_EQ(b->y, 40 - 60 * 0.4 / 2);
  EXPECT_DOUBLE_EQ(b->scaleX, 2.4);
  sched.advance(700);  // a done at 1500
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->scaleX, 1);
  EXPECT_EQ(anim.originalPosition.size(), 1u);
  sched.advance(300);  // b done at 1800
  EXPECT_EQ(b->x, 300);
  EXPECT_EQ(b->y, 40);
  EXPECT_EQ(b->scaleX, 2);
  EXPECT_EQ(b->scaleY, 1);
  EXPECT_TRUE(anim.originalPosition.empty());
}

TEST_F(AnimationTest, TallerScaleShiftsYByTheDifference) {
  // With scaleY larger, x moves the full 40 * 0.5 / 2 = 10, but y only 10 / 2 * 2 / 100 = 0.1, to
  // 99.9.
  auto c = item(0, 100, 40, 20, 1, 3);
  anim.jump({c}, 0.5);
  sched.advance(500);
  EXPECT_DOUBLE_EQ(c->x, 0 - 40 * 0.5 / 2);
  EXPECT_DOUBLE_EQ(c->y, 100 - 20 * 0.5 / 2 * (3 - 1) / 100.0);
}

TEST_F(AnimationTest, SquareItemOnlySwellsAndStays) {
  auto s = item(50, 60, 40, 40);
  anim.jump({s}, 0.3);
  // Equal width and height means no move and no return, yet the entry stays until 1000 ms, not
  // 500.
  sched.advance(999);
  EXPECT_EQ(anim.originalPosition.size(), 1u);
  sched.advance(1);
  EXPECT_DOUBLE_EQ(s->scaleX, 1.3);
  EXPECT_DOUBLE_EQ(s->scaleY, 1.3);
  EXPECT_EQ(s->x, 50);
  EXPECT_EQ(s->y, 60);
  EXPECT_TRUE(anim.originalPosition.empty());
  sched.advance(2000);
  EXPECT_DOUBLE_EQ(s->scaleX, 1.3);
}

TEST_F(AnimationTest, FlashTextFlashesTwiceAndReturnsToTheFormerColour) {
  auto box = item(0, 0, 100, 30);
  box->setText("WIN");
  box->textColor = 0x00FF00;
  anim.flashText(box);
  std::vector<platform::Rgb> at;
  // Samples fall at the end of each 200 ms step, when the colour has fully arrived.
  for (int i = 0; i < 4; ++i) {
    sched.advance(200);
    at.push_back(box->textColor);
  }
  EXPECT_EQ(at, (std::vector<platform::Rgb>{0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}));
  EXPECT_FALSE(tweens.isTweening(*box));

  anim.flashText(box, 0x0000FF, 0.1);
  sched.advance(100);
  EXPECT_EQ(box->textColor, 0x0000FFu);
  sched.advance(300);
  EXPECT_EQ(box->textColor, 0x00FF00u);
}

}  // namespace
}  // namespace zestrel::fx
