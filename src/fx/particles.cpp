// Explosions and flurries of coloured particles.
#include "fx/particles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fx/highlight.hpp"

namespace zestrel::fx {

// Matches the name exactly, case included; a name outside the palette gives white, not an error.
platform::Rgb colourByName(const std::string& name) {
  static const std::pair<const char*, platform::Rgb> kPalette[] = {
      {"white", 0xFFFFFF},  {"black", 0x000000},  {"red", 0xFF0000},   {"blue", 0x0000FF},
      {"orange", 0xFF9900}, {"yellow", 0xFFFF00}, {"green", 0x00FF00}, {"pink", 0xFFCCFF},
      {"purple", 0xFF00FF}, {"tan", 0xE5CAB2}};
  for (const auto& [n, c] : kPalette)
    if (name == n) return c;
  return 0xFFFFFF;
}

// Three particles and a ring under a common clip. An ended burst moves from bursts_ to
// spareBursts_ and comes back through makeBurst with the same elements and timer, so whatever a
// run changes has to be reset there.
struct GlobalFunctions_Particles::Burst {
  platform::ElementPtr clip;
  std::vector<platform::ElementPtr> particleList;
  std::vector<platform::ElementPtr> ringList;
  std::unique_ptr<platform::Timer> particlesDelay;
  // Picks how addParticles spreads the particles and whether it shifts the ring.
  bool explosion = false;
};

GlobalFunctions_Particles::GlobalFunctions_Particles(platform::Platform& pf,
                                                     const bool* reducedMotion)
    : pf_(pf),
      reducedMotion_(reducedMotion),
      alive_(std::make_shared<bool>(true)),
      easeOut_(platform::easingByName("easeOut")),
      easeIn_(platform::easingByName("easeIn")) {
  // The coins in the air are placed from the clock whenever the screen is drawn or read, as
  // tweens of their rise and fall would have them then.
  coinHook_ = pf_.stage.addPrepareHook("coins", [this](platform::TimeMs now) { placeCoins(now); });
  // Off until addCoinBurst puts coins up; coinDone turns it off again after the last one lands, so
  // drawing without coins costs nothing here.
  pf_.stage.setPrepareHookOn(coinHook_, false);
}

// The flag is cleared first, so timer and tween callbacks that hold a copy of it return before
// they touch this object. Coin events carry a plain pointer to it instead, so the pending ones
// have to be cancelled.
GlobalFunctions_Particles::~GlobalFunctions_Particles() {
  *alive_ = false;
  for (auto& b : bursts_) {
    for (auto& p : b->particleList) pf_.tweens.killTweensOf(*p);
    for (auto& r : b->ringList) pf_.tweens.killTweensOf(*r);
    b->clip->removeFromParent();
  }
  for (auto& c : coins_) {
    // A slot whose coin has landed has a null el and no event left to cancel.
    if (!c.el) continue;
    pf_.scheduler.cancel(c.event);
    c.el->removeFromParent();
  }
  pf_.stage.removePrepareHook(coinHook_);
}

std::size_t GlobalFunctions_Particles::liveBursts() const {
  return bursts_.size();
}

std::shared_ptr<GlobalFunctions_Particles::Burst> GlobalFunctions_Particles::makeBurst(
    const char* kind, platform::Rgb colour) {
  // Three particles about the centre, and the ring.
  static constexpr double kPos[3][2] = {{-14, -10}, {12, -12}, {0, 12}};
  std::shared_ptr<Burst> b;
  if (!spareBursts_.empty()) {
    // A burst that ended, made to look as it did when it was new.
    b = std::move(spareBursts_.back());
    spareBursts_.pop_back();
    auto& clip = *b->clip;
    clip.name = kind;
    // restore makes an element visible and leaves its tint alone, so the particles and the ring
    // are hidden and coloured again after it. addParticles shows them once the delay is over.
    restore(clip, 0, 0);
    for (std::size_t i = 0; i < 3; ++i) {
      auto& p = *b->particleList[i];
      restore(p, kPos[i][0] - 4, kPos[i][1] - 4);
      p.tint = colour;
      p.visible = false;
    }
    auto& ring = *b->ringList[0];
    restore(ring, 0, 0);
    ring.visible = false;
    ring.children()[0]->tint = colour;
    b->explosion = false;
  } else {
    b = std::make_shared<Burst>();
    b->clip = pf_.stage.make(kind);
    b->clip->ignoresPresses = true;
    b->clip->childrenIgnorePresses = true;
    for (int i = 0; i < 3; ++i) {
      auto p = pf_.stage.make("p0" + std::to_string(i + 1), kPos[i][0] - 4, kPos[i][1] - 4, 8, 8,
                              "particle");
      p->tint = colour;
      p->visible = false;
      b->clip->addChild(p);
      b->particleList.push_back(std::move(p));
    }
    auto ring = pf_.stage.make("exp01", 0, 0, 0, 0);
    auto pic = pf_.stage.make("explosion", -8, -8, 16, 16, "ring");
    pic->tint = colour;
    ring->addChild(pic);
    ring->visible = false;
    b->clip->addChild(ring);
    b->ringList.push_back(std::move(ring));
  }
  pf_.stage.addOnTop(b->clip);
  // This list keeps the burst alive while it runs: the timer and tween callbacks hold it only
  // weakly.
  bursts_.push_back(b);
  return b;
}

void GlobalFunctions_Particles::restore(platform::Element& e, double x, double y) {
  // What the bursts and their tweens change, back to a new element's values.
  e.x = x;
  e.y = y;
  e.scaleX = e.scaleY = 1;
  e.alpha = 1;
  e.visible = true;
}

void GlobalFunctions_Particles::endBurst(const std::shared_ptr<Burst>& b) {
  // removeThis: off the display, and forgotten; kept for the next burst.
  for (auto& q : b->particleList) pf_.tweens.killTweensOf(*q);
  for (auto& q : b->ringList) pf_.tweens.killTweensOf(*q);
  if (b->particlesDelay) b->particlesDelay->stop();
  b->clip->removeFromParent();
  // b must be a handle held outside bursts_. A reference to an entry of that vector would no
  // longer name this burst after the erase, and the wrong one would become a spare.
  std::erase(bursts_, b);
  spareBursts_.push_back(b);
}

// A point wins over a target, whose centre is turned into stage coordinates. An empty colour list
// ends the call before the reduced-motion branch, so it shows no highlight either.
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
  auto b = makeBurst("Explosion", colour);
  b->explosion = true;
  if (point) {
    b->clip->x = point[0];
    b->clip->y = point[1];
  } else if (target) {
    double sx = 0, sy = 0;
    target->localToStage(target->width / 2, target->height / 2, sx, sy);
    b->clip->x = sx;
    b->clip->y = sy;
  }
  // Whole steps with both ends possible: minScale 2, maxScale 4 and a draw of 0.9 give floor(2.7)
  // + 2 = 4.
  const double s = std::floor(r() * (maxScale - minScale + 1)) + minScale;
  b->clip->scaleX = b->clip->scaleY = s;
  explosion = b->clip;
  startParticles(b, 100);
}

