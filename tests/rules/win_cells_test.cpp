// The cells a win covers, against the grid it was read from: a table of the kinds of win, and
// over many grids drawn with wilds and scatters everywhere, every win's cells hold its run (its
// code or a wild, as long as the run, the next cell on the line breaking it) or its scatters.
#include "rules/win_cells.hpp"

#include <gtest/gtest.h>

#include <bit>

#include "platform/random_source.hpp"

namespace zestrel::rules {
namespace {

// Checks lineWinCells in two ways. A table of hand-made grids, wrapped by gridOf, compares the
// returned CellSet bit for bit with cells worked out by hand. The second test draws random grids,
// lets evaluate find the wins, and holds the cells of each win against the payline, the reading
// direction and the symbols in the grid. It also joins those sets and expects winCells to return
// the same union.
Grid gridOf(const std::array<std::array<int, 3>, 5>& cells) {
  Grid g;
  g.cells = cells;
  return g;
}

TEST(WinCells, EachKindOfWinCoversItsOwnCells) {
  // The column encodes how long a win is: 5 - column cells, so column 2 is three symbols and
  // column 0 all five. Line counts from 0, and reading 1 runs from the last reel to the first.
  struct Case {
    const char* what;
    std::array<std::array<int, 3>, 5> cells;
    int line, reading, code, column;
    CellSet want;
  };
  const Case cases[] = {
      {"three cherries forwards on the middle row",
       {{{2, 1, 3}, {4, 1, 5}, {6, 1, 7}, {2, 3, 4}, {5, 6, 7}}},
       0,
       0,
       1,
       2,
       static_cast<CellSet>(cellBit(0, 1) | cellBit(1, 1) | cellBit(2, 1))},
      {"two sevens in reverse on the V of line 4",
       {{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 9, 6}, {9, 5, 6}}},
       3,
       1,
       9,
       3,
       static_cast<CellSet>(cellBit(4, 0) | cellBit(3, 1))},
      {"five of a kind on the top row, a wild standing in",
       {{{5, 1, 2}, {10, 1, 2}, {5, 1, 2}, {5, 1, 2}, {5, 1, 2}}},
       1,
       0,
       5,
       0,
       static_cast<CellSet>(cellBit(0, 0) | cellBit(1, 0) | cellBit(2, 0) | cellBit(3, 0) |
                            cellBit(4, 0))},
      {"three free-spin symbols apart on the bottom row",
       {{{1, 2, 11}, {1, 2, 3}, {1, 2, 11}, {1, 2, 4}, {1, 2, 11}}},
       2,
       0,
       11,
       2,
       static_cast<CellSet>(cellBit(0, 2) | cellBit(2, 2) | cellBit(4, 2))},
      {"four bonus symbols on the zigzag of line 6, one off it",
       {{{12, 1, 2}, {3, 12, 4}, {12, 12, 5}, {6, 1, 7}, {12, 8, 12}}},
       5,
       0,
       12,
       1,
       static_cast<CellSet>(cellBit(0, 0) | cellBit(1, 1) | cellBit(2, 0) | cellBit(4, 0))},
      {"a line out of range covers nothing", {{}}, 15, 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    LineWin w;
    w.line = c.line;
    w.reading = c.reading;
    w.code = c.code;
    w.column = c.column;
    EXPECT_EQ(lineWinCells(w, gridOf(c.cells)), c.want) << c.what;
  }
}

TEST(WinCells, EveryWinCoversItsRunOrItsScatters) {
  platform::Xoshiro256 rng(2718);
  Evaluation eval;
  std::int64_t checked = 0;
  for (int i = 0; i < 100000; ++i) {
    Grid g;
    // Each entry has one chance in eight, so the doubled 9 and wild each fill about a quarter of
    // the cells, which makes long and mixed runs frequent.
    const int pool[] = {1, 2, 9, 9, kWild, kWild, kFreeSpin, kBonus};
    for (auto& reel : g.cells)
      for (int& c : reel) c = pool[static_cast<int>(rng.next() * 8)];
    evaluate(g, 1, kLines, 0, eval);
    CellSet all = 0;
    for (const LineWin& w : eval.wins) {
      const CellSet cells = lineWinCells(w, g);
      all |= cells;
      const auto& rows = kPaylines[static_cast<std::size_t>(w.line)];
      // Only cells of its line.
      CellSet line = 0;
      for (int k = 0; k < kReels; ++k) line |= cellBit(k, rows[static_cast<std::size_t>(k)]);
      ASSERT_EQ(cells & ~line, 0) << "grid " << i << " line " << w.line;
      if (w.code == kFreeSpin || w.code == kBonus) {
        // Scatters need not be adjacent, so only their number follows from the column. The loop
        // below then demands exactly the line's cells that hold the code itself; a wild does not
        // stand in here.
        ASSERT_EQ(std::popcount(cells), kReels - w.column) << "grid " << i;
        for (int k = 0; k < kReels; ++k) {
          const int row = rows[static_cast<std::size_t>(k)];
          ASSERT_EQ((cells & cellBit(k, row)) != 0, g.at(k, row) == w.code) << "grid " << i;
        }
      } else {
        const int length = kReels - w.column;
        ASSERT_EQ(std::popcount(cells), length) << "grid " << i;
        for (int n = 0; n < kReels; ++n) {
          // Counts n from the end where the reading starts: in reverse, n = 0 is reel 4 and n = 1
          // is reel 3.
          const int k = w.reading == 0 ? n : kReels - 1 - n;
          const int c = g.at(k, rows[static_cast<std::size_t>(k)]);
          const bool inRun = (cells & cellBit(k, rows[static_cast<std::size_t>(k)])) != 0;
          ASSERT_EQ(inRun, n < length) << "grid " << i << " line " << w.line;
          // A five-cell run has no next cell, and a win paid as wilds is exempt from the check on
          // the cell after it.
          if (inRun) {
            ASSERT_TRUE(c == w.code || c == kWild) << "grid " << i << " line " << w.line;
          } else if (n == length && w.code != kWild) {
            // The run ends where the line stops holding its code or a wild.
            ASSERT_FALSE(c == w.code || c == kWild) << "grid " << i << " line " << w.line;
          }
        }
      }
      ++checked;
    }
    ASSERT_EQ(winCells(eval, g), all);
  }
  // Guards against passing on too few wins: the loop above asserts nothing for a grid that has
  // none.
  EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace zestrel::rules
