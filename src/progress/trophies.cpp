/*
 * Moves trophies one way, from kNotYet to kDone, in state owned elsewhere and reached through s_.
 */
#include "progress/trophies.hpp"

#include "rules/tables.hpp"

namespace zestrel::progress {

std::int64_t Trophies::progress(int row) const {
  return state::trophyProgress(s_.stats, row);
}

void Trophies::checkProgression() {
  auto& states = s_.trophies.progress;
  for (int r = 0; r < rules::kProgressTrophies; ++r) {
    auto& state = states[static_cast<std::size_t>(r)];
    // Testing the state first keeps an achieved trophy from raising the trigger again on later
    // calls.
    if (state == state::kNotYet &&
        progress(r) >= rules::kTrophyRows[static_cast<std::size_t>(r)].threshold) {
      state = state::kDone;
      s_.spin.trophyTrigger = true;
    }
  }
}

// Leaves the trigger alone; only the result tells the caller.
bool Trophies::achieveSymbolTrophy(int index) {
  if (index < 0 || index >= rules::kSymbolTrophies) return false;
  auto& state = s_.trophies.symbol[static_cast<std::size_t>(index)];
  if (state != state::kNotYet) return false;
  state = state::kDone;
  return true;
}

}  // namespace zestrel::progress
