#pragma once
// The five reels: starting each towards its outcome, the stop sound of each reel, STOP, and the
// swipe that stops turning reels while the machine controls are away.
#include <array>
#include <memory>

#include "engine/reels.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "rules/outcome.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class ReelControl {
 public:
  ReelControl(platform::Platform& pf, const machine::MachineView& view,
              const state::FreeSpins& freeSpins, const state::Preferences& prefs,
              fx::Sounds& sounds, machine::MachineFlow& flow);

  /// Each reel shows three random symbols (before the first spin).
  void shuffleSymbols();
  /// The codes the reels' three cells show now.
  rules::Grid shownGrid() const;
  /// Starts a reel; a wild reel shows as one tall wild from its stop until the next spin starts.
  void spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild, bool freeSpin);
  /// A reel has stopped: its stop sound.
  void pullSingleReel(const std::string& reelName);
  /// Stops every turning reel at once and ends the spin.
  void stopReels();
  /// The stop swipe: a downward swipe stops turning reels, except during free spins.
  void onSwipeToStop(const platform::SwipeEvent& e);
  /// Whether the reels turn (the last reel has not stopped yet).
  bool reelsTurning() const;

  Reels& reel(int k) const { return *reels_[static_cast<std::size_t>(k)]; }

 private:
  const state::FreeSpins& freeSpins_;
  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  platform::ElementPtr wildReel_;  ///< The tall wild.
  int wildAt_ = -1;                ///< the wild reel of the spin under way, or -1
  ReelBounces bounces_;
  std::array<std::unique_ptr<Reels>, 5> reels_;
};

}  // namespace zestrel::engine
