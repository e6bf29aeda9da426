// Reel animation: the blurred stream while turning, the stop with its bounce.
#include "engine/reels.hpp"

#include <cmath>

namespace zestrel::engine {

namespace {
constexpr double kBounce = 20;               // units below home at the bottom of the bounce
constexpr platform::TimeMs kBounceMs = 120;  // down, and the same back
}  // namespace

Reels::Reels(platform::Platform& pf, platform::ElementPtr reelClip, std::string reelName,
             const bool& reducedMotion)
    : name(std::move(reelName)),
      clip(std::move(reelClip)),
      pf_(pf),
      reducedMotion_(reducedMotion),
      hookKey_("reel:" + name),
      bounceKey_("reel-stop:" + name) {
  for (int i = 0; i < 5; ++i) {
    auto* ph = clip->child("spinner0" + std::to_string(i));
    positions.push_back(ph ? ph->y : (i - 1) * 104.0);
    if (ph) clip->removeChild(*ph);
  }
  symbol00 = clip->child("symbol00")->shared_from_this();
  for (int i = 1; i <= 3; ++i)
    symbols.push_back(clip->child("symbol0" + std::to_string(i))->shared_from_this());
}

Reels::~Reels() {
  endStream();
  endBounce();  // its events and hook call back into this reel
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

platform::ElementPtr Reels::makeSpinner(int frame) {
  platform::ElementPtr sp;
  if (!spare_.empty()) {
    sp = std::move(spare_.back());
    spare_.pop_back();
  } else {
    const auto& cell = *symbols[0];
    sp = pf_.stage.make("Spinner", 0, 0, cell.width, cell.height);
    auto blur = pf_.stage.make("symbolBlur", 0, 0, cell.width, cell.height, "symbol_blur");
    blur->setTotalFrames(kFrames);
    sp->addChild(blur);
    sp->ignoresPresses = true;
    sp->childrenIgnorePresses = true;
  }
  sp->children()[0]->gotoAndStop(frame);
  // Just beneath the reel's top-most layer.
  const std::size_t n = clip->children().size();
  clip->addChildAt(sp, n == 0 ? 0 : n - 1);
  return sp;
}

void Reels::spinReel(double delayMs, const std::array<int, 3>& outcome, bool wild, bool freeSpin,
                     std::function<void(const std::string&)> stopCallback) {
  stopCallback_ = std::move(stopCallback);
  wildFlag = wild;
  freeSpinFlag = freeSpin;
  for (auto& s : spinners) {
    s->removeFromParent();
    spare_.push_back(s);
  }
  spinners.clear();
  // Slots 3, 2, 1 show the blurred images of the bottom, middle and top cells; slot 0 a drawn one.
  spinners.push_back(makeSpinner(symbols[2]->currentFrame()));
  spinners.push_back(makeSpinner(symbols[1]->currentFrame()));
  spinners.push_back(makeSpinner(symbols[0]->currentFrame()));
  spinners.push_back(makeSpinner(drawnImage()));
  for (std::size_t k = 0; k < 3; ++k) {
    symbols[k]->gotoAndStop(outcome[k]);
    symbols[k]->visible = false;
  }
  box01 = symbols[0]->currentFrame();
  box02 = symbols[1]->currentFrame();
  box03 = symbols[2]->currentFrame();
  boxes = {box01, box02, box03};
  streamStart_ = pf_.scheduler.now();
  streamSteps_ = 0;
  updateStream(streamStart_);
  if (!streamHooked_) {
    pf_.stage.addPrepareHook(hookKey_, [this](platform::TimeMs now) { updateStream(now); });
    streamHooked_ = true;
  }
  if (!reelTimer) reelTimer = std::make_unique<platform::Timer>(pf_.scheduler, 0, 1);
  reelTimer->reset();
  reelTimer->setDelay(static_cast<platform::TimeMs>(delayMs));
  reelTimer->addListener("pullReel", [this] { pullReel(); });
  reelTimer->start();
}

void Reels::updateStream(platform::TimeMs now) {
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
    auto oldest = spinners.front();
    spinners.pop_front();
    oldest->children()[0]->gotoAndStop(drawnImage());
    spinners.push_back(oldest);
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
  if (reelTimer) {
    reelTimer->stop();
    reelTimer->removeListener("pullReel");
  }
  endStream();
  symbol00->gotoAndStop(drawnImage());
  for (auto& s : symbols) s->visible = true;
  for (auto& s : spinners) {
    pf_.tweens.killTweensOf(*s);
    s->removeFromParent();
    spare_.push_back(s);
  }
  spinners.clear();
  endBounce();
  const std::array<platform::Element*, 4> cells{symbol00.get(), symbols[0].get(), symbols[1].get(),
                                                symbols[2].get()};
  for (auto* c : cells) pf_.tweens.killTweensOf(*c);
  if (reducedMotion_) {
    // The symbols stand still in their places at once.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->y = positions[i];
    if (stopCallback_) stopCallback_(name);
    return;
  }
  // The bounce: every cell drops kBounce below its home in kBounceMs, linearly, then comes back
  // in the same time. Its frames are worked out from the clock when the screen is drawn or read;
  // two events put the cells at the bottom and back home on time for whatever reads them between
  // frames.
  bounceStart_ = pf_.scheduler.now();
  for (std::size_t i = 0; i < cells.size(); ++i) bounceFrom_[i] = cells[i]->y;
  pf_.stage.addPrepareHook(bounceKey_, [this](platform::TimeMs now) { updateBounce(now); });
  bounceHooked_ = true;
  bounceEvent_ = pf_.scheduler.at(bounceStart_ + kBounceMs, [this] {
    bounceEvent_ = pf_.scheduler.at(bounceStart_ + 2 * kBounceMs, [this] {
      bounceEvent_ = 0;
      endBounce();
      setCells([this](std::size_t i) { return positions[i]; });
    });
    setCells([this](std::size_t i) { return positions[i] + kBounce; });
  });
  if (stopCallback_) stopCallback_(name);
}

void Reels::setCells(const std::function<double(std::size_t)>& y) {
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
  if (bounceEvent_ != 0) pf_.scheduler.cancel(bounceEvent_);
  bounceEvent_ = 0;
  if (bounceHooked_) pf_.stage.removePrepareHook(bounceKey_);
  bounceHooked_ = false;
}

void Reels::endStream() {
  if (streamHooked_) pf_.stage.removePrepareHook(hookKey_);
  streamHooked_ = false;
}

}  // namespace zestrel::engine
