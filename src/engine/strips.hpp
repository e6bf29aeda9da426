#pragma once
// The base reel strips: for each reel, how many of each symbol code it holds.
#include <array>
#include <vector>

namespace zestrel::engine {

/// kBaseCounts[reel][code - 1]
inline constexpr std::array<std::array<int, 12>, 5> kBaseCounts = {{
    {8, 8, 7, 6, 5, 5, 4, 3, 2, 3, 2, 2},
    {7, 6, 7, 6, 6, 4, 4, 3, 2, 4, 2, 2},
    {7, 6, 5, 6, 5, 5, 4, 3, 2, 3, 4, 4},
    {8, 9, 7, 7, 6, 5, 4, 3, 2, 3, 3, 3},
    {8, 7, 7, 7, 6, 5, 4, 3, 2, 3, 3, 3},
}};

/// A base strip: its codes in ascending order.
std::vector<int> baseStrip(int reel);

/// The five strips of a spin: the base strips plus the extra symbols owned (levels: wilds 0..3,
/// free-spin symbols 0..2, bonus symbols 0..3) and the fixed additions; during free spins every
/// bonus symbol is taken out, otherwise each strip gets one more wild.
std::vector<std::vector<int>> buildStrips(int wildLevel, int freeSpinLevel, int bonusLevel,
                                          bool freeSpins);
/// The same into existing strips, reusing their storage (no allocation once they have grown).
void buildStripsInto(std::vector<std::vector<int>>& strips, int wildLevel, int freeSpinLevel,
                     int bonusLevel, bool freeSpins);

}  // namespace zestrel::engine
