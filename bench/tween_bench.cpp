// Tween engine and scheduler throughput. Target: stepping 10,000 live tweens costs under 1 ms per
// 60 Hz step on one core; the headless simulator needs millions of scheduler events per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display.hpp"
#include "platform/scheduler.hpp"
#include "platform/tween.hpp"

namespace {

using namespace zestrel::platform;

// 10,000 elements each with a long tween of x, y and alpha; one iteration is one ticker step
// reached through the scheduler (advance to the next 60 Hz step), as the game clock does it.
void BM_TweenStep10k(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scheduler sched;
  Stage stage(sched);
  TweenEngine tweens(sched);
  std::vector<ElementPtr> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto e = stage.make("item");
    stage.addOnTop(e);
    TweenProps p;
    p.x = 500 + i % 100;
    p.y = 300;
    p.alpha = 0.25;
    tweens.to(e, p, 1e6, 0, i % 2 ? "easeOutQuad" : "easeInOutBack");
    items.push_back(std::move(e));
  }
  std::int64_t step = 0;
  for (auto _ : state) {
    ++step;
    sched.runUntil(step * 1000 / TweenEngine::kStepRate);
  }
  benchmark::DoNotOptimize(items.front()->x);
  state.counters["tweens"] = n;
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenStep10k)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A spin's worth of short tweens: 30 tweens of 0.2 to 0.5 s made, stepped and completed, with a
// chained tween from each completion.
void BM_TweenLifecycle(benchmark::State& state) {
  Scheduler sched;
  Stage stage(sched);
  TweenEngine tweens(sched);
  std::vector<ElementPtr> items;
  for (int i = 0; i < 30; ++i) {
    items.push_back(stage.make("sym"));
    stage.addOnTop(items.back());
  }
  std::int64_t made = 0;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      TweenProps p;
      p.y = 100 + i;
      const ElementPtr& e = items[static_cast<std::size_t>(i)];
      tweens.to(e, p, 0.2 + 0.01 * i, 0, "linear", [&tweens, &e, &made] {
        TweenProps back;
        back.y = 0;
        tweens.to(e, back, 0.1, 0, "easeOutBounce");
        ++made;
      });
      ++made;
    }
    sched.advance(1000);
  }
  state.counters["tweens_per_s"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TweenLifecycle)->Unit(benchmark::kMicrosecond);

// Raw scheduler throughput: batches of events at spread times, some scheduling a follow-up.
void BM_SchedulerEvents(benchmark::State& state) {
  Scheduler sched;
  std::uint64_t ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      sched.after((i * 7919) % 500, [&sched, &ran, i] {
        ++ran;
        if (i % 4 == 0) sched.after(3, [&ran] { ++ran; });
      });
    }
    sched.advance(1000);
  }
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(sched.eventsRun()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_SchedulerEvents)->Unit(benchmark::kMicrosecond);

// Timers started and stopped: cancel() on a queue of a realistic size.
void BM_SchedulerCancel(benchmark::State& state) {
  Scheduler sched;
  std::vector<EventId> background;
  for (int i = 0; i < 64; ++i) background.push_back(sched.after(1'000'000 + i, [] {}));
  for (auto _ : state) {
    const EventId id = sched.after(100, [] {});
    sched.cancel(id);
    sched.advance(1);
  }
  state.counters["cancels_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SchedulerCancel);

}  // namespace

BENCHMARK_MAIN();
