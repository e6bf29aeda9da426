/*
 * Exercises the Scheduler, a hand-driven millisecond clock with an event queue, and the Timer
 * built on it. Tests queue callbacks, advance the clock and compare what ran, in which order and
 * at what time. Events due at the same time run in the order scheduled, and cancelled ones must
 * vanish from the counts and due times at once. The Timer tests add listeners that stop or destroy
 * their own timer, or run the clock again, in the middle of a tick.
 */
#include "platform/scheduler.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zestrel::platform {
namespace {

struct Seen {
  std::string what;
  TimeMs at;
  // Lets whole vectors of Seen be compared with EXPECT_EQ, so order, names and times are checked
  // together.
  friend bool operator==(const Seen&, const Seen&) = default;
};

TEST(Scheduler, RunsByTimeThenByOrderScheduled) {
  Scheduler s;
  std::vector<Seen> seen;
  // The label is captured by value because the returned callback runs long after note() has
  // returned; the time is read when the event runs, not when it is scheduled.
  auto note = [&](std::string w) { return [&, w] { seen.push_back({w, s.now()}); }; };
  s.at(10, note("a"));
  s.at(5, note("b"));
  s.at(10, note("c"));
  s.post(note("d"));
  s.after(5, note("e"));
  s.at(-3, note("past"));  // the past counts as now, after what is already due now
  s.advance(10);
  const std::vector<Seen> want{{"d", 0}, {"past", 0}, {"b", 5}, {"e", 5}, {"a", 10}, {"c", 10}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(s.now(), 10);
  EXPECT_EQ(s.eventsRun(), 6u);
}

TEST(Scheduler, AdvanceRunsWhatHandlersScheduleInsideTheWindow) {
  Scheduler s;
  std::vector<Seen> seen;
  s.at(10, [&] {
    seen.push_back({"first", s.now()});
    s.post([&] { seen.push_back({"posted", s.now()}); });
    s.after(5, [&] {
      seen.push_back({"chained", s.now()});
      s.after(5, [&] { seen.push_back({"at-window-end", s.now()}); });
    });
    // Due at 10 + 100 = 110, outside the window that ends at 20, so it stays pending.
    s.after(100, [&] { seen.push_back({"too-late", s.now()}); });
  });
  s.advance(20);
  const std::vector<Seen> want{
      {"first", 10}, {"posted", 10}, {"chained", 15}, {"at-window-end", 20}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(s.now(), 20);
  EXPECT_EQ(s.pending(), 1u);
  EXPECT_EQ(s.nextDue(), 110);
  // Takes an absolute time, unlike advance(): 109 is one short of the event due at 110.
  s.runUntil(109);
  EXPECT_EQ(seen.size(), 4u);
  s.runUntil(110);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(s.nextDue(), -1);
}

TEST(Scheduler, CancelSkipsPendingAndIgnoresRunAndUnknownIds) {
  Scheduler s;
  std::vector<std::string> seen;
  const EventId a = s.at(5, [&] { seen.push_back("a"); });
  // Declared ahead of the canceller, which captures it by reference and reads the id filled in
  // further down.
  EventId b = 0;
  s.at(5, [&] {
    seen.push_back("canceller");
    s.cancel(b);  // an event due at the same ms, not yet run
  });
  b = s.at(5, [&] { seen.push_back("b"); });
  const EventId c = s.at(7, [&] { seen.push_back("c"); });
  s.cancel(c);
  // The two "a" and "canceller" events plus b; c no longer counts although the clock has not
  // moved.
  EXPECT_EQ(s.pending(), 3u);
  EXPECT_EQ(s.nextDue(), 5);
  s.advance(10);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "canceller"}));
  s.cancel(a);       // already ran
  s.cancel(c);       // cancelled twice
  s.cancel(999999);  // never issued
  s.cancel(0);
  EXPECT_EQ(s.pending(), 0u);
  EXPECT_EQ(s.nextDue(), -1);
}

TEST(Scheduler, CancelledTopDoesNotHideTheNextDue) {
  Scheduler s;
  const EventId first = s.at(3, [] {});
  s.at(8, [] {});
  s.cancel(first);
  EXPECT_EQ(s.nextDue(), 8);
  EXPECT_EQ(s.pending(), 1u);
}

