// The game killed with SIGKILL while it plays, again and again. A child process plays the game on
// the file storage (the program's own saves: every step of play reaches the data folder within a
// second) with a player that reacts to the screen, spin after spin, bonus games and free-spin
// series included, leaving the foreground and coming back now and then (which saves at once), and
// is killed at a random moment. After each kill the saved game on disk must
// be one the game can read without a damaged value, its books must balance (the cash is the start
// cash plus everything won less every stake), and no record may hold a stake without its spin: a
// paid spin in flight has taken exactly its stake, and a record with nothing under way holds the
// cash the last game it recorded ended with. The next child starts from that folder, resuming
// whatever was under way.
//
// ZESTREL_PLAY_KILL_ROUNDS sets the number of kills (80 by default), ZESTREL_KILL_SEED the seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "platform/store.hpp"
#include "platform/store_fixture.hpp"
#include "progress/saved_game.hpp"
#include "state/play_codec.hpp"
#include "state/save_codec.hpp"
#include "support/reacting_player.hpp"

namespace zestrel::testing {
namespace {

using platform::testing::envOr;
using platform::testing::sleepMicros;
using platform::testing::TempDir;

constexpr rules::Cents kStartCash(100'000'000);  // a million dollars: never refilled here

/// The child: plays until it is killed (an error of its own ends it with status 3).
[[noreturn]] void playForever(const std::string& dir, std::uint64_t seed) {
  try {
    platform::headless::HeadlessOptions o;
    o.seed = seed;
    o.dataDir = dir;
    o.tweenSteps = false;
    app::HeadlessHost host(o);
    host.startGame();
    ReactingPlayer player(host);
    std::mt19937 now(static_cast<std::uint32_t>(seed));
    for (;;) {
      // Now and then the app leaves the foreground and comes back (it saves and flushes), at any
      // moment of play.
      if (now() % 97 == 0) {
        host.platform().input.focusLost();
        host.advance(static_cast<platform::TimeMs>(now() % 500));
        host.platform().input.focusGained();
      }
      if (player.act()) continue;
      if (player.idle()) {
        player.setBet(1, 15);
        player.press("spinBtn");
        continue;
      }
      host.advance(20);
    }
  } catch (...) {
    ::_exit(3);
  }
}

/// What a killed child left, read as the game reads it.
struct Found {
  state::GameState state;
  state::InPlay play;
  bool inPlay = false;
  std::vector<std::string> damaged;
};

Found readFolder(const std::string& dir) {
  platform::FileStorage storage(dir);
  storage.setReporter([](const std::string&) {});
  Found f;
  const platform::Record main = storage.load(progress::kStoreName);
  f.damaged = state::decode(main, f.state).damaged;
  if (auto it = main.find(state::kInPlayKey); it != main.end()) {
    f.inPlay = true;
    if (!state::decodeInPlay(it->second, f.state, f.play)) f.damaged.push_back(state::kInPlayKey);
  }
  const platform::Record history = storage.load(state::kHistoryStore);
  if (auto it = history.find(state::kHistoryKey); it != history.end())
    if (!state::decodeHistory(it->second, f.state.history)) f.damaged.push_back("games");
  return f;
}

TEST(PlayKills, KilledWhilePlayingNoRecordHoldsAStakeWithoutItsSpin) {
  const long rounds = envOr("ZESTREL_PLAY_KILL_ROUNDS", 80);
  const auto seed = static_cast<std::uint32_t>(envOr("ZESTREL_KILL_SEED", 20260101));
  TempDir tmp;
  const std::string dir = tmp.path().string();
  {
    platform::FileStorage storage(dir);
    platform::Record r;
    r["cash"] = kStartCash.dollars();
    r["savedDate"] = platform::Date{0};  // a run long broken: no reward to collect
    ASSERT_TRUE(storage.save(progress::kStoreName, r));
  }
  std::mt19937 rng(seed);
  int inFlight = 0, atRest = 0, inBonus = 0, inSeries = 0;
  for (long round = 1; round <= rounds; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) playForever(dir, seed + static_cast<std::uint64_t>(round));
    sleepMicros(2000 + static_cast<long>(rng() % 60000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "round " << round << ": the child ended by itself, status " << WEXITSTATUS(status);

    const Found f = readFolder(dir);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(f.damaged.empty()) << "damaged: " << f.damaged.front();
    const auto& s = f.state;
    // The books balance whatever the moment: every stake is in the losses, every pay in the
    // winnings, both in the cash.
    EXPECT_EQ(s.bank.cash, kStartCash + s.stats.totalWon - s.stats.totalLost);
    if (f.inPlay && f.play.await == state::Await::SpinEnd && f.play.kind == state::SpinKind::Paid) {
      // A paid spin in flight: its stake, and nothing else, has left the cash.
      EXPECT_EQ(s.bank.cash, f.play.cashBefore - rules::worth(f.play.stake, s.bank.creditValue));
      EXPECT_TRUE(f.play.pending);
      ++inFlight;
    } else if (!f.inPlay || f.play.idle()) {
      // Nothing under way: the cash is what the last recorded game ended with (or, the record of
      // the last games being written just before the saved game, what it began with).
      if (!s.history.empty()) {
        const auto& last = s.history.at(0);
        EXPECT_TRUE(s.bank.cash == last.cashAfter || s.bank.cash == last.cashBefore)
            << "cash " << s.bank.cash.decimalText() << ", the last game "
            << last.cashBefore.decimalText() << " -> " << last.cashAfter.decimalText();
      }
      ++atRest;
    } else if (f.play.await == state::Await::SpinEnd || f.play.await == state::Await::FreeSpin ||
               f.play.await == state::Await::SeriesStart ||
               f.play.await == state::Await::SeriesCollect) {
      ++inSeries;
    } else {
      ++inBonus;
    }
  }
  std::printf(
      "  %ld kills: %d with a paid spin in flight, %d at rest, %d in a bonus game, %d in "
      "a free-spin series\n",
      rounds, inFlight, atRest, inBonus, inSeries);
  EXPECT_GT(inFlight, 0);
  EXPECT_GT(atRest, 0);
}

}  // namespace
}  // namespace zestrel::testing
