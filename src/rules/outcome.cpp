#include "rules/outcome.hpp"

namespace zestrel::rules {

void OutcomeDraw::prepare(const StripLevels& levels, bool freeSpins) {
  if (built_ && levels.wilds == levels_.wilds && levels.freeSpins == levels_.freeSpins &&
      levels.bonuses == levels_.bonuses && freeSpins == freeSpins_)
    return;
  buildStrips(strips_, levels, freeSpins);
  for (std::size_t k = 0; k < kReels; ++k) {
    sizes_[k] = static_cast<int>(strips_[k].size());
    for (std::size_t i = 0; i < 3; ++i)
      lefts_[k][i] = static_cast<double>(sizes_[k] - static_cast<int>(i));
  }
  levels_ = levels;
  freeSpins_ = freeSpins;
  built_ = true;
}

}  // namespace zestrel::rules
