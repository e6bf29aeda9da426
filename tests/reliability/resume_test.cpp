// The game ended at any moment comes back where it was. One scripted session passes every
// feature of the machine (the daily reward, a shop purchase, a losing spin, line wins with a
// wild, a trophy, a wild reel, a respin, a free-spin series, a reel bonus and a random bonus
// for each of the four games); it is played once straight through, and then once for each step
// of the model, the app ended (as a phone ends it: stored and closed) right after that step and
// started again from storage. A player that only reacts to what the screen shows plays on with
// the same inputs; every run must end with the same cash, statistics, trophies, shop, daily run
// and last games as the straight one.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

#include "app/lib/host.hpp"
#include "bonus/dispatch.hpp"
#include "engine/game_fixture.hpp"
#include "progress/saved_game.hpp"
#include "rules/outcome.hpp"
#include "screens/window_host.hpp"
#include "state/play_codec.hpp"
#include "support/reacting_player.hpp"

namespace zestrel::testing {
namespace {

using Draws = std::vector<double>;

double pick(int i, int n) {
  return (i + 0.5) / n;
}

/// What the game has that must come out the same.
struct Ending {
  rules::Cents cash;
  state::Statistics stats;
  state::Trophies trophies;
  rules::ShopStates items{};
  state::ShopLevels levels;
  std::int64_t consecutive = 0;
  state::History history;
  std::uint64_t steps = 0;  ///< the model's steps of the straight run
  /// The last games alike: a random bonus's grid is what the reels showed, which after a start
  /// is a new picture (the reels' first look), so it is left out.
  static bool sameGames(const state::History& x, const state::History& y) {
    if (x.size() != y.size()) return false;
    for (int i = 0; i < x.size(); ++i) {
      state::PlayedGame a = x.at(i), b = y.at(i);
      if (a.stake == 0 && !a.freeSpin && !a.respin) a.grid = b.grid = {};
      if (!(a == b)) return false;
    }
    return true;
  }
  bool operator==(const Ending& o) const {
    const auto& a = stats;
    const auto& b = o.stats;
    return cash == o.cash && trophies == o.trophies && items == o.items && levels == o.levels &&
           consecutive == o.consecutive && sameGames(history, o.history) && a.wins == b.wins &&
           a.losses == b.losses && a.totalWon == b.totalWon && a.totalLost == b.totalLost &&
           a.streak == b.streak && a.winStreak == b.winStreak && a.lossStreak == b.lossStreak &&
           a.bonusesPlayed == b.bonusesPlayed && a.freeSpinsWon == b.freeSpinsWon &&
           a.bestWin == b.bestWin && a.bestFreeSpinWin == b.bestFreeSpinWin &&
           a.bestBonusWin == b.bestBonusWin && a.bestOverallWin == b.bestOverallWin;
  }
  /// What differs from another ending, in words.
  std::string differences(const Ending& o) const {
    std::string d;
    auto note = [&](bool same, const char* what) {
      if (!same) d += std::string(" ") + what;
    };
    note(cash == o.cash, "cash");
    note(trophies == o.trophies, "trophies");
    note(items == o.items, "shop items");
    note(levels == o.levels, "shop levels");
    note(consecutive == o.consecutive, "daily run");
    note(history.size() == o.history.size(), "history length");
    for (int i = 0; i < std::min(history.size(), o.history.size()); ++i) {
      const auto& a = history.at(i);
      const auto& b = o.history.at(i);
      if (!sameGames(history, o.history) && !(a == b))
        d += " history[" + std::to_string(i) + "] (seq " + std::to_string(a.seq) + "/" +
             std::to_string(b.seq) + ", win " + std::to_string(a.win) + "/" +
             std::to_string(b.win) + ", cash after " + a.cashAfter.decimalText() + "/" +
             b.cashAfter.decimalText() + ")";
    }
    note(stats.streak == o.stats.streak, "streak");
    note(stats.bestWin == o.stats.bestWin, "best wins");
    note(stats.bestOverallWin == o.stats.bestOverallWin, "best win");
    note(stats.bestBonusWin == o.stats.bestBonusWin, "best bonus win");
    note(stats.bestFreeSpinWin == o.stats.bestFreeSpinWin, "best series win");
    return d;
  }
  std::string describe() const {
    std::ostringstream o;
    o << "cash " << cash.decimalText() << ", wins " << stats.wins << ", losses " << stats.losses
      << ", won " << stats.totalWon.decimalText() << ", lost " << stats.totalLost.decimalText()
      << ", bonuses " << stats.bonusesPlayed << ", free spins won " << stats.freeSpinsWon
      << ", last games " << history.size() << ", day " << consecutive;
    return o.str();
  }
};

/// The grids the session spins (per reel: top, middle, bottom).
using Grid = std::array<std::array<int, 3>, 5>;
constexpr Grid kLosing = {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}};
/// Line 1 (the middle row): four 8s with a wild, a symbol trophy.
constexpr Grid kWildWin = {{{1, 8, 3}, {4, 10, 6}, {1, 8, 3}, {4, 8, 6}, {2, 3, 1}}};
/// Three free-spin symbols on line 1.
constexpr Grid kFreeSpins = {{{1, 11, 3}, {4, 5, 6}, {2, 11, 1}, {4, 7, 6}, {2, 11, 1}}};
/// Three bonus symbols on line 1.
constexpr Grid kBonusLine = {{{1, 12, 3}, {4, 12, 6}, {2, 12, 1}, {4, 7, 6}, {2, 3, 1}}};

class Session {
 public:
  /// restartAfter: the step of the model after which the app ends and starts again (0: never).
  explicit Session(std::uint64_t restartAfter) : restartAfter_(restartAfter) {
    platform::headless::HeadlessOptions o;
    o.seed = 77;
    o.tweenSteps = false;
    host_ = std::make_unique<app::HeadlessHost>(o);
    // A player of some standing: cash for the shop, items 0..9 owned (10, the respins, is next),
    // and a daily run started a day ago (day one's reward waits).
    auto* memory = host_->headless().memoryStorage();
    platform::Record r;
    r["cash"] = 100000.0;  // dollars: the respins cost $75,000
    auto items = platform::Array::make();
    for (int i = 0; i < rules::kShopItems; ++i) items->push(i < 10 ? 2.0 : 1.0);
    r["shopItems"] = items;
    const auto now = host_->headless().scheduler().date();
    r["savedDate"] = platform::Date{now.ms - 25 * 3'600'000};
    memory->setStored(progress::kStoreName, platform::recordToJson(r));
    host_->startGame();
    player_ = std::make_unique<ReactingPlayer>(*host_);
  }

