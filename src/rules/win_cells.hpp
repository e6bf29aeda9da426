#pragma once
// The cells a line win covers, for the win display's marks: a run's cells from the reel its
// reading starts on (reel 1 forwards, reel 5 in reverse), as many as the run is long; a free-spin
// or bonus win's cells of its symbol, wherever they stand on the line. Pure and cheap: a few
// shifts per win.
#include <cstdint>

#include "rules/evaluation.hpp"
#include "rules/outcome.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {

/// A set of the grid's cells: bit reel x kRows + row.
using CellSet = std::uint16_t;

constexpr CellSet cellBit(int reel, int row) {
  return static_cast<CellSet>(1u << (reel * kRows + row));
}

/// The cells of one win of a grid's evaluation.
constexpr CellSet lineWinCells(const LineWin& w, const Grid& g) {
  if (w.line < 0 || w.line >= kLines) return 0;
  const auto& rows = kPaylines[static_cast<std::size_t>(w.line)];
  CellSet cells = 0;
  if (w.code == kFreeSpin || w.code == kBonus) {
    for (int k = 0; k < kReels; ++k) {
      const int row = rows[static_cast<std::size_t>(k)];
      if (g.at(k, row) == w.code) cells |= cellBit(k, row);
    }
    return cells;
  }
  // A run's length is its pay-table column's: five of a kind in column 0 .. two in column 3.
  const int length = kReels - w.column;
  for (int i = 0; i < length && i < kReels; ++i) {
    const int k = w.reading == 0 ? i : kReels - 1 - i;
    cells |= cellBit(k, rows[static_cast<std::size_t>(k)]);
  }
  return cells;
}

/// Every cell some win of the evaluation covers.
inline CellSet winCells(const Evaluation& e, const Grid& g) {
  CellSet cells = 0;
  for (const LineWin& w : e.wins) cells |= lineWinCells(w, g);
  return cells;
}

}  // namespace zestrel::rules
