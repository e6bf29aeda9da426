// The simulator's fast mode on one core: whole presses of SPIN played by the rules alone
// (rules::PressPlay with the fast generator): the random bonus, paid spins and respins, the
// bonus games through their prize rules and the free-spin series, counted as a run counts them.
// Target: at least 10 million paid spins per second per core.
#include <benchmark/benchmark.h>

#include "rules/press.hpp"
#include "rules/sim_random.hpp"

namespace {

using namespace zestrel;

rules::MachineSetup machine(bool full) {
  return full ? rules::fullShopSetup() : rules::MachineSetup{};
}

/// Argument: 0 nothing bought, 1 every item.
void BM_Press(benchmark::State& s) {
  rules::WyRand game(2026), player(7);
  rules::PressPlay<rules::WyRand, rules::Timings::Skipped> play(machine(s.range(0) != 0));
  rules::PressOutcome out;
  std::int64_t paid = 0;
  rules::Credits won = 0;
  for (auto _ : s) {
    play.play(game, player, out);
    paid += out.paid;
    won += out.win();
    benchmark::DoNotOptimize(won);
  }
  s.counters["paid spins/s"] =
      benchmark::Counter(static_cast<double>(paid), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Press)->ArgName("every item")->Arg(0)->Arg(1);

/// The game's own generator with every draw the game makes (the cross-check's stream).
void BM_PressGameStream(benchmark::State& s) {
  rules::GameStream game(2026);
  rules::WyRand player(7);
  rules::PressPlay<rules::GameStream, rules::Timings::Drawn> play(machine(false));
  rules::PressOutcome out;
  std::int64_t paid = 0;
  for (auto _ : s) {
    play.play(game, player, out);
    paid += out.paid;
    benchmark::DoNotOptimize(out);
  }
  s.counters["paid spins/s"] =
      benchmark::Counter(static_cast<double>(paid), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PressGameStream);

/// One bonus game through its prize rules, at the multiplier 3 in force, played as a press plays
/// it (the policy's decisions on each ladder kept from game to game).
void BM_BonusGame(benchmark::State& s) {
  rules::WyRand game(5), player(6);
  rules::BonusPlay bonus{rules::PlayerPolicy{}};
  rules::Credits won = 0;
  for (auto _ : s) {
    won += bonus.play(3, game, player, false).total;
    benchmark::DoNotOptimize(won);
  }
}
BENCHMARK(BM_BonusGame);

}  // namespace

BENCHMARK_MAIN();
