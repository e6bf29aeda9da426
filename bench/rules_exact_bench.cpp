// The exact math of a machine (rules::exactReturn): the line return, the reel bonus and free-spin
// odds, the chance of a spin that wins nothing, the bonus games' values, combined. The odds page
// computes it when it opens. Target: under 50 ms for any shop level.
#include <benchmark/benchmark.h>

#include "rules/exact.hpp"

namespace {

using namespace zestrel;

/// Argument: 0 nothing bought, 1 every item; 15 lines, bet 1.
void BM_ExactReturn(benchmark::State& s) {
  const rules::MachineSetup m = s.range(0) != 0 ? rules::fullShopSetup() : rules::MachineSetup{};
  double rtp = 0;
  for (auto _ : s) {
    rtp += rules::exactReturn(m).totalRtp;
    benchmark::DoNotOptimize(rtp);
  }
}
BENCHMARK(BM_ExactReturn)->ArgName("every item")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The chance of a spin that wins nothing alone (the largest part), at 15 and at 5 lines.
void BM_NoWinChance(benchmark::State& s) {
  const auto reels = rules::reelCounts({}, false);
  double q = 0;
  for (auto _ : s) {
    q += rules::noWinChance(reels, rules::wildReelChance(0), static_cast<int>(s.range(0)));
    benchmark::DoNotOptimize(q);
  }
}
BENCHMARK(BM_NoWinChance)->ArgName("lines")->Arg(15)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
