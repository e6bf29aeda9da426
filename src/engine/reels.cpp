// Reel animation: the blurred stream while turning, the stop with its bounce.
#include "engine/reels.hpp"

#include <algorithm>
#include <cmath>

namespace zestrel::engine {

namespace {
constexpr double kBounce = 20;               // units below home at the bottom of the bounce
constexpr platform::TimeMs kBounceMs = 120;  // down, and the same back
}  // namespace

ReelBounces::~ReelBounces() {
  for (const Group& g : groups_)
    if (g.stage != 0) scheduler_.cancel(g.event);
}

void ReelBounces::start(Reels& reel) {
  const platform::TimeMs now = scheduler_.now();
  // Reels stopped together join the group the first of them began.
  if (last_ < groups_.size() && groups_[last_].stage == 1 && groups_[last_].start == now) {
    groups_[last_].reels.push_back(&reel);
    return;
  }
  for (Group& g : groups_) {
    if (g.stage == 1 && g.start == now) {
      g.reels.push_back(&reel);
      return;
    }
  }
  std::size_t k = 0;
  while (k < groups_.size() && groups_[k].stage != 0) ++k;
  if (k == groups_.size()) groups_.emplace_back();
  Group& g = groups_[k];
  g.start = now;
  g.stage = 1;
  g.reels.clear();
  g.reels.push_back(&reel);
  g.event = scheduler_.at(now + kBounceMs, &ReelBounces::call, this, k);
  last_ = k;
}

void ReelBounces::leave(Reels& reel) {
  for (Group& g : groups_) {
    if (g.stage == 0) continue;
    const auto it = std::find(g.reels.begin(), g.reels.end(), &reel);
    if (it == g.reels.end()) continue;
    g.reels.erase(it);
    if (g.reels.empty()) {
      scheduler_.cancel(g.event);
      g.stage = 0;
    }
    return;
  }
}

void ReelBounces::call(void* bounces, std::uint64_t group) {
  auto& self = *static_cast<ReelBounces*>(bounces);
  Group& g = self.groups_[group];
  if (g.stage == 1) {
    g.stage = 2;
    g.event = self.scheduler_.at(g.start + 2 * kBounceMs, &ReelBounces::call, &self, group);
    for (Reels* r : g.reels) r->bounceBottom();
  } else {
    g.stage = 0;
    // Ending a bounce may start another (its group may be this one): the list is copied first.
    self.ending_.assign(g.reels.begin(), g.reels.end());
    g.reels.clear();
    for (Reels* r : self.ending_) r->bounceEnd();
  }
}

Reels::Reels(platform::Platform& pf, platform::ElementPtr reelClip, std::string reelName,
             const bool& reducedMotion, ReelBounces& bounces)
    : name(std::move(reelName)),
      clip(std::move(reelClip)),
      pf_(pf),
      reducedMotion_(reducedMotion),
      hookKey_("reel:" + name),
      bounces_(bounces) {
  for (int i = 0; i < 5; ++i) {
    auto* ph = clip->child("spinner0" + std::to_string(i));
    positions.push_back(ph ? ph->y : (i - 1) * 104.0);
    if (ph) clip->removeChild(*ph);
  }
  symbol00 = clip->child("symbol00")->shared_from_this();
  for (int i = 1; i <= 3; ++i)
    symbols.push_back(clip->child("symbol0" + std::to_string(i))->shared_from_this());
  const auto& cell = *symbols[0];
  for (std::size_t i = 0; i < kSpinners; ++i) {
    auto sp = pf_.stage.make("Spinner", 0, 0, cell.width, cell.height);
    auto blur = pf_.stage.make("symbolBlur", 0, 0, cell.width, cell.height, "symbol_blur");
    blur->setTotalFrames(kFrames);
    blur_[i] = blur.get();
    sp->addChild(std::move(blur));
    sp->ignoresPresses = true;
    sp->childrenIgnorePresses = true;
    nodes_[i] = sp.get();
    parked_[i] = std::move(sp);
  }
  spinners.reserve(kSpinners);
  // One hook for the stream and the bounce, asleep while the reel stands still.
  hook_ = pf_.stage.addPrepareHook(hookKey_, [this](platform::TimeMs now) {
    if (streaming_) updateStream(now);
    if (bouncing_) updateBounce(now);
  });
  pf_.stage.setPrepareHookOn(hook_, false);
}

Reels::~Reels() {
  if (stopEvent_ != 0) pf_.scheduler.cancel(stopEvent_);
  endBounce();  // its events and hook call back into this reel
  pf_.stage.removePrepareHook(hook_);
}

void Reels::wakeHook() {
  const bool on = streaming_ || bouncing_;
  if (on == hookOn_) return;
  hookOn_ = on;
  pf_.stage.setPrepareHookOn(hook_, on);
}

void Reels::shuffleSymbols() {
  for (auto& s : symbols)
    s->gotoAndStop(static_cast<int>(pf_.random.cosmetic().next() * kFrames) + 1);
}

int Reels::drawnImage() {
  if (wildFlag) return wildSymbolLocation != -1 ? wildSymbolLocation : 10;
  const int n = freeSpinFlag ? kFrames - 1 : kFrames;
  return static_cast<int>(pf_.random.cosmetic().next() * n) + 1;
}

void Reels::putOnReel() {
  putPending_ = false;
  // The stream as it stood at its start; the hook that puts them on places them from the clock.
  for (std::size_t i = 0; i < kSpinners; ++i) {
    blur_[i]->gotoAndStop(startImages_[i]);
    nodes_[i]->y = positions[3 - i];
  }
  // Just beneath the reel's top-most layer, in their order.
  const std::size_t n = clip->children().size();
  clip->insertChildren(n == 0 ? 0 : n - 1, parked_);
  onReel_ = true;
}

void Reels::takeOffReel() {
  putPending_ = false;
  spinners.clear();
  if (!onReel_) return;
  onReel_ = false;
  const std::size_t at = clip->childIndex(*nodes_[0]);
  const auto& kids = clip->children();
  bool together = at + kSpinners <= kids.size();
  for (std::size_t i = 1; together && i < kSpinners; ++i)
    together = kids[at + i].get() == nodes_[i];
  if (together) return clip->takeChildren(at, parked_);
  // Something went between them: one at a time.
  for (std::size_t i = 0; i < kSpinners; ++i)
    clip->takeChildren(clip->childIndex(*nodes_[i]), std::span(&parked_[i], 1));
}

void Reels::spinReel(double delayMs, const std::array<int, 3>& outcome, bool wild, bool freeSpin) {
  wildFlag = wild;
  freeSpinFlag = freeSpin;
  takeOffReel();
  // Slots 3, 2, 1 show the blurred images of the bottom, middle and top cells; slot 0 a drawn one
  // (drawn now, in the stream's order of draws).
  startImages_ = {symbols[2]->currentFrame(), symbols[1]->currentFrame(),
                  symbols[0]->currentFrame(), drawnImage()};
  // On the reel's clip, with those images, when the tree is next read or drawn (the stream's
  // hook): a reel stopped before that was never seen turning, and its clips need not come and go.
  putPending_ = true;
  spinners.assign(nodes_.begin(), nodes_.end());
  for (std::size_t k = 0; k < 3; ++k) {
    symbols[k]->gotoAndStop(outcome[k]);
    symbols[k]->visible = false;
  }
  box01 = symbols[0]->currentFrame();
  box02 = symbols[1]->currentFrame();
  box03 = symbols[2]->currentFrame();
  boxes.resize(3);
  boxes[0] = box01;
  boxes[1] = box02;
  boxes[2] = box03;
  streamStart_ = pf_.scheduler.now();
  streamSteps_ = 0;
  if (!streaming_) {
    streaming_ = true;
    wakeHook();
  }
  // The stop, at its time (a plain call: five a spin).
  if (stopEvent_ != 0) pf_.scheduler.cancel(stopEvent_);
  const auto delay = static_cast<platform::TimeMs>(delayMs);
  stopEvent_ =
      pf_.scheduler.at(pf_.scheduler.now() + (delay < 0 ? 0 : delay), &Reels::stopCall, this);
}

void Reels::stopCall(void* reel, std::uint64_t) {
  auto& self = *static_cast<Reels*>(reel);
  self.stopEvent_ = 0;
  self.pullReel();
}

void Reels::updateStream(platform::TimeMs now) {
  if (putPending_) putOnReel();
  if (spinners.empty()) return;
  const double slotMs = speed * 1000.0;
  const double elapsed = static_cast<double>(now - streamStart_);
  const auto steps = static_cast<std::int64_t>(std::floor(elapsed / slotMs));
  // Each step takes the oldest clip off at slot 4 and brings a new one in at slot 0; only the last
  // four images can still be on the reel.
  std::int64_t todo = steps - streamSteps_;
  if (todo > 4) {
    for (std::int64_t i = 0; i < todo - 4; ++i) (void)drawnImage();  // keep the image sequence
    todo = 4;
  }
  for (std::int64_t i = 0; i < todo; ++i) {
    platform::Element* oldest = spinners.front();
    std::rotate(spinners.begin(), spinners.begin() + 1, spinners.end());
    oldest->children()[0]->gotoAndStop(drawnImage());
  }
  streamSteps_ = steps;
  const double frac = (elapsed - static_cast<double>(steps) * slotMs) / slotMs;
  // spinners[0] is the oldest, between slots 3 and 4; spinners[3] between 0 and 1.
  for (std::size_t i = 0; i < spinners.size(); ++i) {
    const std::size_t from = 3 - i;
    spinners[i]->y = positions[from] + (positions[from + 1] - positions[from]) * frac;
  }
}

void Reels::pullReel() {
  if (stopEvent_ != 0) {
    pf_.scheduler.cancel(stopEvent_);
    stopEvent_ = 0;
  }
  streaming_ = false;  // the hook is switched once, below, for the bounce or for nothing
  symbol00->gotoAndStop(drawnImage());
  for (auto& s : symbols) s->visible = true;
  // (The blurred clips are placed from the clock and belong to the reel: nothing tweens them.)
  takeOffReel();
  endBounce();
  const std::array<platform::Element*, 4> cells{symbol00.get(), symbols[0].get(), symbols[1].get(),
                                                symbols[2].get()};
  for (auto* c : cells) pf_.tweens.killTweensOf(*c);
  if (reducedMotion_) {
    // The symbols stand still in their places at once.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->y = positions[i];
    wakeHook();
    if (stopCallback_) stopCallback_(name);
    return;
  }
  // The bounce: every cell drops kBounce below its home in kBounceMs, linearly, then comes back
  // in the same time. Its frames are worked out from the clock when the screen is drawn or read;
  // two events put the cells at the bottom and back home on time for whatever reads them between
  // frames.
  bounceStart_ = pf_.scheduler.now();
  for (std::size_t i = 0; i < cells.size(); ++i) bounceFrom_[i] = cells[i]->y;
  bouncing_ = true;
  wakeHook();
  bounces_.start(*this);
  if (stopCallback_) stopCallback_(name);
}

void Reels::bounceBottom() {
  setCells([this](std::size_t i) { return positions[i] + kBounce; });
}

void Reels::bounceEnd() {
  bouncing_ = false;
  wakeHook();
  setCells([this](std::size_t i) { return positions[i]; });
}

template <class Y>
void Reels::setCells(const Y& y) {
  symbol00->y = y(0);
  for (std::size_t i = 0; i < 3; ++i) symbols[i]->y = y(i + 1);
}

void Reels::updateBounce(platform::TimeMs now) {
  const platform::TimeMs t = now - bounceStart_;
  if (t < kBounceMs) {
    // Down from where each cell stood (as a linear tween from its value at the stop).
    const double p = static_cast<double>(t) / static_cast<double>(kBounceMs);
    setCells([&](std::size_t i) {
      const double to = positions[i] + kBounce;
      return bounceFrom_[i] + (to - bounceFrom_[i]) * p;
    });
  } else if (t < 2 * kBounceMs) {
    const double p = static_cast<double>(t - kBounceMs) / static_cast<double>(kBounceMs);
    setCells([&](std::size_t i) {
      const double from = positions[i] + kBounce;
      return from + (positions[i] - from) * p;
    });
  }
}

void Reels::endBounce() {
  if (!bouncing_) return;
  bounces_.leave(*this);
  bouncing_ = false;
}

}  // namespace zestrel::engine
