#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>

namespace zestrel::platform {

namespace {

// Numeric properties a tween can drive, by bit index; bit kColorBit is the text colour.
constexpr double Element::*kFields[] = {&Element::x, &Element::y, &Element::scaleX,
                                        &Element::scaleY, &Element::alpha};
constexpr int kFieldCount = 5;
constexpr unsigned kColorBit = 1u << kFieldCount;

TimeMs toMs(double seconds) {
  if (!(seconds > 0)) return 0;  // negative and NaN count as 0
  return static_cast<TimeMs>(std::llround(seconds * 1000));
}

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

struct TweenEngine::Tween {
  TweenId id = 0;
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

TweenEngine::TweenEngine(Scheduler& scheduler)
    : scheduler_(scheduler), alive_(std::make_shared<bool>(true)) {}

TweenEngine::~TweenEngine() {
  if (tickerScheduled_) scheduler_.cancel(tickerEvent_);
  for (const auto& tw : tweens_) {
    if (tw->beginEvent != 0) scheduler_.cancel(tw->beginEvent);
    scheduler_.cancel(tw->endEvent);
  }
}

TweenId TweenEngine::to(const ElementPtr& target, const TweenProps& props, double seconds,
                        double delaySeconds, const std::string& easing,
                        std::function<void()> onComplete) {
  std::unique_ptr<Tween> owned;
  if (spare_.empty()) {
    owned = std::make_unique<Tween>();
  } else {
    owned = std::move(spare_.back());
    spare_.pop_back();
  }
  Tween& tw = *owned;
  tw.id = nextId_++;
  tw.hasTarget = target != nullptr;
  if (target) {
    tw.raw = target.get();
    tw.target = target;
    ++tw.raw->tweens_;
    const std::optional<double>* wanted[kFieldCount] = {&props.x, &props.y, &props.scaleX,
                                                        &props.scaleY, &props.alpha};
    for (int i = 0; i < kFieldCount; ++i) {
      if (*wanted[i]) {
        tw.mask |= 1u << i;
        tw.to[i] = **wanted[i];
      }
    }
    if (props.textColor) {
      tw.mask |= kColorBit;
      tw.toColor = *props.textColor;
    }
  }
  const TimeMs now = scheduler_.now();
  const TimeMs delayMs = toMs(delaySeconds);
  const double total = (delaySeconds > 0 ? delaySeconds : 0) + (seconds > 0 ? seconds : 0);
  tw.startMs = now + delayMs;
  tw.endMs = std::max(tw.startMs, now + toMs(total));
  tw.ease = easingByName(easing);
  tw.onComplete = std::move(onComplete);
  const TweenId id = tw.id;
  tweens_.push_back(std::move(owned));  // ids rise, so tweens_ stays sorted by id

  // The begin event is scheduled first so that it runs before a completion due at the same ms.
  const bool beginsLater = tw.startMs > now && tw.hasTarget;
  if (beginsLater) {
    tw.beginEvent = scheduler_.at(tw.startMs, [this, id] {
      if (Tween* t = findTween(id)) {
        t->beginEvent = 0;
        begin(*t);
      }
    });
  }
  tw.endEvent = scheduler_.at(tw.endMs, [this, id] { finish(id); });
  if (tw.hasTarget && !beginsLater) begin(tw);
  return id;
}

TweenId TweenEngine::delayedCall(double delaySeconds, std::function<void()> fn) {
  return to(nullptr, TweenProps{}, 0, delaySeconds, "", std::move(fn));
}

TweenEngine::Tween* TweenEngine::findTween(TweenId id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<Tween>& t, TweenId v) { return t->id < v; });
  return it != tweens_.end() && (*it)->id == id ? it->get() : nullptr;
}

void TweenEngine::begin(Tween& tw) {
  if (tw.begun) return;
  if (tw.target.expired()) {
    kill(tw.id);  // its element is gone: dropped without completion
    return;
  }
  tw.begun = true;
  ++running_;
  // The newer tween takes its properties from the element's other running tweens. Those are
  // brought up to this very ms first, so the start values are what the player would see now,
  // not what the last 60 Hz step left.
  if (tw.mask != 0 && tw.raw->tweens_ > 1) {
    for (const auto& other : tweens_) {
      if (other.get() == &tw || !other->begun || other->raw != tw.raw) continue;
      if (other->mask & tw.mask) {
        apply(*other, progress(*other));
        other->mask &= ~tw.mask;
      }
    }
  }
  Element& e = *tw.raw;
  for (int i = 0; i < kFieldCount; ++i) tw.from[i] = e.*kFields[i];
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
  const std::size_t n = tweens_.size();
  constexpr std::size_t kAhead = 8;  // the loop is bound by memory: fetch later tweens early
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const Tween* later = tweens_[i + kAhead].get();
      __builtin_prefetch(later);
      if (i + kAhead / 2 < n) __builtin_prefetch(tweens_[i + kAhead / 2]->raw);
    }
    Tween& tw = *tweens_[i];
    // Tweens of dead elements are skipped here and dropped at their completion time.
    if (!tw.begun || tw.mask == 0 || tw.target.expired()) continue;
    apply(tw, progressAt(tw, now));
  }
}

