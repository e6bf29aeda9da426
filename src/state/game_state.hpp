#pragma once
// GameState: the whole state of the game as one plain, copyable value of small structs. No display
// elements, timers or services live here; the components of the machine each own the part they
// are given, and the save codec converts the saved parts to and from the stored record.
//
// Units: cash, costs and rewards in cents (rules::Cents); bets, wins and bonus totals in credits
// (rules::Credits); counts as integers; audio positions in ms.
#include <array>
#include <cstdint>

#include "platform/scheduler.hpp"
#include "rules/evaluation.hpp"
#include "rules/money.hpp"
#include "rules/outcome.hpp"
#include "rules/shop.hpp"
#include "rules/tables.hpp"
#include "state/history.hpp"

namespace zestrel::state {

using rules::Cents;
using rules::Credits;

/// Cash, the credit value, and the bet and lines of the machine.
struct Bank {
  Cents cash = rules::kDefaultCash;
  Cents defaultCash = rules::kDefaultCash;  ///< An empty purse is refilled to this.
  Cents creditValue = Cents(1);
  int bet = 0;    ///< Credits per line (betInPlay); 0 until the first BET press of a launch.
  int lines = 0;  ///< Lines in play (linesInPlay).
  int maxBet = rules::kMaxBetBase + rules::kMaxBetBonus;
  int maxLines = rules::kMaxLines;
  /// The stake of a paid spin: bet x lines credits.
  Credits totalBet() const { return static_cast<Credits>(bet) * lines; }
};

/// What the shop (and the daily reward) has unlocked on the machine.
using ShopLevels = rules::ShopLevels;

/// Trophy and shop item states double as their looks: 1 not achieved / not owned, 2 achieved /
/// owned.
inline constexpr std::uint8_t kNotYet = 1, kDone = 2;

struct Shop {
  rules::ShopStates items{};
  ShopLevels levels;
  Shop() {
    items.fill(kNotYet);
    for (int i : rules::kAlwaysOwned) items[static_cast<std::size_t>(i)] = kDone;
  }
};

/// The spin under way (or the last one).
struct Spin {
  rules::Grid grid;
  bool drawn = false;  ///< A spin has been drawn since the launch (the wild reel is set).
  rules::Evaluation result;
  Credits win = 0;  ///< Line pays plus a bonus total.
  bool bonusTrigger = false;
  int bonusMultiplier = 0;     ///< Bonus points of the spin (becomes the bonus game's multiplier).
  bool trophyTrigger = false;  ///< A trophy was newly achieved during the spin.
};

struct FreeSpins {
  int total = 0;         ///< Still to play.
  bool trigger = false;  ///< The spin awarded free spins while none were left to play.
  bool last = false;     ///< The spin under way is the last of its series.
  Credits winHold = 0;   ///< Won by the free spins of the series so far.
  int played = 0;        ///< Free spins of the series started so far.
  bool inPlay() const { return total > 0 || last; }
};

struct Statistics {
  std::int64_t wins = 0, losses = 0;
  Cents totalWon, totalLost;
  std::array<std::int64_t, 2> streak{};  ///< Current winning and losing run.
  std::int64_t winStreak = 0, lossStreak = 0;
  std::int64_t bonusesPlayed = 0;
  std::int64_t freeSpinsWon = 0;
  /// Best win paid at each of the twelve credit values (best1Win .. best2000Win).
  std::array<Cents, 12> bestWin{};
  Credits bestFreeSpinWin = 0, bestBonusWin = 0, bestOverallWin = 0;
};

/// What progress trophy row r measures now, in the row's unit (cents for the winnings); 0 for a
/// row that does not exist.
inline std::int64_t trophyProgress(const Statistics& st, int row) {
  if (row < 0 || row >= rules::kProgressTrophies) return 0;
  switch (rules::kTrophyRows[static_cast<std::size_t>(row)].measure) {
    case rules::Measure::TotalWon:
      return st.totalWon.count();
    case rules::Measure::WinStreak:
      return st.winStreak;
    case rules::Measure::BiggestWin:
      return st.bestOverallWin;
    case rules::Measure::BonusesPlayed:
      return st.bonusesPlayed;
    case rules::Measure::FreeSpinsWon:
      return st.freeSpinsWon;
  }
  return 0;
}

struct Trophies {
  std::array<std::uint8_t, rules::kSymbolTrophies> symbol{};
  std::array<std::uint8_t, rules::kProgressTrophies> progress{};
  Trophies() {
    symbol.fill(kNotYet);
    progress.fill(kNotYet);
  }
  friend bool operator==(const Trophies&, const Trophies&) = default;
};

struct Daily {
  platform::Date savedDate;      ///< The start of the current daily-reward run.
  platform::Date currentDate;    ///< The moment of start-up.
  std::int64_t consecutive = 0;  ///< Rewards counted in the run, 0..5.
};

struct Audio {
  bool music = true;       ///< The audio switch (sound on).
  bool musicState = true;  ///< The player's switch while the app is out of the foreground.
  bool appInactive = false;
  bool music01Active = false, music02Active = false;
  double resumePosition01 = 0, resumePosition02 = 0;  ///< ms
  /// The switch as the player set it (the game silences itself out of the foreground).
  bool playerSwitch() const { return appInactive ? musicState : music; }
};

/// The player's comforts, kept in the settings file rather than the saved game: the music and
/// effects volumes (0 to 100), reduced motion (no shakes, bounces, flurries or explosions: a still
/// highlight instead) and quick spin (the reels stop together, the wins show for less time). None
/// of them changes what a spin draws or pays.
struct Preferences {
  static constexpr int kMaxVolume = 100;
  int musicVolume = kMaxVolume;
  int effectsVolume = kMaxVolume;
  bool reducedMotion = false;
  bool quickSpin = false;
  /// A short buzz on a win, a longer one on a big win (where there is a motor).
  bool vibration = true;
  friend bool operator==(const Preferences&, const Preferences&) = default;
};

struct Ads {
  std::int64_t games = 0;      ///< Games since the last interstitial.
  std::int64_t between = 100;  ///< Games between interstitials.
};

struct GameState {
  Bank bank;
  Spin spin;
  FreeSpins freeSpins;
  Shop shop;
  Statistics stats;
  Trophies trophies;
  Daily daily;
  Audio audio;
  Ads ads;
  Preferences prefs;
  History history;  ///< the last games, newest first
};

}  // namespace zestrel::state
