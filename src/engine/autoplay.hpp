#pragma once
// Autoplay: AUTO (or the A key) opens a panel over the reels with the number of spins (10, 25, 50
// or 100) and the rules that stop it early: a feature (any bonus game or free-spin series), a
// single win of at least 10, 25 or 50 times the total bet, and the cash falling below a chosen
// amount. START runs it: each spin is the one a SPIN press would start, and only when the player
// could press SPIN (the machine takes its input, no window, notice or ad covers it, no big-win
// celebration plays); the spins left show under the spin button's label, STOP.
//
// It stops by itself after its spins, on a rule, before any bonus game (bonus games never play
// themselves, whatever the rules), when the cash is short of the stake, when a window or an ad
// opens and when the app loses its focus; any press on the machine and any swipe stop it too.
// With the feature rule off, free-spin series play on: autoplay presses their START and COLLECT.
//
// None of this draws or pays anything: the spins it starts are the spins the presses would start.
#include <array>
#include <functional>
#include <memory>

#include "engine/spin_cycle.hpp"
#include "fx/celebration.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/platform.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class Autoplay {
 public:
  static constexpr std::array<int, 4> kSpinCounts = {10, 25, 50, 100};
  /// 0: no stop on a win.
  static constexpr std::array<int, 4> kWinTimes = {0, 10, 25, 50};
  /// The cash amounts to stop below, in dollars; 0: no stop on the cash.
  static constexpr std::array<std::int64_t, 14> kCashBelowDollars = {
      0, 1, 5, 10, 25, 50, 100, 250, 500, 1000, 2500, 10000, 100000, 1000000};
  /// Pauses on the idle machine before the next spin: after a losing spin and after a win, with
  /// and without quick spin. And the wait before it presses a free-spin notice's button.
  static constexpr platform::TimeMs kLossPauseMs = 500, kWinPauseMs = 1500;
  static constexpr platform::TimeMs kQuickLossPauseMs = 200, kQuickWinPauseMs = 700;
  static constexpr platform::TimeMs kNoticePressMs = 1500, kRetryMs = 100;

  struct Rules {
    int spins = 25;
    bool stopOnFeature = true;
    int winTimes = 0;
    std::size_t cashBelow = 0;  ///< Index into kCashBelowDollars.
    rules::Cents cashLimit() const { return rules::Cents(kCashBelowDollars[cashBelow] * 100); }
  };
  enum class Stop {
    None,
    Done,       ///< its spins have all been played
    Press,      ///< a press on the machine or a swipe
    Window,     ///< a window or an ad opened
    Focus,      ///< the app lost its focus
    CashShort,  ///< the cash is short of the stake
    CashBelow,  ///< the cash fell below the chosen amount
    Win,        ///< a win of the chosen size
    Bonus,      ///< a bonus game comes
    FreeSpins,  ///< a free-spin series comes (the feature rule)
    NoBet,      ///< START without a bet or lines
  };

  struct Parts {
    const state::Bank& bank;
    const state::Spin& spin;
    const state::FreeSpins& freeSpins;
    const state::Preferences& prefs;
  };
  /// mayPress: whether nothing outside the machine covers it now (a window, an ad).
  Autoplay(platform::Platform& pf, Parts parts, const machine::MachineView& view, SpinCycle& spins,
           fx::Sounds& sounds, fx::Celebration& celebration, std::function<bool()> mayPress);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  /// A press on AUTO: the panel when autoplay does not run (closing it when open), else the stop.
  void pressAuto();
  void openPanel();
  void closePanel();
  bool panelOpen() const;
  /// START: closes the panel and runs autoplay with the rules chosen.
  void start();
  void stop(Stop why);

  bool running() const { return running_; }
  int spinsLeft() const { return left_; }
  Stop lastStop() const { return lastStop_; }
  Rules& rules() { return rules_; }
  const Rules& rules() const { return rules_; }

  // --- what the machine tells it ---
  /// The machine takes its input again.
  void machineIdle();
  /// A spin ends with this win (credits).
  void spinEnding(rules::Credits win);
  /// A bonus game is coming.
  void bonusAhead();
  /// A free-spin series is announced (its START waits), or its summary shows (COLLECT waits).
  void freeSpinsAhead();
  void freeSpinsOver();
  /// Any press on the machine, any swipe.
  void playerActed();

 private:
  void step();
  void schedule(platform::TimeMs ms, void (Autoplay::*what)());
  void pressNotice();
  void wirePanel();
  void unwirePanel();
  void showChoices();
  void showSpinsLeft();

  platform::Platform& pf_;
  Parts s_;
  const machine::MachineView& view_;
  SpinCycle& spins_;
  fx::Sounds& sounds_;
  fx::Celebration& celebration_;
  std::function<bool()> mayPress_;
  Rules rules_;
  bool running_ = false;
  int left_ = 0;
  Stop lastStop_ = Stop::None;
  platform::EventId pending_ = 0;
};

}  // namespace zestrel::engine
