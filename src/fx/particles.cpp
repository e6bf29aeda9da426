// Explosions and flurries of coloured particles.
#include "fx/particles.hpp"

#include <cmath>
#include <numbers>

#include "fx/highlight.hpp"

namespace zestrel::fx {

platform::Rgb colourByName(const std::string& name) {
  static const std::pair<const char*, platform::Rgb> kPalette[] = {
      {"white", 0xFFFFFF},  {"black", 0x000000},  {"red", 0xFF0000},   {"blue", 0x0000FF},
      {"orange", 0xFF9900}, {"yellow", 0xFFFF00}, {"green", 0x00FF00}, {"pink", 0xFFCCFF},
      {"purple", 0xFF00FF}, {"tan", 0xE5CAB2}};
  for (const auto& [n, c] : kPalette)
    if (name == n) return c;
  return 0xFFFFFF;
}

struct GlobalFunctions_Particles::Burst {
  platform::ElementPtr clip;
  std::vector<platform::ElementPtr> particleList;
  std::vector<platform::ElementPtr> ringList;
  std::unique_ptr<platform::Timer> particlesDelay;
  bool explosion = false;
};

GlobalFunctions_Particles::GlobalFunctions_Particles(platform::Platform& pf,
                                                     const bool* reducedMotion)
    : pf_(pf), reducedMotion_(reducedMotion), alive_(std::make_shared<bool>(true)) {}

GlobalFunctions_Particles::~GlobalFunctions_Particles() {
  *alive_ = false;
  for (auto& b : bursts_) {
    for (auto& p : b->particleList) pf_.tweens.killTweensOf(*p);
    for (auto& r : b->ringList) pf_.tweens.killTweensOf(*r);
    b->clip->removeFromParent();
  }
  for (auto& c : coins_) {
    pf_.tweens.killTweensOf(*c);
    c->removeFromParent();
  }
}

std::size_t GlobalFunctions_Particles::liveBursts() const {
  return bursts_.size();
}

platform::ElementPtr GlobalFunctions_Particles::makeBurst(const std::string& kind,
                                                          platform::Rgb colour) {
  auto clip = pf_.stage.make(kind);
  clip->ignoresPresses = true;
  clip->childrenIgnorePresses = true;
  // Three particles about the centre, and the ring.
  const double pos[3][2] = {{-14, -10}, {12, -12}, {0, 12}};
  for (int i = 0; i < 3; ++i) {
    auto p = pf_.stage.make("p0" + std::to_string(i + 1), pos[i][0] - 4, pos[i][1] - 4, 8, 8,
                            "particle");
    p->tint = colour;
    p->visible = false;
    clip->addChild(p);
  }
  auto ring = pf_.stage.make("exp01", 0, 0, 0, 0);
  auto pic = pf_.stage.make("explosion", -8, -8, 16, 16, "ring");
  pic->tint = colour;
  ring->addChild(pic);
  ring->visible = false;
  clip->addChild(ring);
  pf_.stage.addOnTop(clip);
  return clip;
}

void GlobalFunctions_Particles::addExplosion(const std::vector<std::string>& colours,
                                             const platform::Element* target, int minScale,
                                             int maxScale, const double* point) {
  if (colours.empty()) return;
  if (reduced()) {
    constexpr platform::TimeMs kStillMs = 800;
    if (point != nullptr)
      stillHighlightAt(pf_.stage, point[0], point[1], kStillMs);
    else if (target != nullptr)
      stillHighlight(const_cast<platform::Element&>(*target), kStillMs);
    return;
  }
  const auto colour =
      colourByName(colours[static_cast<std::size_t>(r() * static_cast<double>(colours.size()))]);
  auto b = std::make_shared<Burst>();
  b->explosion = true;
  b->clip = makeBurst("Explosion", colour);
  if (point) {
    b->clip->x = point[0];
    b->clip->y = point[1];
  } else if (target) {
    double sx = 0, sy = 0;
    target->localToStage(target->width / 2, target->height / 2, sx, sy);
    b->clip->x = sx;
    b->clip->y = sy;
  }
  const double s = std::floor(r() * (maxScale - minScale + 1)) + minScale;
  b->clip->scaleX = b->clip->scaleY = s;
  for (std::size_t i = 0; i < 3; ++i) b->particleList.push_back(b->clip->children()[i]);
  b->ringList.push_back(b->clip->children()[3]);
  explosion = b->clip;
  bursts_.push_back(b);
  startParticles(b, 100);
}

void GlobalFunctions_Particles::addFlurryParticles(const std::vector<std::string>& colours,
                                                   int count, std::array<double, 2> area) {
  if (colours.empty() || count <= 0 || reduced()) return;
  std::vector<std::shared_ptr<Burst>> made;
  for (int i = 0; i < count; ++i) {
    const auto colour =
        colourByName(colours[static_cast<std::size_t>(r() * static_cast<double>(colours.size()))]);
    auto b = std::make_shared<Burst>();
    b->clip = makeBurst("FlurryParticles", colour);
    b->clip->x = std::floor(r() * (area[0] - 50 + 1)) + 50;
    b->clip->y = std::floor(r() * (area[1] - 50 + 1)) + 50;
    const double s = std::floor(r() * 5 + 2);
    b->clip->scaleX = b->clip->scaleY = s;
    for (std::size_t k = 0; k < 3; ++k) b->particleList.push_back(b->clip->children()[k]);
    b->ringList.push_back(b->clip->children()[3]);
    flurryParticles = b->clip;
    bursts_.push_back(b);
    made.push_back(b);
  }
  double d = (std::floor(r() * 3) + 1) * 200;
  int longGaps = 0;
  for (auto& b : made) {
    startParticles(b, static_cast<platform::TimeMs>(d));
    const int coin = static_cast<int>(r() * 2);
    double gap;
    if (coin == 0 && longGaps <= count / 2) {
      ++longGaps;
      gap = (std::floor(r() * 7) + 4) * 100;
    } else {
      gap = (std::floor(r() * 7) + 4) * 50;
    }
    d += gap;
  }
}

void GlobalFunctions_Particles::addCoinBurst(double x, double y, int count,
                                             platform::Element* layer) {
  if (count <= 0 || reduced()) return;
  constexpr double kCoin = 28;
  auto alive = alive_;
  for (int i = 0; i < count; ++i) {
    auto coin = pf_.stage.make("coin", x - kCoin / 2, y - kCoin / 2, kCoin, kCoin, "coin");
    coin->ignoresPresses = true;
    const double s = 0.6 + r() * 0.7;
    coin->scaleX = coin->scaleY = s;
    if (layer != nullptr)
      layer->addChild(coin);
    else
      pf_.stage.addOnTop(coin);
    coins_.push_back(coin);
    // Out along an angle of the upper half, then down as it fades.
    const double angle = std::numbers::pi * (1.05 + r() * 0.9);
    const double reach = 120 + r() * 200;
    const double out = 0.35 + r() * 0.25, fall = 0.6 + r() * 0.5;
    platform::TweenProps up;
    up.x = coin->x + std::cos(angle) * reach;
    up.y = coin->y + std::sin(angle) * reach * 0.8;
    platform::TweenProps down;
    down.y = *up.y + 140 + r() * 120;
    down.alpha = 0;
    const platform::Element* raw = coin.get();
    pf_.tweens.to(coin, up, out, 0, "easeOut");
    pf_.tweens.to(coin, down, fall, out, "easeIn", [this, alive, raw] {
      if (!*alive) return;
      std::erase_if(coins_, [&](const platform::ElementPtr& c) {
        if (c.get() != raw) return false;
        c->removeFromParent();
        return true;
      });
    });
  }
}

void GlobalFunctions_Particles::startParticles(const std::shared_ptr<Burst>& b,
                                               platform::TimeMs delayMs) {
  b->particlesDelay = std::make_unique<platform::Timer>(pf_.scheduler, delayMs, 1);
  std::weak_ptr<Burst> weak = b;
  auto alive = alive_;
  b->particlesDelay->addListener("addParticles", [this, weak, alive] {
    if (!*alive) return;
    if (auto s = weak.lock()) addParticles(s);
  });
  b->particlesDelay->start();
}

void GlobalFunctions_Particles::addParticles(const std::shared_ptr<Burst>& b) {
  b->particlesDelay->stop();
  b->particlesDelay->removeListener("addParticles");
  for (auto& p : b->particleList) p->visible = true;
  for (auto& ring : b->ringList) ring->visible = true;
  std::weak_ptr<Burst> weak = b;
  auto alive = alive_;
  for (std::size_t i = 0; i < b->particleList.size(); ++i) {
    auto& p = b->particleList[i];
    platform::TweenProps props;
    if (b->explosion) {
      const int coin = static_cast<int>(r() * 2);
      if (coin == 0) {
        props.x = std::ceil(r() * (p->x + 50)) + p->x - 25;
        props.y = std::ceil(r() * (p->y + 50)) + p->y - 25;
      } else {
        props.x = std::ceil(r() * (p->x + 25)) + p->x - 15;
        props.y = std::ceil(r() * (p->y + 25)) + p->y - 15;
      }
    } else {
      props.x = std::floor(r() * 51) + p->x - 25;
      props.y = std::floor(r() * 51) + p->y - 25;
    }
    props.alpha = 0;
    std::function<void()> done;
    if (i == 2) {
      done = [this, weak, alive] {
        if (!*alive) return;
        auto s = weak.lock();
        if (!s) return;
        // removeThis: off the display, and forgotten.
        for (auto& q : s->particleList) pf_.tweens.killTweensOf(*q);
        for (auto& q : s->ringList) pf_.tweens.killTweensOf(*q);
        s->clip->removeFromParent();
        std::erase(bursts_, s);
      };
    }
    pf_.tweens.to(p, props, r() * 1.5 + 0.5, 0, "easeOut", std::move(done));
  }
  for (auto& ring : b->ringList) {
    if (b->explosion) {
      ring->x = std::floor(r() * 2) + 1;
      ring->y = std::floor(r() * 2) + 1;
    }
    platform::TweenProps props;
    const double s = std::ceil(r()) + 2;
    props.scaleX = s;
    props.scaleY = s;
    props.alpha = 0;
    pf_.tweens.to(ring, props, r() * 1.5 + 0.5, 0, "easeOut");
  }
}

}  // namespace zestrel::fx
