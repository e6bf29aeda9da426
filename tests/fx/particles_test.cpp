// Particle bursts: an explosion where it is asked for, a flurry spread over its area and its time,
// bursts that never take a press and that remove themselves.
#include "fx/particles.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_platform.hpp"

namespace zestrel::fx {
namespace {

class Particles : public ::testing::Test {
 protected:
  platform::headless::HeadlessPlatform hp;
  GlobalFunctions_Particles particles{hp.platform()};

  /// Burst clips on the top-level display.
  std::vector<platform::Element*> bursts(const std::string& kind) {
    std::vector<platform::Element*> out;
    for (const auto& c : hp.stage().root().children())
      if (c->name == kind) out.push_back(c.get());
    return out;
  }
};

TEST_F(Particles, AnExplosionPlaysAtThePointAndRemovesItself) {
  auto target = hp.stage().make("target", 100, 100, 200, 80);
  hp.stage().addOnTop(target);
  const double point[2] = {330, 210};
  particles.addExplosion({"white"}, target.get(), 2, 3, point);
  auto clip = particles.explosion.lock();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->x, 330);
  EXPECT_EQ(clip->y, 210);
  EXPECT_TRUE(clip->scaleX == 2 || clip->scaleX == 3);
  EXPECT_EQ(clip->scaleY, clip->scaleX);
  ASSERT_EQ(clip->children().size(), 4u);  // p01 p02 p03 and the ring exp01
  for (const auto& part : clip->children()) {
    EXPECT_FALSE(part->visible) << part->name;
    const auto& painted = part->name == "exp01" ? part->children()[0] : part;
    EXPECT_EQ(painted->tint, 0xFFFFFFu);
  }
  hp.advance(99);
  EXPECT_FALSE(clip->children()[0]->visible);
  hp.advance(1);
  for (const auto& part : clip->children()) EXPECT_TRUE(part->visible);
  // Each part flies out over 0.5 to 2 s; the clip goes when the third particle is done.
  hp.advance(2000);
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_EQ(particles.liveBursts(), 0u);
  // Without a point: the target's centre.
  particles.addExplosion({"red"}, target.get(), 1, 1);
  auto centred = particles.explosion.lock();
  EXPECT_EQ(centred->x, 200);
  EXPECT_EQ(centred->y, 140);
  EXPECT_EQ(centred->children()[1]->tint, 0xFF0000u);
  // The ended burst's clip may be shown again: it looks as a new one does, whatever its tweens
  // had left on it.
  for (const auto& part : centred->children()) {
    EXPECT_FALSE(part->visible) << part->name;
    EXPECT_EQ(part->alpha, 1) << part->name;
    EXPECT_EQ(part->scaleX, 1) << part->name;
  }
  EXPECT_EQ(centred->children()[0]->x, -18);
  EXPECT_EQ(centred->children()[0]->y, -14);
  EXPECT_EQ(centred->children()[3]->x, 0);
  EXPECT_EQ(centred->children()[3]->children()[0]->tint, 0xFF0000u);
  EXPECT_EQ(centred->scaleX, 1);
}

TEST_F(Particles, BurstsNeverTakeAPress) {
  auto button = hp.stage().make("button", 300, 180, 100, 60);
  int pressed = 0;
  button->addPressListener("count", [&](const platform::PressEvent&) { ++pressed; });
  hp.stage().addOnTop(button);
  const double point[2] = {350, 210};
  particles.addExplosion({"white"}, nullptr, 3, 3, point);
  particles.addFlurryParticles({"green"}, 5, {400, 300});
  hp.advance(150);
  for (int i = 0; i < 20; ++i) {
    hp.advance(40);
    hp.input().pointerDown(350, 210);
    hp.input().pointerUp(350, 210);
  }
  EXPECT_EQ(pressed, 20);
}

TEST_F(Particles, AFlurrySpreadsItsBurstsOverTheAreaOneAfterAnother) {
  particles.addFlurryParticles({"white", "green", "yellow"}, 0, {500, 300});
  EXPECT_TRUE(bursts("FlurryParticles").empty());
  for (int round = 0; round < 60; ++round) {
    const platform::TimeMs t0 = hp.scheduler().now();
    particles.addFlurryParticles({"yellow"}, 5, {500, 300});
    auto clips = bursts("FlurryParticles");
    ASSERT_EQ(clips.size(), 5u);
    std::vector<platform::TimeMs> starts;
    for (auto* c : clips) {
      EXPECT_GE(c->x, 50);
      EXPECT_LE(c->x, 500);
      EXPECT_GE(c->y, 50);
      EXPECT_LE(c->y, 300);
      EXPECT_TRUE(c->scaleX >= 2 && c->scaleX <= 6 && c->scaleX == std::floor(c->scaleX));
      EXPECT_EQ(c->children()[0]->tint, 0xFFFF00u);  // a single name paints every burst
    }
    // Each burst starts when its parts show: in creation order, the first 200 to 600 ms after
    // the call, each later one 200 to 1000 ms after the one before.
    for (int ms = 1; ms <= 5000 && starts.size() < clips.size(); ++ms) {
      hp.advance(1);
      while (starts.size() < clips.size() && clips[starts.size()]->children()[0]->visible)
        starts.push_back(hp.scheduler().now() - t0);
    }
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_TRUE(starts[0] == 200 || starts[0] == 400 || starts[0] == 600) << starts[0];
    int longGaps = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const auto gap = starts[i] - starts[i - 1];
      EXPECT_GE(gap, 200);
      EXPECT_LE(gap, 1000);
      longGaps += gap > 500;  // only a long gap (400 to 1000 ms) can be above 500
    }
    EXPECT_LE(longGaps, 3);
    hp.advance(3000);
    EXPECT_TRUE(bursts("FlurryParticles").empty());
  }
}

}  // namespace
}  // namespace zestrel::fx
