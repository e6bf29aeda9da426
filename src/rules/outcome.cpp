#include "rules/outcome.hpp"

namespace zestrel::rules {

void OutcomeDraw::prepare(const StripLevels& levels, bool freeSpins) {
  if (built_ && levels.wilds == levels_.wilds && levels.freeSpins == levels_.freeSpins &&
      levels.bonuses == levels_.bonuses && freeSpins == freeSpins_)
    return;
  buildStrips(strips_, levels, freeSpins);
  levels_ = levels;
  freeSpins_ = freeSpins;
  built_ = true;
}

}  // namespace zestrel::rules
