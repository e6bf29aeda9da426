// Whole bonus games on the headless backend, each played from its start to its end callback by a
// scripted player (the crates in order, the wheel, the die by taps, never COLLECT): the model's
// deal and moves, the layout on the screen, every draw, timer, tween and text, on the virtual clock
// with tween values moving only at completions (nobody watches). Target: over 50,000 games per
// second on one core for each kind.
#include <benchmark/benchmark.h>

#include "app/lib/host.hpp"
#include "bonus/dispatch.hpp"

namespace {

using namespace zestrel;

/// Arguments: the game (0 choose-till-collect, 1 wheel spin, 2 let-it-ride, 3 game board) and
/// the audio switch (0 off, 1 on: every sound recorded with its end on the clock).
void BM_BonusGame(benchmark::State& state) {
  platform::headless::HeadlessOptions o;
  o.seed = 42;
  o.tweenSteps = false;
  app::HeadlessHost host(o);
  host.startGame();
  auto& g = host.game();
  auto& hp = host.headless();
  auto& scheduler = hp.scheduler();
  g.model().audio().music = state.range(1) != 0;
  const auto kind = static_cast<rules::BonusKind>(state.range(0));
  // The player knows where to tap: the crates in order, the wheel, the die's window. It taps as
  // soon as the target listens and otherwise lets the clock run to the next event.
  const auto& screens = g.view().screens;
  std::vector<platform::Element*> targets;
  std::string key;
  switch (kind) {
    case rules::BonusKind::ChooseTillCollect:
      for (const auto& c : screens.chooseTillCollect->children())
        if (c->name.rfind("item", 0) == 0) targets.push_back(c.get());
      key = "chooseItem";
      break;
    case rules::BonusKind::WheelSpin:
      targets.push_back(screens.spinWheel->child("wheel"));
      key = "spinWheel";
      break;
    case rules::BonusKind::LetItRide:
      targets.push_back(screens.letItRide->child("dice")->child("dice"));
      key = "rollDice";
      break;
    case rules::BonusKind::GameBoard:
      targets.push_back(screens.gameBoard->child("dice")->child("dice"));
      key = "rollDice";
      break;
  }
  bool ended = false;
  std::int64_t events = 0, totals = 0, n = 0;
  for (auto _ : state) {
    const auto before = scheduler.eventsRun();
    ended = false;
    // A game at the fixed start (no multiplier in force), dealt by the model, on its screen.
    g.model().setUp().spin.bonusMultiplier = 0;
    g.model().setUpPlay().await = state::Await::BonusStart;
    g.model().dealBonus(kind, hp.random().game());
    g.bonus().openGame([&ended] { ended = true; });
    std::size_t next = 0;  // the next crate to open
    while (!ended) {
      platform::Element* t = targets[targets.size() == 1 ? 0 : next];
      if (t->hasPressListener(key)) {
        hp.stage().press(*t);
        if (targets.size() > 1) ++next;
        continue;
      }
      const platform::TimeMs due = scheduler.nextDue();
      if (due < 0) break;
      scheduler.runUntil(due);
    }
    totals += g.bonus().bonusGame()->winTotal();
    events += static_cast<std::int64_t>(scheduler.eventsRun() - before);
    if ((++n & 255) == 0) hp.sound().takeLog();
  }
  state.counters["games/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["events/game"] = static_cast<double>(events) / static_cast<double>(n);
  state.counters["mean total"] = static_cast<double>(totals) / static_cast<double>(n);
}
BENCHMARK(BM_BonusGame)->ArgNames({"game", "sound"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
