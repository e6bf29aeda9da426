#pragma once
// One spin from its press to its end, as the player sees and hears it: the model draws, stakes,
// evaluates and pays (machine::Play); this turns the reels towards the drawn outcome, keeps the
// spin's time, shows the win display and hands on to what the spin leads to (the idle machine, a
// bonus, free spins, an achievement notice, a respin). A spin that wins 15 times its total bet or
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
#include "machine/play.hpp"
#include "platform/platform.hpp"
#include "rules/outcome.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class SpinCycle {
 public:
  static constexpr int kEndAfterLastStopMs = 500;
  static constexpr int kQuickStopMs = 400, kQuickEndMs = 150;
  SpinCycle(platform::Platform& pf, machine::Play& play, const machine::MachineView& view,
            fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
            fx::Celebration& celebration, machine::MachineFlow& flow);
  ~SpinCycle();
  SpinCycle(const SpinCycle&) = delete;
  SpinCycle& operator=(const SpinCycle&) = delete;

  /// A press on SPIN (or the down swipe): the random bonus, or a paid spin.
  void spinReels();
  /// Shows a spin the model has started (or refused without a bet or lines): the reels turn
  /// towards its outcome, and its end comes after the last reel's stop.
  void showSpinStart(machine::SpinKind kind, const state::Events& e);
  /// The spin in flight ends: its time, or STOP.
  void endSpin();
  /// After a start from storage: the spin that was in flight turns again to its outcome.
  void resumeSpin();
  /// Clears the last spin's win (a new bet or lines).
  void clearWin();
  /// A bonus total has joined the spin's win: its paid message.
  void addBonusToWin(rules::Credits total);

  WinDisplay& winDisplay() { return winDisplay_; }
  /// Spins started (past the bet and lines checks) and ended since the game began.
  std::uint64_t spinsStarted() const { return spinsStarted_; }
  std::uint64_t spinsEnded() const { return spinsEnded_; }

 private:
  /// The reels towards the spin's outcome, its end timer, and its win messages.
  void turnReels(machine::SpinKind kind);

  platform::Platform& pf_;
  machine::Play& play_;
  const machine::MachineView& view_;
  fx::GlobalFunctions& global_;
  fx::Sounds& sounds_;
  fx::Notices& notices_;
  fx::Celebration& celebration_;
  machine::MachineFlow& flow_;
  WinDisplay winDisplay_;
  static void endCall(void* cycle, std::uint64_t);
  platform::EventId endEvent_ = 0;         ///< end of the spin, while it turns
  platform::ListenerId stopListener_ = 0;  ///< STOP on the spin button while reels turn
  std::uint64_t spinsStarted_ = 0, spinsEnded_ = 0;
};

}  // namespace zestrel::engine