void GlobalFunctions_Particles::addFlurryParticles(const std::vector<std::string>& colours,
                                                   int count, std::array<double, 2> area) {
  if (colours.empty() || count <= 0 || reduced()) return;
  // A member list, so its storage is reused from call to call. All bursts are made and placed
  // first; the second loop then gives them their start times.
  std::vector<std::shared_ptr<Burst>>& made = made_;
  made.clear();
  for (int i = 0; i < count; ++i) {
    const auto colour =
        colourByName(colours[static_cast<std::size_t>(r() * static_cast<double>(colours.size()))]);
    auto b = makeBurst("FlurryParticles", colour);
    // The 50 is added after the draw, so it is the smallest result: area[0] = 800 and a draw of
    // 0.5 give floor(375.5) + 50 = 425.
    b->clip->x = std::floor(r() * (area[0] - 50 + 1)) + 50;
    b->clip->y = std::floor(r() * (area[1] - 50 + 1)) + 50;
    const double s = std::floor(r() * 5 + 2);
    b->clip->scaleX = b->clip->scaleY = s;
    flurryParticles = b->clip;
    made.push_back(std::move(b));
  }
  // The first burst waits 200, 400 or 600 ms. d then grows by one gap per burst, so they go off
  // one after another.
  double d = (std::floor(r() * 3) + 1) * 200;
  int longGaps = 0;
  for (auto& b : made) {
    startParticles(b, static_cast<platform::TimeMs>(d));
    const int coin = static_cast<int>(r() * 2);
    double gap;
    // A long gap is 400 to 1000 ms, a short one 200 to 500. The test comes before the count goes
    // up, so a count of 5 allows 5 / 2 + 1 = 3 long gaps; after that the gaps are short whatever
    // the coin says.
    if (coin == 0 && longGaps <= count / 2) {
      ++longGaps;
      gap = (std::floor(r() * 7) + 4) * 100;
    } else {
      gap = (std::floor(r() * 7) + 4) * 50;
    }
    d += gap;
  }
  made.clear();
}

