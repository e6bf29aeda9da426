#include "rules/outcome.hpp"

namespace zestrel::rules {

const Grid& OutcomeDraw::draw(const StripLevels& levels, int wildReelPoints, bool freeSpins,
                              platform::RandomSource& rng) {
  buildStrips(strips_, levels, freeSpins);
  grid_.wildReel = wildReelHit(rng.next(), wildReelPoints) ? static_cast<int>(rng.next() * 5) : -1;
  for (int k = 0; k < kReels; ++k) {
    auto& strip = strips_[static_cast<std::size_t>(k)];
    auto& cells = grid_.cells[static_cast<std::size_t>(k)];
    for (std::size_t row = 0; row < kRows; ++row) {
      if (k == grid_.wildReel) {
        cells[row] = kWild;
        continue;
      }
      auto j = static_cast<std::size_t>(rng.next() * static_cast<double>(strip.size()));
      if (j >= strip.size()) j = strip.size() - 1;
      cells[row] = strip[j];
      strip.erase(strip.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
  return grid_;
}

}  // namespace zestrel::rules
