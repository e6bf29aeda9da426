#pragma once
// Lifetime statistics after every spin: wins and losses, the winnings, the streaks, and the best
// wins per credit value, of free-spin runs and of single spins. Bonus totals, stakes, bonuses
// played and free spins won are counted where they happen (the bonus end, the stake, the bonus
// trigger, the line evaluation).
#include "machine/machine_flow.hpp"
#include "state/game_state.hpp"

namespace zestrel::progress {

class Statistics {
 public:
  struct Parts {
    state::Statistics& stats;
    const state::Spin& spin;  ///< The spin's line win.
    const state::FreeSpins& freeSpins;
    const state::Bank& bank;
  };
  Statistics(Parts parts, machine::MachineFlow& flow) : s_(parts), flow_(flow) {}

  /// At the end of every spin (free spins and respins included), after the win is paid: wins or
  /// losses, streaks, best wins, then the progress trophies (checkProgression).
  void checkGameData();

 private:
  Parts s_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::progress
