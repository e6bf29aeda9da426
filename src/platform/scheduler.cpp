#include "platform/scheduler.hpp"

#include <algorithm>

namespace zestrel::platform {

std::uint32_t Scheduler::takeSlot(Fn fn) {
  if (!freeSlots_.empty()) {
    const std::uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    fns_[slot] = std::move(fn);
    dead_[slot] = 0;
    return slot;
  }
  fns_.push_back(std::move(fn));
  dead_.push_back(0);
  return static_cast<std::uint32_t>(fns_.size() - 1);
}

void Scheduler::releaseSlot(std::uint32_t slot) {
  fns_[slot] = nullptr;
  dead_[slot] = 0;
  freeSlots_.push_back(slot);
}

EventId Scheduler::at(TimeMs t, Fn fn) {
  const EventId id = nextId_++;
  queue_.push_back(Event{t < now_ ? now_ : t, id, takeSlot(std::move(fn))});
  std::push_heap(queue_.begin(), queue_.end(), Later{});
  return id;
}

void Scheduler::cancel(EventId id) {
  if (id == 0 || id >= nextId_) return;
  // Pending events are few (timers, tween completions, tickers, sound ends), so a scan beats
  // keeping a second index up to date on every at() and every run.
  for (Event& e : queue_) {
    if (e.id == id) {
      if (dead_[e.slot]) return;
      fns_[e.slot] = nullptr;  // release captured state now, not when the slot reaches the top
      dead_[e.slot] = 1;
      ++cancelledCount_;
      return;
    }
  }
}

void Scheduler::dropCancelledTop() {
  while (cancelledCount_ > 0 && !queue_.empty() && dead_[queue_.front().slot]) {
    const std::uint32_t slot = queue_.front().slot;
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    queue_.pop_back();
    releaseSlot(slot);
    --cancelledCount_;
  }
}

void Scheduler::advance(TimeMs ms) {
  runUntil(now_ + (ms < 0 ? 0 : ms));
}

void Scheduler::runUntil(TimeMs t) {
  if (t < now_) t = now_;
  for (;;) {
    dropCancelledTop();
    if (queue_.empty() || queue_.front().t > t) break;
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    const Event ev = queue_.back();
    queue_.pop_back();
    Fn fn = std::move(fns_[ev.slot]);
    releaseSlot(ev.slot);
    if (ev.t > now_) now_ = ev.t;
    ++eventsRun_;
    if (fn) fn();
  }
  now_ = t;
}

TimeMs Scheduler::nextDue() const {
  // The top may be a cancelled slot; the earliest live event is then elsewhere in the heap.
  if (cancelledCount_ == 0) return queue_.empty() ? -1 : queue_.front().t;
  TimeMs best = -1;
  for (const Event& e : queue_) {
    if (dead_[e.slot]) continue;
    if (best < 0 || e.t < best) best = e.t;
  }
  return best;
}

TimeMs Scheduler::latestDue() const {
  TimeMs latest = -1;
  for (const Event& e : queue_)
    if (!dead_[e.slot] && e.t > latest) latest = e.t;
  return latest;
}

// --- Timer ---

Timer::Timer(Scheduler& scheduler, TimeMs delayMs, int repeatCount)
    : scheduler_(scheduler),
      delay_(delayMs),
      repeat_(repeatCount < 0 ? 0 : repeatCount),
      alive_(std::make_shared<bool>(true)) {}

Timer::~Timer() {
  *alive_ = false;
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
  pending_ = scheduler_.after(delay_ < 0 ? 0 : delay_, [this] { tick(); });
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
  // Listeners may add or remove listeners, stop the timer or destroy it.
  const auto listeners = listeners_;
  const std::weak_ptr<bool> alive = alive_;
  for (const auto& [key, fn] : listeners) {
    if (alive.expired()) return;
    if (fn) fn();
  }
}

void Timer::addListener(const std::string& key, Listener fn) {
  if (hasListener(key)) return;
  listeners_.emplace_back(key, std::move(fn));
}

void Timer::removeListener(const std::string& key) {
  std::erase_if(listeners_, [&](const auto& p) { return p.first == key; });
}

bool Timer::hasListener(const std::string& key) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const auto& p) { return p.first == key; });
}

}  // namespace zestrel::platform
