// Spin costs on the headless backend: one paid spin's outcome and evaluation, and a whole spin from
// the press to the idle machine on the virtual clock (timers, tweens and notices included).
// Targets: evaluation under 2 us; at least 20,000 whole spins per second on one core.
#include <benchmark/benchmark.h>

#include "app/lib/bonus_player.hpp"
#include "app/lib/host.hpp"
#include "engine/spin_cycle.hpp"

namespace {

using namespace zestrel;

struct Game {
  explicit Game(bool tweenSteps = true) : host(opts(tweenSteps)) {
    host.startGame();
    auto& g = host.game();
    g.model().setUp().trophies.symbol.fill(state::kDone);  // no achievement notices
    g.model().setUp().trophies.progress.fill(state::kDone);
    g.pf.input.swipe(0, -1);  // maximum bet and lines
  }
  static platform::headless::HeadlessOptions opts(bool tweenSteps) {
    platform::headless::HeadlessOptions o;
    o.seed = 99;
    o.tweenSteps = tweenSteps;
    return o;
  }
  app::HeadlessHost host;
};

/// The model's start of a paid spin as the game plays it: the stake, the outcome and the stop
/// times drawn from the game's stream (through its random-source interface), the lines evaluated
/// and what they won applied, the spin's entry of the last games made.
void BM_OutcomeAndEvaluation(benchmark::State& state) {
  Game game;
  auto& g = game.host.game();
  auto& model = g.model();
  auto& rng = game.host.headless().random().game();
  for (auto _ : state) {
    model.setUpPlay().await = state::Await::Press;
    model.setUp().freeSpins.total = 0;
    model.setUp().bank.cash = rules::Cents(1'000'000);
    const auto e = model.startSpin(state::SpinKind::Paid, rng);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_OutcomeAndEvaluation);

/// Argument 1: tween values stepped at 60 Hz, as on a screen; 0: values move only at completions
/// (a simulation nobody watches). Timers, tween completions and notices run in both.
void BM_WholeSpin(benchmark::State& state) {
  Game game(state.range(0) != 0);
  auto& g = game.host.game();
  auto& hp = game.host.headless();
  std::int64_t events = 0;
  for (auto _ : state) {
    const auto before = hp.scheduler().eventsRun();
    const auto& v = g.view();
    hp.stage().press(*v.controls.spinBtn);
    // Until the machine takes input again: a spin ends 5.5 to 6.5 s after the press; bonus games
    // are played by the simple player, and free-spin series wait for their notice's button.
    for (int i = 0; i < 400 && !v.controls.spinBtn->hasPressListener("spinReels"); ++i) {
      if (v.notices.result->visible)
        hp.stage().press(*v.notices.result->find("btn"));
      else if (!app::playBonusMove(g))
        hp.advance(i == 0 ? 6500 : 1000);
    }
    g.model().setUp().bank.cash = rules::Cents(100000);
    events += static_cast<std::int64_t>(hp.scheduler().eventsRun() - before);
  }
  state.counters["spins/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["events/spin"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeSpin)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
