#pragma once
// The fifteen paylines and wild substitution on one reading.
#include <array>
#include <vector>

namespace zestrel::engine {

/// Row (0 top, 1 middle, 2 bottom) used on reels 1..5 by each payline.
inline constexpr std::array<std::array<int, 5>, 15> kPaylines = {{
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

inline constexpr int kWild = 10, kFreeSpin = 11, kBonus = 12;

/// Rewrites one reading (five codes in reading order) with wilds standing in for the symbol whose
/// run they extend. Returns the number of wilds so used (five wilds: 5).
int substituteWilds(std::vector<int>& reading);

}  // namespace zestrel::engine
