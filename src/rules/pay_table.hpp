#pragma once
// The pay table and the fifteen paylines.
#include <array>

namespace zestrel::rules {

/// kPayTable[code - 1][column]: the pay per credit bet of a run (codes 1..10), the free spins of
/// free-spin symbols (code 11, before the extra free spins of the shop and the one more every
/// award gets), nothing for the bonus symbol (code 12). Column 0: five of a kind, 1: four, 2:
/// three, 3: two (only the 9 and the wild pay for two).
inline constexpr std::array<std::array<int, 4>, 12> kPayTable = {{
    {10, 4, 1, 0},
    {15, 6, 2, 0},
    {20, 8, 3, 0},
    {25, 12, 5, 0},
    {30, 15, 6, 0},
    {40, 18, 8, 0},
    {50, 22, 10, 0},
    {60, 25, 12, 0},
    {75, 30, 15, 2},
    {100, 40, 20, 3},
    {10, 7, 4, 0},
    {0, 0, 0, 0},
}};

constexpr int payTableEntry(int code, int column) {
  return kPayTable[static_cast<std::size_t>(code - 1)][static_cast<std::size_t>(column)];
}

/// Multiplier per wild that stood in for a symbol in a paying run.
inline constexpr int kWildValue = 2;
inline constexpr int kLines = 15;

/// Row (0 top, 1 middle, 2 bottom) used on reels 1..5 by each payline.
inline constexpr std::array<std::array<int, 5>, kLines> kPaylines = {{
    {1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0},
    {2, 2, 2, 2, 2},
    {0, 1, 2, 1, 0},
    {2, 1, 0, 1, 2},
    {0, 1, 0, 1, 0},
    {2, 1, 2, 1, 2},
    {0, 0, 1, 2, 2},
    {2, 2, 1, 0, 0},
    {0, 2, 1, 2, 0},
    {2, 0, 1, 0, 2},
    {0, 0, 0, 1, 2},
    {2, 2, 2, 1, 0},
    {1, 0, 1, 2, 1},
    {1, 2, 1, 0, 1},
}};

}  // namespace zestrel::rules
