// A bonus game's presenter alone, against the model of play and a counting step sink: no game,
// no machine, no other presenter. The screen shows the model's game as it stands (a game under
// way included), a tap sends the model its command, and every command it sends is one step the
// sink is told of.
#include <gtest/gtest.h>

#include "bonus/bonus_screens.hpp"
#include "bonus/wheel_spin.hpp"
#include "machine/play.hpp"
#include "platform/headless/headless_platform.hpp"

namespace zestrel::testing {
namespace {

struct CountingSink final : machine::StepSink {
  int steps = 0;
  void stepDone() override { ++steps; }
};

double pick(int i, int n) {
  return (i + 0.5) / n;
}

class WheelAlone : public ::testing::Test {
 protected:
  WheelAlone() {
    platform::headless::HeadlessOptions o;
    o.seed = 4;
    hp = std::make_unique<platform::headless::HeadlessPlatform>(o);
    screen = hp->stage().make("spinWheel");
    hp->stage().root().addChild(screen);
    bonus::buildWheelSpinScreen(hp->stage(), *screen);
    screen->visible = false;
    play = std::make_unique<machine::Play>(model, hp->random().game(), sink);
  }
  /// A wheel at the fixed start: prizes 100 .. 135 in s1..s8 order, X on s9, the light on s1.
  void deal() {
    for (int i = 0; i < 8; ++i) hp->random().game().push(pick(i, 10));
    for (int i = 9; i > 1; --i) hp->random().game().push(pick(i - 1, i));
    hp->random().game().push(pick(0, 9));
    model.setUpPlay().await = state::Await::BonusStart;
    model.dealBonus(rules::BonusKind::WheelSpin, hp->random().game());
  }
  std::unique_ptr<bonus::Bonus_WheelSpin> open() {
    bonus::Bonus_WheelSpin::BonusArgs a;
    auto& wheel = *screen->child("wheel");
    a.elements.screen = screen;
    for (int i = 0; i < rules::kWheelSegments; ++i)
      a.elements.segments[static_cast<std::size_t>(i)] =
          wheel.child("s" + std::to_string(i + 1))->shared_from_this();
    a.elements.wheel = wheel.shared_from_this();
    a.elements.root = &hp->stage().root();
    a.callbacks.addCommas = [](rules::Credits v) { return std::to_string(v); };
    a.callbacks.jump = [](const std::vector<platform::ElementPtr>&, double) {};
    a.callbacks.endBonus = [this] { ++ends; };
    a.callbacks.playWheelSnds = [this] { ++ticks; };
    a.callbacks.playRegister = [] {};
    a.callbacks.playAww = [] {};
    return std::make_unique<bonus::Bonus_WheelSpin>(hp->platform(), *play, std::move(a));
  }
  std::string text(int segment) {
    return screen->child("wheel")
        ->child("s" + std::to_string(segment + 1))
        ->find("textBox")
        ->text();
  }

  std::unique_ptr<platform::headless::HeadlessPlatform> hp;
  platform::ElementPtr screen;
  state::PlayModel model;
  CountingSink sink;
  std::unique_ptr<machine::Play> play;
  int ends = 0, ticks = 0;
};

TEST_F(WheelAlone, ATapIsTheModelsSpinAndTheLightLandsWhereItsDrawSays) {
  deal();
  auto wheel = open();
  EXPECT_TRUE(screen->visible);
  EXPECT_EQ(text(0), "100");
  EXPECT_EQ(text(8), "X");
  EXPECT_EQ(screen->find("winningsBox")->text(), "250");
  // Speed 6, reduction 0.4: fifteen ticks from s1 onto s7.
  hp->random().game().push(pick(0, 6));
  hp->random().game().push(pick(3, 4));
  hp->stage().press(*screen->child("wheel"));
  EXPECT_EQ(sink.steps, 1);
  EXPECT_TRUE(model.inPlay().bonus.wheelTurning);
  EXPECT_EQ(model.inPlay().bonus.wheelTarget, 6);
  hp->advance(20000);
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(sink.steps, 2) << "the landing is the model's too";
  EXPECT_EQ(model.inPlay().bonus.wheelPos, 6);
  EXPECT_EQ(wheel->wheelPos, 6) << "the light stands where the model says";
  EXPECT_EQ(model.inPlay().bonus.total, 250 + 130);
  EXPECT_EQ(screen->find("winningsBox")->text(), "380");
  EXPECT_EQ(ends, 0);
}

TEST_F(WheelAlone, AWheelThatWasTurningWhenTheAppEndedTurnsAgainWithoutADraw) {
  deal();
  hp->random().game().push(pick(0, 6));
  hp->random().game().push(pick(3, 4));
  model.spinWheel(hp->random().game());  // the spin drawn, and then the app ended
  const auto drawn = hp->random().game().drawn();
  auto wheel = open();
  hp->advance(20000);
  EXPECT_EQ(hp->random().game().drawn(), drawn) << "a resumed spin draws nothing";
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(model.inPlay().bonus.wheelPos, 6);
  EXPECT_EQ(model.inPlay().bonus.spinCount, 1);
  EXPECT_EQ(screen->find("winningsBox")->text(), "380");
}

}  // namespace
}  // namespace zestrel::testing
