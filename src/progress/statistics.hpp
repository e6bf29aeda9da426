#pragma once
// Lifetime statistics after every spin, and the trophies they earn: 36 symbol trophies (a run of
// three, four or five of each code, from the line evaluation) and 24 progress trophies measured by
// the statistics.
#include <array>
#include <cstdint>

#include "state/game_state.hpp"

namespace zestrel::progress {

class Statistics {
 public:
  struct Parts {
    state::Statistics& stats;
    state::Trophies& trophies;
    state::Spin& spin;  ///< The spin's win; its trophy trigger is set here.
    const state::FreeSpins& freeSpins;
    const state::Bank& bank;
  };
  explicit Statistics(Parts parts) : s_(parts) {}

  /// After every spin: wins or losses, streaks, best wins, then the progress trophies.
  void checkGameData();
  /// Marks every progress trophy whose measure has reached its threshold.
  void checkProgression();
  /// Marks a symbol trophy (index (code - 1) x 3 + column) achieved; true when it was not before.
  bool achieveSymbolTrophy(int index);
  /// What progress trophy row r measures now, in its unit.
  std::int64_t progress(int row) const;

 private:
  Parts s_;
};

}  // namespace zestrel::progress
