#pragma once
// The reel strips: for each reel, how many of each symbol code it holds, and the strips of one
// spin with the extra symbols the shop has sold.
#include <array>
#include <vector>

namespace zestrel::rules {

/// Symbol codes: 1..9 ordinary (pays rise with the code), the wild, the free-spin symbol, the
/// bonus symbol.
inline constexpr int kWild = 10, kFreeSpin = 11, kBonus = 12, kSymbolCodes = 12;
inline constexpr int kReels = 5, kRows = 3;

/// kBaseCounts[reel][code - 1]
inline constexpr std::array<std::array<int, 12>, 5> kBaseCounts = {{
    {8, 8, 7, 6, 5, 5, 4, 3, 2, 3, 2, 2},
    {7, 6, 7, 6, 6, 4, 4, 3, 2, 4, 2, 2},
    {7, 6, 5, 6, 5, 5, 4, 3, 2, 3, 4, 4},
    {8, 9, 7, 7, 6, 5, 4, 3, 2, 3, 3, 3},
    {8, 7, 7, 7, 6, 5, 4, 3, 2, 3, 3, 3},
}};

/// Extra symbols bought in the shop: wilds 0..3, free-spin symbols 0..2, bonus symbols 0..3; each
/// level adds one of its symbol to reels 1..level.
struct StripLevels {
  int wilds = 0;
  int freeSpins = 0;
  int bonuses = 0;
  friend bool operator==(const StripLevels&, const StripLevels&) = default;
};

using Strip = std::vector<int>;
using Strips = std::array<Strip, kReels>;

/// A base strip: its codes in ascending order.
Strip baseStrip(int reel);

/// The five strips of a spin: the base strips, then in this order the extra wilds, one wild on
/// reel 1, the extra free-spin symbols, one free-spin symbol on reel 3, the extra bonus symbols,
/// one bonus symbol on each of reels 1 to 3; during free spins every bonus symbol is then taken
/// out, otherwise each strip gets one more wild. Reuses the strips' storage.
void buildStrips(Strips& strips, const StripLevels& levels, bool freeSpins);
Strips buildStrips(const StripLevels& levels, bool freeSpins);

}  // namespace zestrel::rules