  Ending play() {
    std::vector<std::function<void()>> intents = {
        [this] { buyNextItem(); },
        [this] { spin(kLosing); },
        [this] { spin(kWildWin); },
        [this] { spin(kLosing, 2); },                // a wild reel on reel 3
        [this] { spin(kLosing, -1, true); },         // a respin follows
        [this] { spin(kFreeSpins); },                // the series plays on the seeded stream
        [this] { spin(kBonusLine, -1, false, 1); },  // the wheel
        [this] { randomBonus(0); },
        [this] { randomBonus(2); },
        [this] { randomBonus(3); },
        [this] { spin(kLosing); },
    };
    std::size_t next = 0;
    for (int i = 0; i < 200000; ++i) {
      maybeRestart();
      const auto& p = g().model().inPlay();
      if (p.await == state::Await::SpinEnd) {
        sawRespin_ = sawRespin_ || p.kind == state::SpinKind::Respin;
        sawWildReel_ = sawWildReel_ || g().state().spin.grid.wildReel >= 0;
      }
      if (act()) continue;
      if (idle()) {
        if (next == intents.size()) break;
        intents[next++]();
        continue;
      }
      host_->advance(20);
    }
    EXPECT_EQ(next, intents.size()) << "the session did not come to its end";
    EXPECT_TRUE(idle());
    const auto& s = host_->game().state();
    Ending e;
    e.cash = s.bank.cash;
    e.stats = s.stats;
    e.trophies = s.trophies;
    e.items = s.shop.items;
    e.levels = s.shop.levels;
    e.consecutive = s.daily.consecutive;
    e.history = s.history;
    e.steps = steps_ + host_->game().model().steps();
    return e;
  }
  bool restarted() const { return restarted_; }
  bool sawRespin() const { return sawRespin_; }
  bool sawWildReel() const { return sawWildReel_; }

