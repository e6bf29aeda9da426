#pragma once
// A game on the headless backend, with helpers that force outcomes through the scripted game
// stream and drive the machine by presses, swipes and the virtual clock.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "app/lib/bonus_player.hpp"
#include "app/lib/host.hpp"
#include "app/lib/script_runner.hpp"
#include "engine/reel_control.hpp"
#include "engine/spin_cycle.hpp"
#include "progress/saved_game.hpp"
#include "rules/outcome.hpp"
#include "state/play_codec.hpp"
#include "support/fake_ads.hpp"

namespace zestrel::testing {

using Grid = std::array<std::array<int, 3>, 5>;  ///< per reel: top, middle, bottom
using rules::Cents;
using namespace rules::literals;

class GameTest : public ::testing::Test {
 public:
  static platform::headless::HeadlessOptions withSeed(std::uint64_t seed) {
    platform::headless::HeadlessOptions o;
    o.seed = seed;
    return o;
  }

 protected:
  explicit GameTest(std::uint64_t seed = 11) : GameTest(withSeed(seed)) {}
  explicit GameTest(platform::headless::HeadlessOptions o) {
    o.ads = &ads;
    host = std::make_unique<app::HeadlessHost>(o);
    host->startGame();
  }

  game::SlotGame& g() { return host->game(); }
  state::GameState& st() { return g().model().setUp(); }
  const machine::MachineView& v() { return g().view(); }
  bool reelsTurning() { return g().reels().reelsTurning(); }
  /// The machine takes input (its controls are attached).
  bool idle() { return v().controls.spinBtn->hasPressListener("spinReels"); }
  platform::headless::HeadlessPlatform& hp() { return host->headless(); }
  platform::Element& el(const std::string& path) {
    auto* e = app::ScriptRunner::resolve(hp().stage().root(), path);
    EXPECT_NE(e, nullptr) << path;
    return *e;
  }
  std::string text(const std::string& path) {
    auto& e = el(path);
    if (e.hasText()) return e.text();
    auto* t = e.find("textBox");
    return t ? t->text() : "";
  }
  void press(const std::string& path) { hp().stage().press(el(path)); }
  void wait(platform::TimeMs ms) { hp().advance(ms); }
  void swipe(int dx, int dy) { hp().input().swipe(dx, dy); }
  void push(std::initializer_list<double> us) {
    for (double u : us) hp().random().game().push(u);
  }
  /// Sets bet and lines by presses.
  void setBetLines(int bet, int lines) {
    for (int i = 0; i < bet; ++i) press("betBtn");
    for (int i = 0; i < lines; ++i) press("linesBtn");
  }
  /// Queues the draws of the outcome and the five stop delays so that the spin shows the grid.
  /// wildReel: -1 or 0..4 (that reel's cells must then be 10). freeSpins: the strips in use.
  void forceOutcome(const Grid& grid, int wildReel = -1, bool freeSpins = false,
                    std::array<double, 5> delays = {0, 0, 0, 0, 0}) {
    const auto draws = rules::drawsShowing(grid, st().shop.levels.symbols, freeSpins, wildReel);
    ASSERT_FALSE(draws.empty()) << "a reel has no more of a code the grid shows";
    for (double u : draws) push({u});
    for (double d : delays) push({d});
  }
  /// A paid press on SPIN that is not a random bonus, with the given outcome.
  void spinWith(const Grid& grid, int wildReel = -1) {
    push({0.999});  // no random bonus
    forceOutcome(grid, wildReel);
    press("spinBtn");
  }
  /// Runs the clock to the end of a spin started now (delays 0: reel 5 at 5000 ms, end at 5500).
  void toSpinEnd() { wait(5500); }
  /// A restart from the store with whatever was under way when the game closed forgotten, and
  /// the bonus multiplier it left in force: the idle machine of the record as it stood (for
  /// cases that each begin at rest).
  void restartIdle() {
    host->close();
    auto* memory = hp().memoryStorage();
    if (memory != nullptr) {
      if (auto r = platform::recordFromJson(memory->stored(progress::kStoreName))) {
        r->erase(state::kInPlayKey);
        memory->setStored(progress::kStoreName, platform::recordToJson(*r));
      }
      if (auto r = platform::recordFromJson(memory->stored(state::kHistoryStore))) {
        r->erase(state::kInForceKey);  // no bonus multiplier left in force either
        memory->setStored(state::kHistoryStore, platform::recordToJson(*r));
      }
    }
    host->startGame();
  }
  /// Marks every trophy achieved, so that wins do not bring up the achievement notice.
  void achieveAllTrophies() {
    st().trophies.symbol.fill(state::kDone);
    st().trophies.progress.fill(state::kDone);
  }
  /// The draw that makes showBonus pick game i: 0 choose-till-collect, 1 wheel spin, 2
  /// let-it-ride, 3 game board.
  void pushGame(int i) { push({(i + 0.5) / 4}); }
  /// Back to the idle machine through whatever the spin led to: bonus games played by the simple
  /// player, notices dismissed, the clock run on. At most `limit` steps.
  void toIdle(int limit = 400) {
    for (int k = 0; k < limit && !idle(); ++k) {
      if (v().notices.result->visibleOnStage())
        press("bonusNotifier.btn");
      else if (!app::playBonusMove(g()))
        wait(1000);
    }
  }
  std::vector<std::string> soundNames() {
    std::vector<std::string> names;
    for (const auto& r : hp().sound().takeLog())
      if (!r.stop) names.push_back(r.name);
    return names;
  }

  FakeAds ads;  // declared first: it outlives the game
  std::unique_ptr<app::HeadlessHost> host;
};

/// A grid of ordinary symbols that pays nothing on any line in either direction.
inline Grid losingGrid() {
  return {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}};
}

}  // namespace zestrel::testing