void GlobalFunctions_Particles::addCoinBurst(double x, double y, int count,
                                             platform::Element* layer) {
  if (count <= 0 || reduced()) return;
  constexpr double kCoin = 28;
  const platform::TimeMs now = pf_.scheduler.now();
  for (int i = 0; i < count; ++i) {
    platform::ElementPtr coin;
    if (!spareCoins_.empty()) {
      coin = std::move(spareCoins_.back());
      spareCoins_.pop_back();
      // A spare coin comes back faded out and where its last fall ended, so it needs its position
      // and alpha reset before it flies again.
      restore(*coin, x - kCoin / 2, y - kCoin / 2);
    } else {
      coin = pf_.stage.make("coin", x - kCoin / 2, y - kCoin / 2, kCoin, kCoin, "coin");
      coin->ignoresPresses = true;
    }
    const double s = 0.6 + r() * 0.7;
    coin->scaleX = coin->scaleY = s;
    if (layer != nullptr)
      layer->addChild(coin);
    else
      pf_.stage.addOnTop(coin);
    // Out along an angle of the upper half, then down as it fades.
    const double angle = std::numbers::pi * (1.05 + r() * 0.9);
    const double reach = 120 + r() * 200;
    const double out = 0.35 + r() * 0.25, fall = 0.6 + r() * 0.5;
    Coin c;
    c.x0 = coin->x;
    c.y0 = coin->y;
    // y grows downwards, so angles between pi and 2 pi point up: 1.5 pi with a reach of 200 gives
    // upX = x0 and upY = y0 - 160.
    c.upX = c.x0 + std::cos(angle) * reach;
    c.upY = c.y0 + std::sin(angle) * reach * 0.8;
    c.downY = c.upY + 140 + r() * 120;
    // The times of two tweens, the fall's after the rise as its delay: the rise easing out over
    // `out` seconds, the fall (and fade) easing in over `fall`, counted in ms as tweens are.
    c.start = now;
    c.turn = now + platform::secondsToMs(out);
    // Keeps end from falling before turn, so the fall's span in placeCoins is not negative.
    c.end = std::max(c.turn, now + platform::secondsToMs(out + fall));
    c.el = std::move(coin);
    std::uint32_t k;
    // Landed coins leave their slots in coins_ to be filled again, and slots are not erased. The
    // index k handed to the scheduler therefore stays right even when push_back moves the storage,
    // which a pointer to the Coin would not survive.
    if (!freeCoins_.empty()) {
      k = freeCoins_.back();
      freeCoins_.pop_back();
      coins_[k] = std::move(c);
    } else {
      k = static_cast<std::uint32_t>(coins_.size());
      coins_.push_back(std::move(c));
    }
    coins_[k].event =
        pf_.scheduler.at(coins_[k].end, &GlobalFunctions_Particles::coinDone, this, k);
    ++flying_;
  }
  pf_.stage.setPrepareHookOn(coinHook_, true);
}

