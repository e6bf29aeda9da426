// The simulator's figures: the exact math at every shop level (target: under 50 ms each), the
// full game played by the scripted player on one core (target: 100,000 paid spins per second,
// bonus games included), and the math-only run on 1 .. all cores (target: 10 million paid spins
// per second per core, above 80% of it per core at every count of cores).
//
//   build/bench/sim_bench                      all of it
//   build/bench/sim_bench --scaling [SPINS]    only the scaling table (SPINS per core, 20 million)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/run.hpp"
#include "app/sim/shop_choice.hpp"
#include "rules/exact.hpp"

namespace {

using namespace zestrel;

/// Argument: the shop level (the first K items owned), 15 lines, bet 1.
void BM_ExactAtShopLevel(benchmark::State& s) {
  sim::GameSetup g;
  g.levels = sim::ShopChoice::firstItems(std::to_string(s.range(0))).levels;
  const rules::MachineSetup m = sim::machineSetup(g);
  double rtp = 0;
  for (auto _ : s) {
    rtp += rules::exactReturn(m).totalRtp;
    benchmark::DoNotOptimize(rtp);
  }
}
BENCHMARK(BM_ExactAtShopLevel)
    ->ArgName("shop")
    ->DenseRange(0, 28)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Presses of the full game on one core: argument 0 nothing bought, 1 every item.
void BM_FullGamePress(benchmark::State& s) {
  sim::GameSetup g;
  if (s.range(0) != 0) g.levels = sim::ShopChoice::firstItems("full").levels;
  sim::GamePlayer player(g, 2026, 7);
  state::PressOutcome out;
  std::int64_t paid = 0, bonuses = 0;
  for (auto _ : s) {
    player.press(out);
    paid += out.paid;
    bonuses += out.bonusKind >= 0;
  }
  s.counters["paid spins/s"] =
      benchmark::Counter(static_cast<double>(paid), benchmark::Counter::kIsRate);
  s.counters["bonus games/press"] =
      static_cast<double>(bonuses) / static_cast<double>(s.iterations());
}
BENCHMARK(BM_FullGamePress)->ArgName("every item")->Arg(0)->Arg(1)->MinTime(3);

/// The math-only run on 1, 2, 4 .. all cores, each core its share of paid spins.
void scaling(std::int64_t perCore) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::printf("math-only run, shop level 0, %lld paid spins per core\n",
              static_cast<long long>(perCore));
  std::printf("%8s %16s %16s %12s\n", "threads", "paid spins/s", "per thread", "efficiency");
  double one = 0;
  std::vector<int> counts;
  for (int t = 1; t < cores; t *= 2) counts.push_back(t);
  if (cores > 4 && counts.back() < cores - 2) counts.push_back(cores - 2);
  counts.push_back(cores);
  for (int t : counts) {
    sim::Options o;
    o.mode = sim::Mode::MathOnly;
    o.spins = perCore * t;
    o.threads = t;
    const sim::Run r = sim::simulate(o);
    const double rate = static_cast<double>(o.spins) / r.seconds;
    if (t == 1) one = rate;
    std::printf("%8d %16.0f %16.0f %11.1f%%\n", t, rate, rate / t, 100 * rate / (t * one));
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--scaling") == 0) {
    scaling(argc > 2 ? std::stoll(argv[2]) : 20'000'000);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  scaling(20'000'000);
  return 0;
}
