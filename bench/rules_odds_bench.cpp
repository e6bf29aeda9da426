// The odds a window works out when it opens, with nothing kept yet: the pays table's odds page
// (one machine) and the shop (its next item: the machine now and after buying it, side by side),
// at shop levels through the shop and 1, 9 and 15 lines. Real time is the figure: it is what the
// player waits for when the window opens.
#include <benchmark/benchmark.h>

#include "rules/odds.hpp"

namespace {

using namespace zestrel::rules;

void BM_OddsPage(benchmark::State& state) {
  const ShopLevels levels = levelsThrough(static_cast<int>(state.range(0)) - 1);
  const int lines = static_cast<int>(state.range(1));
  for (auto _ : state) {
    OddsCache cache;
    benchmark::DoNotOptimize(cache.odds(levels, 1, lines));
  }
}

void BM_ShopNextItem(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const ShopLevels levels = levelsThrough(k - 1);
  const int lines = static_cast<int>(state.range(1));
  for (auto _ : state) {
    OddsCache cache;
    benchmark::DoNotOptimize(cache.returnChange(levels, k, 1, lines));
  }
}

void args(benchmark::internal::Benchmark* b, int lastLevel) {
  b->ArgNames({"shop", "lines"});
  for (int shop : {0, 9, 18, lastLevel})
    for (int lines : {1, 9, 15}) b->Args({shop, lines});
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OddsPage)->Apply([](auto* b) { args(b, kShopItems); });
BENCHMARK(BM_ShopNextItem)->Apply([](auto* b) { args(b, kShopItems - 1); });

}  // namespace

BENCHMARK_MAIN();
