#pragma once
// One spin from its press to its end: the random bonus instead of a spin, the stake, the drawn
// outcome, the reels, the line wins known before any reel stops, the end of the spin with its
// payout and what it leads to (the idle machine, a bonus, free spins, an achievement notice), the
// respin after a losing spin, and the win display. A spin that wins 15 times its total bet or
// more, and leads to no notice of its own (no bonus, no free spins), is celebrated (a new spin ends
// the celebration).
//
// Quick spin changes only the timing: the five stop delays are drawn as always (so every later
// draw is the same), but the reels all stop together after kQuickStopMs and the spin ends
// kQuickEndMs later.
#include <memory>
#include <string>

#include "engine/win_display.hpp"
#include "fx/celebration.hpp"
#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/platform.hpp"
#include "rules/outcome.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class SpinCycle {
 public:
  /// The parts of the game it plays: the bank (stake and payout), the spin, the free spins it
  /// awards and counts down, the lifetime loss and free-spin counts, and the shop levels it reads.
  struct Parts {
    state::Bank& bank;
    state::Spin& spin;
    state::FreeSpins& freeSpins;
    state::Statistics& stats;
    const state::ShopLevels& levels;
    const state::Preferences& prefs;
  };
  static constexpr int kEndAfterLastStopMs = 500;
  static constexpr int kQuickStopMs = 400, kQuickEndMs = 150;
  SpinCycle(platform::Platform& pf, Parts parts, const machine::MachineView& view,
            fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
            fx::Celebration& celebration, machine::MachineFlow& flow);

  /// A press on SPIN (or the down swipe): with a bet and lines set, first the random bonus
  /// chance; otherwise a paid spin.
  void spinReels();
  void activateSpin(machine::SpinKind kind);
  void endSpin();
  /// After a losing spin, when the shop has sold respins: a free respin by chance.
  void triggerRespin();
  /// Draws the outcome of the spin into the spin's grid.
  void buildSymbols();
  /// Evaluates the lines in play and applies what they won, in order.
  void checkLines();
  /// Clears the last spin's win (a new bet or lines).
  void clearWin();
  /// A bonus total joins the spin's win and its paid message.
  void addBonusToWin(rules::Credits total);

  WinDisplay& winDisplay() { return winDisplay_; }
  /// Spins started (past the bet and lines checks) and ended since the game began.
  std::uint64_t spinsStarted() const { return spinsStarted_; }
  std::uint64_t spinsEnded() const { return spinsEnded_; }
  const rules::OutcomeDraw& outcome() const { return outcome_; }

 private:
  std::string winText(const rules::LineWin& w) const;

  platform::Platform& pf_;
  Parts s_;
  const machine::MachineView& view_;
  fx::GlobalFunctions& global_;
  fx::Sounds& sounds_;
  fx::Notices& notices_;
  fx::Celebration& celebration_;
  machine::MachineFlow& flow_;
  WinDisplay winDisplay_;
  rules::OutcomeDraw outcome_;
  std::unique_ptr<platform::Timer> reelTimer_;  ///< end of the spin
  std::uint64_t spinsStarted_ = 0, spinsEnded_ = 0;
  bool respinStarted_ = false;  ///< The spin now ending has started its respin.
};

}  // namespace zestrel::engine
