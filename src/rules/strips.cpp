/*
 * Turns the base counts and the extra-symbol levels into the five strips of a spin. The base
 * strips are made once, on the first call of buildStrips; every call copies them over the caller's
 * strips and appends the extras to the copies. The last step fits the result to a free spin or an
 * ordinary one.
 */
#include "rules/strips.hpp"

#include <algorithm>

namespace zestrel::rules {

Strip baseStrip(int reel) {
  Strip s;
  for (int code = 1; code <= kSymbolCodes; ++code)
    s.insert(s.end(),
             static_cast<std::size_t>(
                 kBaseCounts[static_cast<std::size_t>(reel)][static_cast<std::size_t>(code - 1)]),
             code);
  return s;
}

void buildStrips(Strips& s, const StripLevels& levels, bool freeSpins) {
  static const Strips kBase = {baseStrip(0), baseStrip(1), baseStrip(2), baseStrip(3),
                               baseStrip(4)};
  for (std::size_t k = 0; k < kReels; ++k) s[k].assign(kBase[k].begin(), kBase[k].end());
  auto addToFirst = [&s](int n, int code) {
    for (int k = 0; k < n && k < kReels; ++k) s[static_cast<std::size_t>(k)].push_back(code);
  };
  addToFirst(levels.wilds, kWild);
  s[0].push_back(kWild);
  addToFirst(levels.freeSpins, kFreeSpin);
  s[2].push_back(kFreeSpin);
  addToFirst(levels.bonuses, kBonus);
  s[0].push_back(kBonus);
  s[1].push_back(kBonus);
  s[2].push_back(kBonus);
  // Erasing also takes out the bonus codes of the base strip: with all levels 0, reel 1 grows from
  // 55 codes to 57, then ends at 54 here or at 58 in the other branch.
  if (freeSpins) {
    for (auto& strip : s) std::erase(strip, kBonus);
  } else {
    for (auto& strip : s) strip.push_back(kWild);
  }
}

Strips buildStrips(const StripLevels& levels, bool freeSpins) {
  Strips s;
  buildStrips(s, levels, freeSpins);
  return s;
}

}  // namespace zestrel::rules