void TweenEngine::finish(TweenId id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<Tween>& t, TweenId v) { return t->id < v; });
  if (it == tweens_.end() || (*it)->id != id) return;
  std::unique_ptr<Tween> tw = std::move(*it);
  tweens_.erase(it);  // gone before the completion runs: it may tween the same element again
  if (tw->begun) --running_;
  if (running_ == 0 && tickerScheduled_) {
    scheduler_.cancel(tickerEvent_);
    tickerScheduled_ = false;
  }
  if (tw->hasTarget) {
    if (tw->target.expired()) {  // its element died mid-tween: dropped silently
      recycle(std::move(tw), false);
      return;
    }
    Element& e = *tw->raw;
    for (int i = 0; i < kFieldCount; ++i) {
      if (tw->mask & (1u << i)) e.*kFields[i] = tw->to[i];
    }
    if (tw->mask & kColorBit) e.textColor = tw->toColor;
  }
  std::function<void()> done = std::move(tw->onComplete);
  recycle(std::move(tw), true);
  if (done) done();
}

void TweenEngine::recycle(std::unique_ptr<Tween> tw, bool targetAlive) {
  if (tw->hasTarget && targetAlive) --tw->raw->tweens_;
  // Only what to() does not set again: the rest is written before it is read.
  tw->begun = false;
  tw->mask = 0;
  tw->raw = nullptr;
  tw->target.reset();
  tw->onComplete = nullptr;
  tw->beginEvent = tw->endEvent = 0;
  if (spare_.size() < kMaxSpare) spare_.push_back(std::move(tw));
}

bool TweenEngine::isTweening(const Element& e) const {
  if (e.tweens_ == 0) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::unique_ptr<Tween>& t) {
    return t->raw == &e && !t->target.expired();
  });
}

void TweenEngine::killTweensOf(const Element& e) {
  if (e.tweens_ == 0) return;
  std::erase_if(tweens_, [&](std::unique_ptr<Tween>& t) {
    if (t->raw != &e) return false;
    if (t->beginEvent != 0) scheduler_.cancel(t->beginEvent);
    scheduler_.cancel(t->endEvent);
    if (t->begun) --running_;
    const bool alive = !t->target.expired();
    recycle(std::move(t), alive);
    return true;
  });
  if (running_ == 0 && tickerScheduled_) {
    scheduler_.cancel(tickerEvent_);
    tickerScheduled_ = false;
  }
}

void TweenEngine::kill(TweenId id) {
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const std::unique_ptr<Tween>& t, TweenId v) { return t->id < v; });
  if (it == tweens_.end() || (*it)->id != id) return;
  Tween& tw = **it;
  if (tw.beginEvent != 0) scheduler_.cancel(tw.beginEvent);
  scheduler_.cancel(tw.endEvent);
  if (tw.begun) --running_;
  const bool alive = !tw.target.expired();
  recycle(std::move(*it), alive);
  tweens_.erase(it);
  if (running_ == 0 && tickerScheduled_) {
    scheduler_.cancel(tickerEvent_);
    tickerScheduled_ = false;
  }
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
  tickerEvent_ = scheduler_.at(stepIndex_ * 1000 / kStepRate, [this] { tick(); });
}

void TweenEngine::tick() {
  tickerScheduled_ = false;
  step();
  if (running_ > 0) ensureTicker();
}

}  // namespace zestrel::platform
