// The rules alone (linked without the platform, the display tree or the game): the outcome draw
// plus the line evaluation of a paid spin at 15 lines, as the simulator runs them.
// Target: at least 5 million paid spins per second per core.
#include <benchmark/benchmark.h>

#include "platform/random_source.hpp"
#include "rules/evaluation.hpp"
#include "rules/outcome.hpp"
#include "state/game_state.hpp"

namespace {

using namespace zestrel;

void BM_DrawAndEvaluate(benchmark::State& s) {
  platform::Xoshiro256 rng(2026);
  state::ShopLevels levels;  // nothing bought
  rules::OutcomeDraw draw;
  rules::Evaluation eval;
  rules::Credits won = 0;
  for (auto _ : s) {
    const rules::Grid& g = draw.drawWith(levels.symbols, levels.wildReelPoints(), false, rng);
    rules::evaluate(g, 1, 15, levels.extraFreeSpins, eval);
    won += eval.lineWin;
    benchmark::DoNotOptimize(won);
  }
  s.counters["spins/s"] =
      benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawAndEvaluate);

/// A million spins in one go, as the check that the rules run alone.
void BM_MillionSpins(benchmark::State& s) {
  for (auto _ : s) {
    platform::Xoshiro256 rng(7);
    rules::OutcomeDraw draw;
    rules::Evaluation eval;
    rules::Credits won = 0;
    for (int i = 0; i < 1000000; ++i) {
      rules::evaluate(draw.drawWith(rules::StripLevels{}, 0, false, rng), 1, 15, 0, eval);
      won += eval.lineWin;
    }
    benchmark::DoNotOptimize(won);
  }
  s.counters["spins/s"] =
      benchmark::Counter(static_cast<double>(s.iterations()) * 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillionSpins)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
