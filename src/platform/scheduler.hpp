#pragma once
// The one event thread. Every timer tick, delayed call, tween step, tween completion, clip frame,
// sound-end signal and input event is an event in this queue, handled one at a time, each to its
// end, in time order; events due at the same millisecond run in the order they were scheduled.
//
// Time is game time in whole milliseconds since the scheduler was made. The headless backend moves
// it with advance(); the window backend moves it from a monotonic clock. Nothing here sleeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/listeners.hpp"

namespace zestrel::platform {

using TimeMs = std::int64_t;

/// A calendar moment, milliseconds since 1970-01-01 00:00 UTC.
struct Date {
  std::int64_t ms = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

using EventId = std::uint64_t;

class Scheduler {
 public:
  using Fn = std::function<void()>;
  /// A plain function with a context and a number: the platform's own frequent events (tween
  /// completions, tickers, timer ticks) use it so that no std::function is made for them.
  using Call = void (*)(void* context, std::uint64_t arg);

  /// Game time now, ms.
  TimeMs now() const { return now_; }

  /// The calendar date now: the epoch given by setEpoch plus game time.
  Date date() const { return Date{epochMs_ + now_}; }
  /// Sets which calendar moment game time 0 stands for (the window backend: the wall clock at
  /// start; the headless backend: a fixed or given date).
  void setEpoch(std::int64_t epochMs) { epochMs_ = epochMs; }
  std::int64_t epoch() const { return epochMs_; }

  /// Runs fn at time t (or now, if t is in the past). Returns an id for cancel().
  EventId at(TimeMs t, Fn fn);
  /// The same for call(context, arg): runs in the same order as any other event.
  EventId at(TimeMs t, Call call, void* context, std::uint64_t arg = 0);
  /// Runs fn delayMs after now. delayMs < 0 counts as 0.
  EventId after(TimeMs delayMs, Fn fn) {
    return at(now_ + (delayMs < 0 ? 0 : delayMs), std::move(fn));
  }
  /// Queues fn to run now, after everything already due now.
  EventId post(Fn fn) { return at(now_, std::move(fn)); }
  /// Cancels a scheduled event; unknown, cancelled or already-run ids are ignored.
  void cancel(EventId id);

  /// Runs every event due up to and including now + ms, in order, moving now to each event's time
  /// as it runs, and leaves now at now + ms. Events that handlers schedule within the window run
  /// too.
  void advance(TimeMs ms);
  /// Same as advance(t - now()) for t >= now.
  void runUntil(TimeMs t);
  /// Runs only the events due at the current time (and those they schedule for now).
  void runDue() { runUntil(now_); }

  /// Time of the earliest pending event, or -1 when there is none.
  TimeMs nextDue() const;
  /// Time of the latest pending event, or -1 when there is none (a scan of the queue).
  TimeMs latestDue() const;
  /// Number of pending events.
  std::size_t pending() const { return queue_.size() - head_; }

  /// Total events run since construction (for benchmarks and tests).
  std::uint64_t eventsRun() const { return eventsRun_; }

 private:
  // The queue holds small entries; what to run waits in a slot, so moving one moves 16 bytes, not
  // a std::function.
  struct Event {
    TimeMs t;
    std::uint32_t slot;
  };
  // An id is the slot's index + 1 in the low 32 bits and the slot's generation in the high 32:
  // a slot's generation rises each time its event runs or is dropped, so an old id never
  // cancels the slot's next event.
  struct Slot {
    Call call = nullptr;  ///< Set for a plain call; otherwise fn runs.
    void* context = nullptr;
    std::uint64_t arg = 0;
    Fn fn;
    std::uint32_t gen = 0;
    TimeMs t = 0;                ///< When it runs, while queued.
    bool queued = false;         ///< In the queue.
    std::uint32_t nextFree = 0;  ///< The next free slot, while free.
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  EventId push(TimeMs t, std::uint32_t slot);
  bool empty() const { return head_ == queue_.size(); }
  const Event& front() const { return queue_[head_]; }
  void popFront();
  std::uint32_t takeSlot();
  void releaseSlot(std::uint32_t slot);

  TimeMs now_ = 0;
  std::int64_t epochMs_ = 0;
  std::uint64_t eventsRun_ = 0;
  // Pending events in the order they run: by time, and in the order scheduled within a ms (a new
  // event goes after every other due at its ms). They run from head_ on; most new events are due
  // after all the others (tween completions, tickers) and are appended, the rest are put in place
  // from the back; a cancelled event is taken out at once by moving the shorter side, so the
  // queue holds only live events.
  std::vector<Event> queue_;
  std::size_t head_ = 0;
  std::vector<Slot> slots_;
  std::uint32_t freeHead_ = kNoSlot;  ///< The first free slot, chained through nextFree.
};

/// A timer in the usual display-engine sense: after start() it ticks every delay ms, repeatCount
/// times (0 = without end), then stops by itself. stop() keeps the count; start() after stop()
/// waits a whole delay again; reset() stops and zeroes the count. start() on a finished timer
/// ticks once more and finishes again (reset() first for a whole new run). Tick listeners are
/// keyed: adding a key that is present replaces nothing and adds nothing (idempotent, and returns
/// the present listener's handle), removing an absent key or a stale handle is a no-op.
/// Destroying a running timer cancels its pending tick.
class Timer {
 public:
  using Listener = std::function<void()>;

  Timer(Scheduler& scheduler, TimeMs delayMs, int repeatCount = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  void reset();
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  TimeMs delay() const { return delay_; }
  void setDelay(TimeMs ms) { delay_ = ms; }
  int repeatCount() const { return repeat_; }

  ListenerId addListener(std::string_view key, Listener fn);
  void removeListener(ListenerId id);
  void removeListener(std::string_view key);
  bool hasListener(std::string_view key) const;

 private:
  void schedule();
  void tick();
  static void tickCall(void* timer, std::uint64_t);

  Scheduler& scheduler_;
  TimeMs delay_;
  int repeat_;
  int count_ = 0;
  bool running_ = false;
  EventId pending_ = 0;
  Listeners<Listener> listeners_;
};

}  // namespace zestrel::platform
