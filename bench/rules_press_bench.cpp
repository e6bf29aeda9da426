// The simulator's fast mode on one core: whole presses of SPIN played on the model of play itself
// (state::PressPlayer with the fast generator): the random bonus, paid spins and respins, the
// bonus games and the free-spin series, counted as a run counts them. Target: at least 10 million
// paid spins per second per core, and no slower than the press the rules played on their own
// before the model took them over (about 30 million at shop level 0, 20 million at the full shop).
#include <benchmark/benchmark.h>

#include "rules/sim_random.hpp"
#include "state/press_player.hpp"

namespace {

using namespace zestrel;

rules::MachineSetup machine(bool full) {
  return full ? rules::fullShopSetup() : rules::MachineSetup{};
}

/// Argument: 0 nothing bought, 1 every item.
void BM_Press(benchmark::State& s) {
  rules::WyRand game(2026), player(7);
  state::PressPlayer<false> play(machine(s.range(0) != 0));
  state::PressOutcome out;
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
  state::PressPlayer<true> play(machine(false));
  state::PressOutcome out;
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
  state::PressPlayer<false> bonus{rules::MachineSetup{}};
  rules::Credits won = 0;
  for (auto _ : s) {
    won += bonus.playBonusGame(3, game, player).total;
    benchmark::DoNotOptimize(won);
  }
}
BENCHMARK(BM_BonusGame);

}  // namespace

BENCHMARK_MAIN();
