#include "platform/scheduler.hpp"

#include <algorithm>

namespace zestrel::platform {

inline std::uint32_t Scheduler::takeSlot() {
  if (freeHead_ != kNoSlot) {
    const std::uint32_t slot = freeHead_;
    freeHead_ = slots_[slot].nextFree;
    return slot;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

inline void Scheduler::releaseSlot(std::uint32_t slot) {
  Slot& s = slots_[slot];
  s.call = nullptr;
  if (s.fn) s.fn = nullptr;
  s.queued = false;
  ++s.gen;
  s.nextFree = freeHead_;
  freeHead_ = slot;
}

[[gnu::always_inline]] inline EventId Scheduler::push(TimeMs t, std::uint32_t slot) {
  Slot& s = slots_[slot];
  s.queued = true;
  const Event ev{t < now_ ? now_ : t, slot};
  s.t = ev.t;
  // After every event due at or before ev.t: from the back, moving the later ones up as it goes
  // (most new events go at or near the back; the queue is a few dozen events at most).
  queue_.push_back(ev);
  std::size_t i = queue_.size() - 1;
  while (i > head_ && queue_[i - 1].t > ev.t) {
    queue_[i] = queue_[i - 1];
    --i;
  }
  queue_[i] = ev;
  return (static_cast<EventId>(s.gen) << 32) | (static_cast<EventId>(slot) + 1);
}

EventId Scheduler::at(TimeMs t, Fn fn) {
  const std::uint32_t slot = takeSlot();
  slots_[slot].fn = std::move(fn);
  return push(t, slot);
}

EventId Scheduler::at(TimeMs t, Call call, void* context, std::uint64_t arg) {
  const std::uint32_t slot = takeSlot();
  Slot& s = slots_[slot];
  s.call = call;
  s.context = context;
  s.arg = arg;
  return push(t, slot);
}

void Scheduler::cancel(EventId id) {
  const auto slot = static_cast<std::uint32_t>(id) - 1;  // id 0 wraps to an index past the end
  if (slot >= slots_.size()) return;
  Slot& s = slots_[slot];
  if (!s.queued || s.gen != static_cast<std::uint32_t>(id >> 32)) return;
  // Its place: among the events due at its ms, which lie together.
  const auto first = queue_.begin() + static_cast<std::ptrdiff_t>(head_);
  auto at =
      std::lower_bound(first, queue_.end(), s.t, [](const Event& e, TimeMs t) { return e.t < t; });
  while (at->slot != slot) ++at;
  // The shorter side moves up by one, an entry at a time (a few of them: no call for a copy).
  if (at - first < queue_.end() - at) {
    for (auto p = at; p != first; --p) *p = *(p - 1);
    popFront();
  } else {
    for (auto p = at + 1; p != queue_.end(); ++p) *(p - 1) = *p;
    queue_.pop_back();
    if (head_ == queue_.size()) {
      queue_.clear();
      head_ = 0;
    }
  }
  // Its function goes now, not when its time would have come; last, as what it holds may call
  // back into the scheduler.
  if (s.call != nullptr) return releaseSlot(slot);
  Fn gone = std::move(s.fn);
  releaseSlot(slot);
}

inline void Scheduler::popFront() {
  if (++head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  } else if (head_ >= 64 && head_ * 2 >= queue_.size()) {
    // A queue that never runs dry: take the run part off now and then.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void Scheduler::advance(TimeMs ms) {
  runUntil(now_ + (ms < 0 ? 0 : ms));
}

void Scheduler::runUntil(TimeMs t) {
  if (t < now_) t = now_;
  while (!empty() && front().t <= t) {
    const Event ev = front();
    popFront();
    if (ev.t > now_) now_ = ev.t;
    ++eventsRun_;
    Slot& s = slots_[ev.slot];
    if (s.call != nullptr) {
      const Call call = s.call;
      void* const context = s.context;
      const std::uint64_t arg = s.arg;
      releaseSlot(ev.slot);
      call(context, arg);
    } else {
      Fn fn = std::move(s.fn);
      releaseSlot(ev.slot);
      if (fn) fn();
    }
  }
  now_ = t;
}

TimeMs Scheduler::nextDue() const {
  return empty() ? -1 : front().t;
}

TimeMs Scheduler::latestDue() const {
  TimeMs latest = -1;
  for (std::size_t i = head_; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    if (e.t > latest) latest = e.t;
  }
  return latest;
}

// --- Timer ---

Timer::Timer(Scheduler& scheduler, TimeMs delayMs, int repeatCount)
    : scheduler_(scheduler), delay_(delayMs), repeat_(repeatCount < 0 ? 0 : repeatCount) {}

Timer::~Timer() {
  if (pending_ != 0) scheduler_.cancel(pending_);
}

void Timer::start() {
  if (running_) return;
  // A finished timer started again ticks once more and finishes again (the count keeps rising),
  // as display-engine timers do; reset() first for a whole new run.
  running_ = true;
  schedule();
}

void Timer::stop() {
  running_ = false;
  if (pending_ != 0) {
    scheduler_.cancel(pending_);
    pending_ = 0;
  }
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::schedule() {
  pending_ = scheduler_.at(scheduler_.now() + (delay_ < 0 ? 0 : delay_), &Timer::tickCall, this);
}

void Timer::tickCall(void* timer, std::uint64_t) {
  static_cast<Timer*>(timer)->tick();
}

void Timer::tick() {
  pending_ = 0;
  if (!running_) return;
  ++count_;
  if (repeat_ > 0 && count_ >= repeat_) {
    running_ = false;
  } else {
    schedule();  // a listener's stop() or reset() cancels this again
  }
  // Listeners may add or remove listeners, stop the timer, run the clock (and this timer's tick
  // again) or destroy the timer: the list's call is made for all of that.
  listeners_.call();
}

ListenerId Timer::addListener(std::string_view key, Listener fn) {
  return listeners_.add(key, std::move(fn));
}

void Timer::removeListener(ListenerId id) {
  listeners_.remove(id);
}

void Timer::removeListener(std::string_view key) {
  listeners_.remove(key);
}

bool Timer::hasListener(std::string_view key) const {
  return listeners_.has(key);
}

}  // namespace zestrel::platform
