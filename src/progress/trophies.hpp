#pragma once
// The 60 trophies: 36 symbol trophies (a line win of five, four or three of each symbol code,
// awarded by the line evaluation) and 24 progress trophies, each for a statistic reaching the
// threshold of its row in rules::kTrophyRows. A newly achieved trophy sets the spin's trophy
// trigger, which brings up the achievement notice where the game next pauses for it.
#include <cstdint>

#include "state/game_state.hpp"

namespace zestrel::progress {

class Trophies {
 public:
  struct Parts {
    state::Trophies& trophies;
    const state::Statistics& stats;
    state::Spin& spin;  ///< Its trophy trigger.
  };
  explicit Trophies(Parts parts) : s_(parts) {}

  /// Marks every progress trophy whose measure has reached its threshold (and sets the trigger
  /// for each newly achieved one).
  void checkProgression();
  /// Marks symbol trophy (code - 1) x 3 + (5 - n) achieved; true when it was not before.
  bool achieveSymbolTrophy(int index);
  /// What progress trophy row r measures now, in the row's unit (cents for the winnings).
  std::int64_t progress(int row) const;

 private:
  Parts s_;
};

}  // namespace zestrel::progress
