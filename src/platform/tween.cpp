#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>

namespace zestrel::platform {

namespace {

// Numeric properties a tween can drive, by bit index; bit kColorBit is the text colour.
constexpr double Element::*kFields[] = {&Element::x, &Element::y, &Element::scaleX,
                                        &Element::scaleY, &Element::alpha};
constexpr int kFieldCount = 5;
static_assert(kFields[0] == &Element::x && kFields[4] == &Element::alpha, "begin() reads these");
constexpr unsigned kColorBit = 1u << kFieldCount;

Rgb mixColor(Rgb a, Rgb b, double e) {
  Rgb out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double ca = static_cast<double>((a >> shift) & 0xFF);
    const double cb = static_cast<double>((b >> shift) & 0xFF);
    const long c = std::clamp(std::lround(ca + (cb - ca) * e), 0L, 255L);
    out |= static_cast<Rgb>(c) << shift;
  }
  return out;
}

}  // namespace

TimeMs secondsToMs(double seconds) {
  if (!(seconds > 0)) return 0;  // negative and NaN count as 0
  // Rounded half away from zero, as std::llround does, without its call: v - whole is exact.
  const double v = seconds * 1000;
  if (!(v < 9e15)) return static_cast<TimeMs>(std::llround(v));
  const auto whole = static_cast<TimeMs>(v);
  return v - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

struct TweenEngine::Tween {
  std::uint32_t gen = 0;
  std::uint32_t livePos = 0;  ///< Index in live_ while in use.
  bool inUse = false;
  bool hasTarget = false;
  bool begun = false;
  unsigned mask = 0;       ///< Properties this tween still drives.
  Element* raw = nullptr;  ///< Valid only while target has not expired.
  std::weak_ptr<Element> target;
  double from[kFieldCount] = {};
  double to[kFieldCount] = {};
  Rgb fromColor = 0, toColor = 0;
  TimeMs startMs = 0, endMs = 0;
  EasingFn ease = nullptr;
  std::function<void()> onComplete;
  EventId beginEvent = 0, endEvent = 0;
};

TweenEngine::TweenEngine(Scheduler& scheduler) : scheduler_(scheduler) {}

TweenEngine::~TweenEngine() {
  if (tickerScheduled_) scheduler_.cancel(tickerEvent_);
  for (const Live& l : live_) {
    const Tween& tw = slots_[l.slot];
    if (tw.beginEvent != 0) scheduler_.cancel(tw.beginEvent);
    scheduler_.cancel(tw.endEvent);
  }
}

TweenId TweenEngine::to(const ElementPtr& target, const TweenProps& props, double seconds,
                        double delaySeconds, std::string_view easing,
                        std::function<void()> onComplete) {
  std::uint32_t slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Tween& tw = slots_[slot];
  tw.inUse = true;
  tw.hasTarget = target != nullptr;
  if (target) {
    tw.raw = target.get();
    tw.target = target;
    ++tw.raw->tweens_;
    // In the order of kFields.
    const auto want = [&tw](const std::optional<double>& v, int i) {
      if (v) {
        tw.mask |= 1u << i;
        tw.to[i] = *v;
      }
    };
    want(props.x, 0);
    want(props.y, 1);
    want(props.scaleX, 2);
    want(props.scaleY, 3);
    want(props.alpha, 4);
    if (props.textColor) {
      tw.mask |= kColorBit;
      tw.toColor = *props.textColor;
    }
  }
  const TimeMs now = scheduler_.now();
  const TimeMs delayMs = secondsToMs(delaySeconds);
  const double total = (delaySeconds > 0 ? delaySeconds : 0) + (seconds > 0 ? seconds : 0);
  tw.startMs = now + delayMs;
  tw.endMs = std::max(tw.startMs, now + secondsToMs(total));
  tw.ease = curve(easing);
  tw.onComplete = std::move(onComplete);
  tw.livePos = static_cast<std::uint32_t>(live_.size());
  live_.push_back(Live{tw.raw, slot});
  const TweenId id = idOf(slot, tw.gen);

  // The begin event is scheduled first so that it runs before a completion due at the same ms.
  const bool beginsLater = tw.startMs > now && tw.hasTarget;
  if (beginsLater) tw.beginEvent = scheduler_.at(tw.startMs, &TweenEngine::beginCall, this, id);
  tw.endEvent = scheduler_.at(tw.endMs, &TweenEngine::finishCall, this, id);
  if (tw.hasTarget && !beginsLater) begin(slot);
  return id;
}

EasingFn TweenEngine::curve(std::string_view name) {
  for (const NamedCurve& c : curves_)
    if (c.fn != nullptr && c.name.size() == name.size() && c.name == name) return c.fn;
  NamedCurve& c = curves_[nextCurve_];
  nextCurve_ = (nextCurve_ + 1) % curves_.size();
  c.name.assign(name);
  c.fn = easingByName(name);
  return c.fn;
}

TweenId TweenEngine::delayedCall(double delaySeconds, std::function<void()> fn) {
  return to(nullptr, TweenProps{}, 0, delaySeconds, "", std::move(fn));
}

TweenEngine::Tween* TweenEngine::findTween(TweenId id) {
  const auto slot = static_cast<std::uint32_t>(id) - 1;  // id 0 wraps to an index past the end
  if (slot >= slots_.size()) return nullptr;
  Tween& tw = slots_[slot];
  return tw.inUse && tw.gen == static_cast<std::uint32_t>(id >> 32) ? &tw : nullptr;
}

void TweenEngine::beginCall(void* engine, std::uint64_t id) {
  auto& self = *static_cast<TweenEngine*>(engine);
  if (Tween* t = self.findTween(id)) {
    t->beginEvent = 0;
    self.begin(static_cast<std::uint32_t>(id) - 1);
  }
}

void TweenEngine::finishCall(void* engine, std::uint64_t id) {
  static_cast<TweenEngine*>(engine)->finish(id);
}

void TweenEngine::tickCall(void* engine, std::uint64_t) {
  static_cast<TweenEngine*>(engine)->tick();
}

void TweenEngine::begin(std::uint32_t slot) {
  Tween& tw = slots_[slot];
  if (tw.begun) return;
  if (tw.target.expired()) {
    drop(slot);  // its element is gone: dropped without completion
    stopTickerWhenIdle();
    return;
  }
  tw.begun = true;
  ++running_;
  // The newer tween takes its properties from the element's other running tweens. Those are
  // brought up to this very ms first, so the start values are what the player would see now,
  // not what the last 60 Hz step left.
  if (tw.mask != 0 && tw.raw->tweens_ > 1) {
    for (const Live& l : live_) {
      if (l.raw != tw.raw || l.slot == slot) continue;
      Tween& other = slots_[l.slot];
      if (other.begun && (other.mask & tw.mask)) {
        apply(other, progress(other));
        other.mask &= ~tw.mask;
      }
    }
  }
  const Element& e = *tw.raw;
  tw.from[0] = e.x;  // in the order of kFields
  tw.from[1] = e.y;
  tw.from[2] = e.scaleX;
  tw.from[3] = e.scaleY;
  tw.from[4] = e.alpha;
  tw.fromColor = e.textColor;
  ensureTicker();
}

void TweenEngine::apply(Tween& tw, double p) {
  const double k = tw.ease(p);
  Element& e = *tw.raw;
  for (int i = 0; i < kFieldCount; ++i) {
    if (tw.mask & (1u << i)) e.*kFields[i] = tw.from[i] + (tw.to[i] - tw.from[i]) * k;
  }
  if (tw.mask & kColorBit) e.textColor = mixColor(tw.fromColor, tw.toColor, k);
}

double TweenEngine::progressAt(const Tween& tw, TimeMs now) {
  const TimeMs span = tw.endMs - tw.startMs;
  if (span <= 0) return 1;
  return std::clamp(static_cast<double>(now - tw.startMs) / static_cast<double>(span), 0.0, 1.0);
}

double TweenEngine::progress(const Tween& tw) const {
  return progressAt(tw, scheduler_.now());
}

void TweenEngine::step() {
  const TimeMs now = scheduler_.now();
  for (const Live& l : live_) {
    Tween& tw = slots_[l.slot];
    // Tweens of dead elements are skipped here and dropped at their completion time.
    if (!tw.begun || tw.mask == 0 || tw.target.expired()) continue;
    apply(tw, progressAt(tw, now));
  }
}

void TweenEngine::unlist(Tween& tw) {
  const Live last = live_.back();
  live_[tw.livePos] = last;
  slots_[last.slot].livePos = tw.livePos;
  live_.pop_back();
}

void TweenEngine::release(std::uint32_t slot, bool targetAlive) {
  Tween& tw = slots_[slot];
  if (tw.hasTarget && targetAlive) --tw.raw->tweens_;
  // Only what to() does not set again: the rest is written before it is read.
  tw.inUse = false;
  ++tw.gen;
  tw.begun = false;
  tw.mask = 0;
  tw.raw = nullptr;
  tw.target.reset();
  tw.onComplete = nullptr;
  tw.beginEvent = tw.endEvent = 0;
  freeSlots_.push_back(slot);
}

void TweenEngine::drop(std::uint32_t slot) {
  Tween& tw = slots_[slot];
  if (tw.beginEvent != 0) scheduler_.cancel(tw.beginEvent);
  scheduler_.cancel(tw.endEvent);
  if (tw.begun) --running_;
  unlist(tw);
  release(slot, !tw.target.expired());
}

void TweenEngine::stopTickerWhenIdle() {
  if (running_ == 0 && tickerScheduled_) {
    scheduler_.cancel(tickerEvent_);
    tickerScheduled_ = false;
  }
}

void TweenEngine::finish(TweenId id) {
  Tween* found = findTween(id);
  if (found == nullptr) return;
  Tween& tw = *found;
  const auto slot = static_cast<std::uint32_t>(id) - 1;
  unlist(tw);  // gone before the completion runs: it may tween the same element again
  if (tw.begun) --running_;
  stopTickerWhenIdle();
  if (tw.hasTarget) {
    if (tw.target.expired()) {  // its element died mid-tween: dropped silently
      release(slot, false);
      return;
    }
    Element& e = *tw.raw;
    for (int i = 0; i < kFieldCount; ++i) {
      if (tw.mask & (1u << i)) e.*kFields[i] = tw.to[i];
    }
    if (tw.mask & kColorBit) e.textColor = tw.toColor;
  }
  std::function<void()> done = std::move(tw.onComplete);
  release(slot, true);
  if (done) done();
}

bool TweenEngine::isTweening(const Element& e) const {
  if (e.tweens_ == 0) return false;
  return std::any_of(live_.begin(), live_.end(), [&](const Live& l) {
    return l.raw == &e && !slots_[l.slot].target.expired();
  });
}

void TweenEngine::killLiveTweensOf(const Element& e) {
  // From the back: drop() moves the last tween into the freed place, one already looked at.
  for (std::size_t i = live_.size(); i-- > 0;) {
    if (i < live_.size() && live_[i].raw == &e) drop(live_[i].slot);
  }
  stopTickerWhenIdle();
}

void TweenEngine::kill(TweenId id) {
  if (findTween(id) == nullptr) return;
  drop(static_cast<std::uint32_t>(id) - 1);
  stopTickerWhenIdle();
}

void TweenEngine::setStepping(bool on) {
  stepping_ = on;
  if (!on && tickerScheduled_) {
    scheduler_.cancel(tickerEvent_);
    tickerScheduled_ = false;
  } else if (on && running_ > 0) {
    ensureTicker();
  }
}

void TweenEngine::ensureTicker() {
  if (tickerScheduled_ || !stepping_) return;
  // Step k falls at floor(k * 1000 / kStepRate) ms; the next one strictly after now.
  const TimeMs now = scheduler_.now();
  stepIndex_ = ((now + 1) * kStepRate + 999) / 1000;
  tickerScheduled_ = true;
  tickerEvent_ = scheduler_.at(stepIndex_ * 1000 / kStepRate, &TweenEngine::tickCall, this);
}

void TweenEngine::tick() {
  tickerScheduled_ = false;
  step();
  if (running_ > 0) ensureTicker();
}

}  // namespace zestrel::platform