TEST(Scheduler, AnOldIdNeverCancelsTheEventThatReusedItsPlace) {
  Scheduler s;
  std::vector<std::string> seen;
  // Places are reused once an event ran or was cancelled; ids of those must stay spent.
  const EventId ran = s.at(1, [&] { seen.push_back("ran"); });
  s.advance(1);
  const EventId cancelled = s.at(5, [&] { seen.push_back("cancelled"); });
  s.cancel(cancelled);
  std::vector<EventId> later;
  // Several new events, so that places freed by the two spent ids get a chance to be taken again.
  for (int i = 0; i < 4; ++i)
    later.push_back(s.at(10, [&, i] { seen.push_back("later" + std::to_string(i)); }));
  for (EventId old : {ran, cancelled}) {
    s.cancel(old);
    for (EventId id : later) EXPECT_NE(id, old);
  }
  EXPECT_EQ(s.pending(), 4u);
  s.cancel(later[1]);
  s.advance(20);
  EXPECT_EQ(seen, (std::vector<std::string>{"ran", "later0", "later2", "later3"}));
}

TEST(Scheduler, PlainCallsKeepTheOrderWithOtherEvents) {
  Scheduler s;
  std::vector<std::string> seen;
  struct Ctx {
    std::vector<std::string>* seen;
  } ctx{&seen};
  // Captures nothing, so it converts to a plain function pointer; its state arrives through the
  // context pointer, and ctx must therefore outlive the events.
  auto call = [](void* c, std::uint64_t arg) {
    static_cast<Ctx*>(c)->seen->push_back("call" + std::to_string(arg));
  };
  s.at(5, [&] { seen.push_back("fn0"); });
  s.at(5, call, &ctx, 1);
  const EventId dropped = s.at(5, call, &ctx, 2);
  s.at(3, call, &ctx, 3);
  s.at(5, [&] { seen.push_back("fn1"); });
  s.cancel(dropped);
  // Five scheduled, one dropped.
  EXPECT_EQ(s.pending(), 4u);
  s.advance(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"call3", "fn0", "call1", "fn1"}));
  EXPECT_EQ(s.eventsRun(), 4u);
}

TEST(Scheduler, CancelledEventsBehindTheTopLeaveNextDueAndPendingRight) {
  Scheduler s;
  std::vector<EventId> ids;
  for (TimeMs t : {4, 2, 9, 6, 2, 7}) ids.push_back(s.at(t, [] {}));
  struct Case {
    std::size_t cancel;
    TimeMs nextDue;
    std::size_t pending;
  };
  // Cancelling 2 (the first due at 2), then the second at 2, then 4, and so on.
  const std::vector<Case> cases{{1, 2, 5}, {4, 4, 4}, {3, 4, 3}, {0, 7, 2}, {5, 9, 1}, {2, -1, 0}};
  // Cancelling index 3, due at 6, leaves the front at 4 and lowers just the count. Cancelling
  // index 0 then removes that 4, and the next due must skip the cancelled 6 and land on 7.
  for (const Case& c : cases) {
    s.cancel(ids[c.cancel]);
    EXPECT_EQ(s.nextDue(), c.nextDue) << "after cancelling #" << c.cancel;
    EXPECT_EQ(s.pending(), c.pending) << "after cancelling #" << c.cancel;
  }
  EXPECT_EQ(s.latestDue(), -1);
}