void GlobalFunctions_Particles::placeCoins(platform::TimeMs now) {
  // Where tweens would have put them for whoever reads the tree now: at the tween engine's last
  // 60 Hz step when it steps, at this very ms when it does not (a read brings tweens up to date
  // then); a completion puts a tween's values at its end on time.
  platform::TimeMs seen = now;
  if (pf_.tweens.stepping()) {
    constexpr std::int64_t kRate = platform::TweenEngine::kStepRate;
    // At 60 steps a second, now = 99 gives k = 6999 / 1000 - 1 = 5 and seen = 83, while now = 100
    // gives k = 6 and seen = 100.
    const std::int64_t k = ((now + 1) * kRate + 999) / 1000 - 1;  // the last step at or before now
    seen = k * 1000 / kRate;
  }
  for (const Coin& c : coins_) {
    if (!c.el) continue;
    auto& e = *c.el;
    if (now < c.turn) {  // rising (turn is after start)
      const platform::TimeMs t = std::max(seen, c.start);
      const double p = std::clamp(
          static_cast<double>(t - c.start) / static_cast<double>(c.turn - c.start), 0.0, 1.0);
      const double k = easeOut_(p);
      e.x = c.x0 + (c.upX - c.x0) * k;
      e.y = c.y0 + (c.upY - c.y0) * k;
    } else {  // falling, from where the rise ended
      // Just after the turn the last step may still lie in the rise, so t is held at turn. With
      // turn = 360 and now = 362, seen is 350, t becomes 360 and the coin sits at its peak.
      const platform::TimeMs t = std::max(seen, c.turn);
      const platform::TimeMs span = c.end - c.turn;
      // A span of 0 would divide by zero, so the coin goes straight to the end of its fall.
      const double p =
          span <= 0
              ? 1
              : std::clamp(static_cast<double>(t - c.turn) / static_cast<double>(span), 0.0, 1.0);
      const double k = easeIn_(p);
      e.x = c.upX;
      e.y = c.upY + (c.downY - c.upY) * k;
      e.alpha = 1 + (0 - 1) * k;
    }
  }
}

void GlobalFunctions_Particles::coinDone(void* particles, std::uint64_t k) {
  auto& self = *static_cast<GlobalFunctions_Particles*>(particles);
  Coin& c = self.coins_[k];
  c.event = 0;
  c.el->removeFromParent();
  // Moving el out leaves it null, which is how placeCoins and the destructor recognise a free
  // slot.
  self.spareCoins_.push_back(std::move(c.el));  // kept for the next burst
  self.freeCoins_.push_back(static_cast<std::uint32_t>(k));
  if (--self.flying_ == 0) self.pf_.stage.setPrepareHookOn(self.coinHook_, false);
}

void GlobalFunctions_Particles::startParticles(const std::shared_ptr<Burst>& b,
                                               platform::TimeMs delayMs) {
  // The timer and its listener are made once and reused with the burst; adding a listener on each
  // run would call addParticles several times. The burst is captured weakly because it owns the
  // timer, and a strong handle would keep both alive in a cycle.
  if (!b->particlesDelay) {
    b->particlesDelay = std::make_unique<platform::Timer>(pf_.scheduler, delayMs, 1);
    std::weak_ptr<Burst> weak = b;
    auto alive = alive_;
    b->particlesDelay->addListener("addParticles", [this, weak, alive] {
      if (!*alive) return;
      if (auto s = weak.lock()) addParticles(s);
    });
  }
  b->particlesDelay->reset();
  b->particlesDelay->setDelay(delayMs);
  b->particlesDelay->start();
}

void GlobalFunctions_Particles::addParticles(const std::shared_ptr<Burst>& b) {
  b->particlesDelay->stop();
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
        // For a particle at x = -18 a draw of 0.5 gives ceil(16) - 18 - 25 = -27 here; the other
        // branch gives ceil(3.5) - 18 - 15 = -29.
        props.x = std::ceil(r() * (p->x + 50)) + p->x - 25;
        props.y = std::ceil(r() * (p->y + 50)) + p->y - 25;
      } else {
        props.x = std::ceil(r() * (p->x + 25)) + p->x - 15;
        props.y = std::ceil(r() * (p->y + 25)) + p->y - 15;
      }
    } else {
      // An even spread about the start: at x = -18 a draw of 0.5 gives 25 - 18 - 25 = -18, and a
      // draw of 0 gives -43.
      props.x = std::floor(r() * 51) + p->x - 25;
      props.y = std::floor(r() * 51) + p->y - 25;
    }
    props.alpha = 0;
    std::function<void()> done;
    // Only the third particle ends the burst. endBurst kills the tweens of the other two and of
    // the ring, so those with a longer time are cut off there.
    if (i == 2) {
      done = [this, weak, alive] {
        if (!*alive) return;
        if (auto s = weak.lock()) endBurst(s);
      };
    }
    pf_.tweens.to(p, props, r() * 1.5 + 0.5, 0, "easeOut", std::move(done));
  }
  for (auto& ring : b->ringList) {
    // Shifts an explosion's ring by 1 or 2 on each axis; a flurry's ring stays on the clip's
    // centre.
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
