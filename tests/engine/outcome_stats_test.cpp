// The drawn outcome matches the strips' chances over many spins (fixed seed, tight bounds), and a
// seed plus an input script always replays the same game.
#include <gtest/gtest.h>

#include <cmath>

#include "game_fixture.hpp"
#include "rules/strips.hpp"

namespace zestrel::testing {
namespace {

/// Within z standard errors of a binomial proportion.
void expectRate(double hits, double n, double p, double z = 5) {
  const double se = std::sqrt(p * (1 - p) / n);
  EXPECT_NEAR(hits / n, p, z * se) << "expected " << p;
}

TEST(Strips, TablesGiveTheDocumentedLengthsAndCounts) {
  struct Case {
    bool freeSpins;
    int levels[3];
    std::array<int, 5> wilds, frees, bonuses, lengths;
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {5, 5, 4, 4, 4}, {2, 2, 5, 3, 3}, {3, 3, 5, 3, 3}, {58, 55, 57, 61, 59}},
      {true, {0, 0, 0}, {4, 4, 3, 3, 3}, {2, 2, 5, 3, 3}, {0, 0, 0, 0, 0}, {54, 51, 51, 57, 55}},
      {false, {3, 2, 3}, {6, 6, 5, 4, 4}, {3, 3, 5, 3, 3}, {4, 4, 6, 3, 3}, {61, 58, 59, 61, 59}},
  };
  for (const auto& c : cases) {
    auto s = rules::buildStrips({c.levels[0], c.levels[1], c.levels[2]}, c.freeSpins);
    for (std::size_t k = 0; k < 5; ++k) {
      auto count = [&](int code) { return std::count(s[k].begin(), s[k].end(), code); };
      EXPECT_EQ(count(10), c.wilds[k]) << k;
      EXPECT_EQ(count(11), c.frees[k]) << k;
      EXPECT_EQ(count(12), c.bonuses[k]) << k;
      EXPECT_EQ(static_cast<int>(s[k].size()), c.lengths[k]) << k;
      for (int code = 1; code <= 9; ++code)
        EXPECT_EQ(count(code), rules::kBaseCounts[k][static_cast<std::size_t>(code - 1)]);
    }
  }
}

TEST_F(GameTest, DrawnSymbolsFollowTheStripsAndTheWildReelRate) {
  const int spins = 200000;
  std::array<std::array<double, 13>, 5> seen{};
  double wildReels = 0;
  std::array<double, 5> wildReelAt{};
  const auto strips = rules::buildStrips({}, false);
  st().bank.bet = 1;
  st().bank.lines = 15;
  for (int i = 0; i < spins; ++i) {
    g().model().setUpPlay().await = state::Await::Press;
    st().bank.cash = Cents(1'000'000);
    st().freeSpins = state::FreeSpins{};  // the normal strips, whatever the spin before won
    g().model().startSpin(state::SpinKind::Paid, hp().random().game());
    if (st().spin.grid.wildReel >= 0) {
      wildReels += 1;
      wildReelAt[static_cast<std::size_t>(st().spin.grid.wildReel)] += 1;
    }
    for (std::size_t k = 0; k < 5; ++k) {
      if (static_cast<int>(k) == st().spin.grid.wildReel) continue;
      const auto& r = st().spin.grid.cells[k];
      // Three draws without replacement never show more copies than the strip holds.
      for (int code = 1; code <= 12; ++code) {
        const auto n = std::count(r.begin(), r.end(), code);
        if (n > std::count(strips[k].begin(), strips[k].end(), code))
          ADD_FAILURE() << "reel " << k << " shows " << n << " of " << code;
      }
      for (int c : r) seen[k][static_cast<std::size_t>(c)] += 1;
    }
  }
  expectRate(wildReels, spins, 5.0 / 200);
  for (double at : wildReelAt) expectRate(at, wildReels, 0.2);
  for (std::size_t k = 0; k < 5; ++k) {
    double draws = 0;
    for (double v : seen[k]) draws += v;
    for (int code = 1; code <= 12; ++code) {
      const double p = static_cast<double>(std::count(strips[k].begin(), strips[k].end(), code)) /
                       static_cast<double>(strips[k].size());
      SCOPED_TRACE("reel " + std::to_string(k + 1) + " code " + std::to_string(code));
      expectRate(seen[k][static_cast<std::size_t>(code)], draws, p);
    }
  }
}

TEST_F(GameTest, RandomBonusComesSevenTimesInTwoHundredPresses) {
  achieveAllTrophies();
  setBetLines(1, 1);
  const int presses = 40000;
  double bonuses = 0;
  for (int i = 0; i < presses; ++i) {
    const auto before = st().stats.bonusesPlayed;
    press("spinBtn");
    if (st().stats.bonusesPlayed > before) bonuses += 1;
    if (reelsTurning()) press("spinBtn");  // STOP
    // Back to the idle machine through whatever the spin led to (bonus, free spins, notices).
    toIdle(200);
    st().bank.cash = 50_dollars;  // keep the purse out of the way
    ASSERT_TRUE(idle()) << "press " << i;
  }
  expectRate(bonuses, presses, 7.0 / 200);
}

/// FNV-1a over what a game did: each spin's outcome and win, and the cash in cents.
std::uint64_t playScript(std::uint64_t seed) {
  platform::headless::HeadlessOptions o;
  o.seed = seed;
  app::HeadlessHost host(o);
  host.startGame();
  std::ostringstream out;
  app::ScriptRunner runner(host, out);
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  // A player who finishes every bonus game: the first closed crate, the wheel, the die.
  auto playBonus = [&] {
    auto& g = host.game();
    for (int k = 0; k < 400; ++k) {
      const auto& s = g.view().screens;
      if (g.view().notices.result->visibleOnStage()) {
        runner.runLine("press bonusNotifier.btn");
        runner.runLine("key Esc");  // the interstitial after a bonus
      } else if (s.chooseTillCollect->visibleOnStage()) {
        for (int n = 1; n <= 15; ++n) {
          const std::string item = (n < 10 ? "item0" : "item") + std::to_string(n);
          if (s.chooseTillCollect->find(item)->hasPressListener("chooseItem")) {
            runner.runLine("press " + item);
            break;
          }
        }
        runner.runLine("wait 700");
      } else if (s.spinWheel->visibleOnStage()) {
        runner.runLine("press spinWheel.wheel");
        runner.runLine("wait 1000");
      } else if (s.gameBoard->visibleOnStage()) {
        runner.runLine("press gameBoard.dice.dice");
        runner.runLine("wait 1000");
      } else if (s.letItRide->visibleOnStage()) {
        runner.runLine(k % 4 == 3 ? "press collectBtn" : "press letItRide.dice.dice");
        runner.runLine("wait 1000");
      } else {
        return;
      }
    }
  };
  runner.runLine("swipe up");
  for (int i = 0; i < 300; ++i) {
    runner.runLine("key Esc");  // an interstitial over the machine (every 100th quiet spin)
    runner.runLine(i % 3 == 0 ? "press spinBtn" : "swipe down");
    for (const auto& reel : host.game().state().spin.grid.cells)
      for (int c : reel) mix(c);
    runner.runLine(i % 2 == 0 ? "wait 7000" : "wait 800");
    runner.runLine("press spinBtn");
    runner.runLine("press bonusNotifier.btn");
    runner.runLine("key Esc");  // the interstitial after a bonus
    runner.runLine("wait 9000");
    runner.runLine("press bonusNotifier.btn");
    runner.runLine("key Esc");
    runner.runLine("wait 9000");
    playBonus();
    mix(host.game().state().spin.win);
    mix(host.game().state().bank.cash.count());
  }
  const auto& stats = host.game().state().stats;
  EXPECT_GT(stats.bonusesPlayed, 5) << "the script plays bonus games";
  mix(stats.bonusesPlayed);
  mix(stats.bestBonusWin);
  return h;
}

TEST(Determinism, ASeedAndAScriptReplayTheSameGame) {
  const std::uint64_t a = playScript(2026);
  EXPECT_EQ(a, playScript(2026));
  EXPECT_NE(a, playScript(2027));
  // Pinned: a change here means the game no longer replays old bug reports the same way. (Last
  // changed on purpose when no crate lay under SPIN any more: the script's taps on SPIN during a
  // crate game had opened crate 15.)
  EXPECT_EQ(a, 5091069404328867894ull) << "hash " << a;
}

}  // namespace
}  // namespace zestrel::testing