// Handlers that schedule and cancel as they run, against the contract: every event runs once at
// its time unless cancelled first, by time and then in the order scheduled. Offsets before, among
// and after the pending events put new events at the front, in the middle and at the back.
TEST(Scheduler, HandlersThatScheduleAndCancelKeepTheOrder) {
  enum State : char { Pending, Ran, Cancelled };
  struct Planned {
    TimeMs t;
    State state;
  };
  // A fixed seed makes a failing run repeatable.
  std::uint64_t rng = 12345;
  auto next = [&rng](int n) {
    // Unsigned overflow wraps by definition. The result uses the upper bits, as the low bits of
    // such a generator repeat quickly, and the shift leaves 31 bits, which fit an int.
    rng = rng * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((rng >> 33) % static_cast<std::uint64_t>(n));
  };
  Scheduler s;
  std::vector<Planned> plans;  // by label, which is also the order scheduled
  std::vector<EventId> ids;
  std::vector<std::size_t> seen;
  // A std::function rather than auto, because the handler inside has to call plan again.
  std::function<void(TimeMs)> plan = [&](TimeMs t) {
    const std::size_t label = plans.size();
    // Mirrors the scheduler's rule that the past counts as now, so the expected time matches the
    // one the event really gets.
    plans.push_back({t < s.now() ? s.now() : t, Pending});
    // Handlers keep a label, not a reference into plans: nested plan() calls grow the vectors and
    // may move their elements.
    ids.push_back(s.at(t, [&, label] {
      EXPECT_EQ(plans[label].state, Pending) << label;
      EXPECT_EQ(s.now(), plans[label].t) << label;
      plans[label].state = Ran;
      seen.push_back(label);
      // Adds zero to two events at offsets from -5 to 54. The cap of 3000 plans guarantees that
      // the growth ends.
      for (int k = next(3); k > 0 && plans.size() < 3000; --k) plan(s.now() + next(60) - 5);
      if (next(4) == 0) {
        const auto victim = static_cast<std::size_t>(next(static_cast<int>(ids.size())));
        s.cancel(ids[victim]);  // ignored for one that ran, this one included
        // The model changes under the same condition as the scheduler: an event that ran or was
        // cancelled keeps its state.
        if (plans[victim].state == Pending) plans[victim].state = Cancelled;
      }
    }));
  };
  for (int i = 0; i < 20; ++i) plan(next(100));
  // Far past the last possible event: 3000 plans at most 54 apart, after a start below 100, end
  // before 162100.
  s.advance(1'000'000);

  // Guards against a run that dies out early and proves little.
  EXPECT_GT(seen.size(), 1000u);
  for (std::size_t label = 0; label < plans.size(); ++label)
    EXPECT_NE(plans[label].state, Pending) << label;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const TimeMs a = plans[seen[i - 1]].t, b = plans[seen[i]].t;
    // Labels follow scheduling order, so they decide between equal times.
    EXPECT_TRUE(a < b || (a == b && seen[i - 1] < seen[i])) << "at " << i;
  }
  EXPECT_EQ(s.pending(), 0u);
}

TEST(Scheduler, CancelReleasesCapturedStateAtOnce) {
  Scheduler s;
  auto token = std::make_shared<int>(1);
  const EventId id = s.after(1000, [token] {});
  std::weak_ptr<int> watch = token;
  // From here the queued callback holds the last reference, so watch shows exactly when the
  // scheduler lets go of it.
  token.reset();
  EXPECT_FALSE(watch.expired());
  s.cancel(id);
  EXPECT_TRUE(watch.expired());
}

TEST(Scheduler, DateIsEpochPlusGameTime) {
  Scheduler s;
  s.setEpoch(1'000'000);
  s.advance(250);
  EXPECT_EQ(s.date(), Date{1'000'250});
  EXPECT_EQ(s.epoch(), 1'000'000);
}

// --- Timer ---

TEST(Timer, TicksEveryDelayUpToTheRepeatCountThenStops) {
  Scheduler s;
  Timer t(s, 100, 3);
  std::vector<std::pair<TimeMs, int>> ticks;
  t.addListener("k", [&] { ticks.emplace_back(s.now(), t.currentCount()); });
  t.start();
  s.advance(1000);
  EXPECT_EQ(ticks, (std::vector<std::pair<TimeMs, int>>{{100, 1}, {200, 2}, {300, 3}}));
  EXPECT_FALSE(t.running());
  EXPECT_EQ(s.pending(), 0u);
  // The count is not cleared by start(), so this tick at 1000 + 100 is number 4, already past the
  // limit of 3.
  t.start();  // finished: one more tick, then finished again
  s.advance(1000);
  EXPECT_EQ(ticks.back(), (std::pair<TimeMs, int>{1100, 4}));
  EXPECT_FALSE(t.running());
  t.reset();
  EXPECT_EQ(t.currentCount(), 0);
  t.start();
  s.advance(1000);
  // Three ticks, one extra, then three more at 2100, 2200 and 2300.
  EXPECT_EQ(ticks.size(), 7u) << "after reset(): a whole run of three";
  EXPECT_EQ(ticks.back(), (std::pair<TimeMs, int>{2300, 3}));
}

