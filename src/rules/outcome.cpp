/*
 * Builds the strips an outcome draw reads, and works backwards from wanted cells to the draws that
 * show them. Codes, digits and sizes all come from one set of strips, so a draw by code and a draw
 * by digit pick the same cells.
 */
#include "rules/outcome.hpp"

#include <algorithm>

namespace zestrel::rules {

void OutcomeDraw::build(const StripLevels& levels, bool freeSpins) {
  buildStrips(strips_, levels, freeSpins);
  for (std::size_t k = 0; k < kReels; ++k) {
    sizes_[k] = static_cast<int>(strips_[k].size());
    for (std::size_t i = 0; i < 3; ++i)
      lefts_[k][i] = static_cast<double>(sizes_[k] - static_cast<int>(i));
    digitStrips_[k].resize(strips_[k].size());
    for (std::size_t i = 0; i < strips_[k].size(); ++i)
      digitStrips_[k][i] = readingDigit(static_cast<int>(k), strips_[k][i]);
  }
  levels_ = levels;
  freeSpins_ = freeSpins;
  built_ = true;
}

std::vector<double> drawsShowing(const std::array<std::array<int, kRows>, kReels>& cells,
                                 const StripLevels& levels, bool freeSpins, int wildReel) {
  std::vector<double> out;
  if (wildReel >= 0 && wildReel < kReels)
    out = {0.0, (wildReel + 0.5) / kReels};
  else
    out = {0.999};
  Strips strips = buildStrips(levels, freeSpins);
  for (int k = 0; k < kReels; ++k) {
    if (k == wildReel) continue;
    auto& s = strips[static_cast<std::size_t>(k)];
    for (int code : cells[static_cast<std::size_t>(k)]) {
      const auto at = std::find(s.begin(), s.end(), code);
      if (at == s.end()) return {};
      // The half aims at the middle of the index's interval, clear of rounding: position 3 of 40
      // gives 0.0875, and 0.0875 x 40 = 3.5 floors to 3. The erase then shortens the strip, as
      // drawing without replacement does.
      out.push_back((static_cast<double>(at - s.begin()) + 0.5) / static_cast<double>(s.size()));
      s.erase(at);
    }
  }
  return out;
}

}  // namespace zestrel::rules