 private:
  game::SlotGame& g() { return host_->game(); }
  platform::headless::HeadlessPlatform& hp() { return host_->headless(); }
  platform::Element& el(const std::string& path) {
    auto* e = app::ScriptRunner::resolve(hp().stage().root(), path);
    if (e == nullptr) throw std::runtime_error("no element " + path);
    return *e;
  }
  void press(const std::string& path) { hp().stage().press(el(path)); }
  void push(const Draws& d) {
    for (double u : d) hp().random().game().push(u);
  }
  bool idle() { return player_->idle(); }
  void maybeRestart() {
    if (restarted_ || restartAfter_ == 0 || g().model().steps() < restartAfter_) return;
    // The app ends as a phone ends it: told it goes, stored, and gone; then it starts again.
    steps_ = g().model().steps();
    host_->close();
    host_->startGame();
    restarted_ = true;
  }
  bool act() { return player_->act(); }

  void buyNextItem() {
    // MENU, SHOP, to the page of item 11 (the third), its card, and back to the machine.
    press("menuBtn");
    for (int i = 1; i <= 8; ++i) {
      const std::string b = "menu.btn0" + std::to_string(i);
      auto* e = app::ScriptRunner::resolve(hp().stage().root(), b);
      auto* t = e != nullptr ? e->find("textBox") : nullptr;
      if (t != nullptr && t->text() == "SHOP") {
        press(b);
        break;
      }
    }
    press("shop.nextBtn");
    press("shop.nextBtn");
    press("shop.btn03");
    press("shop.closeBtn");
  }
  /// The bet and lines the session plays (a new launch starts without them: the player sets
  /// them again, as the machine asks).
  void setBet() { player_->setBet(2, 3); }
  /// A paid spin showing the grid (wildReel: that reel wild), with a respin drawn after it when
  /// asked, and then the game of a bonus it leads to.
  void spin(const Grid& grid, int wildReel = -1, bool respin = false, int bonusGame = -1) {
    setBet();
    const auto& levels = g().state().shop.levels;
    Draws d{0.999};  // no random bonus
    const auto shows = rules::drawsShowing(grid, levels.symbols, false, wildReel);
    ASSERT_FALSE(shows.empty());
    d.insert(d.end(), shows.begin(), shows.end());
    d.insert(d.end(), {0.1, 0.2, 0.3, 0.4, 0.5});  // stop times
    if (respin) d.push_back(0.0);                  // the respin's chance
    if (bonusGame >= 0) d.push_back(pick(bonusGame, 4));
    push(d);
    press("spinBtn");
  }
  /// A random bonus in place of a spin: the game drawn, the rest from the seeded stream.
  void randomBonus(int game) {
    setBet();
    push({0.0, pick(game, 4)});
    press("spinBtn");
  }

  std::unique_ptr<app::HeadlessHost> host_;
  std::unique_ptr<ReactingPlayer> player_;
  std::uint64_t restartAfter_;
  std::uint64_t steps_ = 0;  ///< the steps of the game that ended
  bool restarted_ = false;
  bool sawRespin_ = false, sawWildReel_ = false;
};

TEST(Resume, EndedAfterEveryStepTheGamePlaysOnToTheSameEnd) {
  Session once(0);
  const Ending straight = once.play();
  // The session reached everything it is for: a reel bonus and three random ones, a series, a
  // respin, a wild reel, a purchase, the daily reward and a trophy.
  EXPECT_EQ(straight.stats.bonusesPlayed, 4);
  EXPECT_TRUE(once.sawRespin());
  EXPECT_TRUE(once.sawWildReel());
  EXPECT_GT(straight.stats.freeSpinsWon, 0);
  EXPECT_EQ(straight.items[10], rules::kOwned);
  EXPECT_EQ(straight.consecutive, 1);
  EXPECT_EQ(straight.history.size(), state::kHistoryLength);
  int trophies = 0;
  for (auto t : straight.trophies.symbol) trophies += t == state::kDone;
  EXPECT_GT(trophies, 0);
  for (std::uint64_t k = 1; k < straight.steps; ++k) {
    Session s(k);
    const Ending resumed = s.play();
    ASSERT_TRUE(s.restarted()) << "step " << k;
    ASSERT_EQ(resumed, straight) << "ended after step " << k << " of " << straight.steps
                                 << "\n  straight: " << straight.describe()
                                 << "\n  resumed:  " << resumed.describe()
                                 << "\n  differs in:" << resumed.differences(straight);
  }
}

}  // namespace
}  // namespace zestrel::testing
