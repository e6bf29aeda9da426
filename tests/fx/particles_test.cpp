// Particle bursts: an explosion where it is asked for, a flurry spread over its area and its time,
// bursts that never take a press and that remove themselves.
#include "fx/particles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// Coins are placed from the clock; whenever the tree is read they stand where two tweens (the
// rise easing out, then the fall and fade easing in, as its delay) would have put them, with the
// tween engine stepping at 60 Hz (as a screen sees them) or not (values brought up to date at
// each read). The twin platform draws the same cosmetic numbers and tweens a stand-in coin.
TEST(ParticleCoins, StandWhereTheirRiseAndFallTweensWouldPutThem) {
  for (const bool steps : {true, false}) {
    SCOPED_TRACE(steps ? "tweens stepped" : "tweens not stepped");
    platform::headless::HeadlessOptions o;
    o.tweenSteps = steps;
    platform::headless::HeadlessPlatform hp(o), twin(o);
    GlobalFunctions_Particles particles(hp.platform());
    hp.advance(37);
    twin.advance(37);
    particles.addCoinBurst(400, 300, 3);
    std::vector<platform::Element*> coins;
    for (const auto& c : hp.stage().root().children())
      if (c->name == "coin") coins.push_back(c.get());
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_EQ(particles.liveCoins(), 3u);
    std::vector<platform::ElementPtr> stand;
    auto r = [&] { return twin.platform().random.cosmetic().next(); };
    for (int i = 0; i < 3; ++i) {
      auto e = twin.stage().make("coin", 400 - 14, 300 - 14, 28, 28, "coin");
      e->scaleX = e->scaleY = 0.6 + r() * 0.7;
      twin.stage().addOnTop(e);
      const double angle = std::numbers::pi * (1.05 + r() * 0.9);
      const double reach = 120 + r() * 200;
      const double out = 0.35 + r() * 0.25, fall = 0.6 + r() * 0.5;
      platform::TweenProps up, down;
      up.x = e->x + std::cos(angle) * reach;
      up.y = e->y + std::sin(angle) * reach * 0.8;
      down.y = *up.y + 140 + r() * 120;
      down.alpha = 0;
      twin.tweens().to(e, up, out, 0, "easeOut");
      twin.tweens().to(e, down, fall, out, "easeIn", [e] { e->removeFromParent(); });
      stand.push_back(e);
    }
    for (int step = 0; step < 120; ++step) {
      hp.advance(step % 3 == 0 ? 7 : 17);
      twin.advance(step % 3 == 0 ? 7 : 17);
      hp.stage().prepare();
      twin.stage().prepare();
      for (std::size_t i = 0; i < 3; ++i) {
        const bool flying = stand[i]->parent() != nullptr;
        ASSERT_EQ(coins[i]->parent() != nullptr, flying) << "coin " << i << " at step " << step;
        if (!flying) continue;
        EXPECT_EQ(coins[i]->x, stand[i]->x) << i << " at " << step;
        EXPECT_EQ(coins[i]->y, stand[i]->y) << i << " at " << step;
        EXPECT_EQ(coins[i]->alpha, stand[i]->alpha) << i << " at " << step;
        EXPECT_EQ(coins[i]->scaleX, stand[i]->scaleX) << i;
      }
    }
    EXPECT_EQ(particles.liveCoins(), 0u);
    // A new burst takes a coin that ended, looking new.
    particles.addCoinBurst(100, 100, 1);
    const auto again = std::find_if(coins.begin(), coins.end(), [](const platform::Element* c) {
      return c->parent() != nullptr;
    });
    ASSERT_NE(again, coins.end());
    EXPECT_EQ((*again)->alpha, 1);
    EXPECT_EQ((*again)->x, 100 - 14);
    EXPECT_EQ((*again)->y, 100 - 14);
  }
}

}  // namespace
}  // namespace zestrel::fx