TEST(Timer, StopKeepsTheCountAndStartWaitsAWholeDelay) {
  Scheduler s;
  Timer t(s, 100);
  std::vector<TimeMs> ticks;
  t.addListener("k", [&] { ticks.push_back(s.now()); });
  t.start();
  s.advance(150);
  // The 50 ms already waited since the tick at 100 are dropped: the restart at 200 ticks at 300,
  // not at 250.
  t.stop();
  EXPECT_EQ(t.currentCount(), 1);
  s.advance(50);  // t = 200: no tick while stopped
  t.start();
  s.advance(150);  // ticks again at 300
  EXPECT_EQ(ticks, (std::vector<TimeMs>{100, 300}));
  EXPECT_EQ(t.currentCount(), 2);
  t.reset();
  EXPECT_FALSE(t.running());
  EXPECT_EQ(t.currentCount(), 0);
  EXPECT_EQ(s.pending(), 0u);
}

TEST(Timer, ListenersAreKeyedAndIdempotent) {
  Scheduler s;
  Timer t(s, 10, 1);
  int a = 0, b = 0;
  t.addListener("a", [&] { ++a; });
  t.addListener("a", [&] { a += 100; });  // key present: the first listener stays
  t.addListener("b", [&] { ++b; });
  t.removeListener("b");
  t.removeListener("absent");
  EXPECT_TRUE(t.hasListener("a"));
  EXPECT_FALSE(t.hasListener("b"));
  t.start();
  s.advance(10);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Timer, HandlerMayStopOrDestroyItsTimer) {
  Scheduler s;
  auto t = std::make_unique<Timer>(s, 10);
  int after = 0;
  // This is the reset() of the unique_ptr, not of the Timer: it destroys the timer while its
  // listeners are being called.
  t->addListener("kill", [&] { t.reset(); });
  t->addListener("later", [&] { ++after; });  // must not run on a destroyed timer
  t->start();
  s.advance(100);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.pending(), 0u);

  Timer u(s, 10);
  int ticks = 0;
  u.addListener("stop", [&] {
    // Without a repeat count the timer would otherwise tick ten times in the 100 ms.
    if (++ticks == 2) u.stop();
  });
  u.start();
  s.advance(100);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(u.running());
}

TEST(Timer, ALoneListenerMayDestroyItsTimerOrRunTheClock) {
  Scheduler s;
  auto t = std::make_unique<Timer>(s, 10);
  int runs = 0;
  t->addListener("only", [&] {
    ++runs;
    t.reset();
  });
  t->start();
  s.advance(100);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(s.pending(), 0u);

  // A listener that runs the clock itself sees the timer's next tick inside its own, and may
  // destroy the timer there.
  auto u = std::make_unique<Timer>(s, 10);
  std::vector<TimeMs> ticks;
  u->addListener("outer", [&] {
    ticks.push_back(s.now());
    if (ticks.size() == 1) {
      // The clock stands at 110 here. The nested advance reaches 120, where the second tick
      // destroys the timer, and control then returns into the first tick of a timer that is gone.
      // Neither tick may go on to "after".
      s.advance(10);
    } else {
      u.reset();
    }
  });
  u->addListener("after", [&] { ticks.push_back(-1); });  // never after the timer died
  u->start();
  s.advance(100);
  EXPECT_EQ(u, nullptr);
  EXPECT_EQ(ticks, (std::vector<TimeMs>{110, 120}));
  EXPECT_EQ(s.pending(), 0u);
}

TEST(Timer, DestroyingARunningTimerCancelsItsTick) {
  Scheduler s;
  int ticks = 0;
  {
    Timer t(s, 10);
    t.addListener("k", [&] { ++ticks; });
    t.start();
    EXPECT_EQ(s.pending(), 1u);
  }
  EXPECT_EQ(s.pending(), 0u);
  s.advance(100);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace zestrel::platform
