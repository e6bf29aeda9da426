#pragma once
// Line evaluation: every payline in play is read forwards (reel 1 to 5) and in reverse (reel 5 to
// 1). Wilds stand in for the symbol whose run they extend; a run pays from its table entry, times
// the bet, times kWildValue for each wild that stood in. Three or more free-spin or bonus symbols
// anywhere on a line (forward reading only) award free spins or bonus points. Each reading pays
// once, for its highest winning code; a line's higher-coded reading is awarded first.
//
// No text and no state: the result says what won; the machine turns it into messages, cash,
// free spins, bonus points and trophies.
#include <array>
#include <vector>

#include "rules/money.hpp"
#include "rules/outcome.hpp"

namespace zestrel::rules {

using Reading = std::array<int, 5>;

/// Rewrites one reading with wilds standing in for the symbol whose run they extend. Returns the
/// number of wilds so used (five wilds: 5).
int substituteWilds(Reading& reading);

struct LineWin {
  int line = 0;     ///< Payline 0..14.
  int reading = 0;  ///< 0 forward, 1 reverse.
  int code = 0;     ///< Winning symbol 1..12.
  int column = 0;   ///< Pay-table column: 0 five of a kind .. 3 two.
  int wilds = 0;    ///< Wilds that stood in on this reading.
  int pay = 0;      ///< The table entry (credits per credit bet, or base free spins).
  int multiplier = 1;  ///< Wild multiplier of a run: 1, or wilds x kWildValue.
  Credits amount = 0;  ///< Line pay: pay x bet x multiplier (codes 1..10).
  int freeSpins = 0;   ///< Free spins awarded (code 11).
  int bonusPoints = 0; ///< Bonus points (code 12): 5 - column.
  /// Symbol trophy index (code - 1) x 3 + column for runs of three or more, else -1.
  int trophy() const { return column <= 2 ? (code - 1) * 3 + column : -1; }
};

struct Evaluation {
  std::vector<LineWin> wins;  ///< In the order awarded.
  Credits lineWin = 0;        ///< Sum of the line pays.
  bool bonus = false;
  int bonusPoints = 0;
  int freeSpins = 0;
  /// Whether a reading of the line awarded anything (drives the line marks).
  std::array<bool, 15> lineWon{};
};

/// Evaluates lines 1..lines of a grid at a bet (credits per line). extraFreeSpins: the shop's
/// extra free spins per award (0..2). Reuses out's storage.
void evaluate(const Grid& grid, int bet, int lines, int extraFreeSpins, Evaluation& out);

/// What the lines of a spin award in all, as evaluate() finds it, without the list of wins: the
/// simulator's evaluation. Each line is one look-up in a table of the outcome of every reading of
/// five codes, made once by the same reading of the rules as evaluate().
struct LineTotals {
  Credits lineWin = 0;
  int bonusPoints = 0;  ///< > 0: a bonus game was won
  int freeSpins = 0;
  bool won = false;  ///< some line awarded anything
};
LineTotals evaluateTotals(const Grid& grid, int bet, int lines, int extraFreeSpins);

}  // namespace zestrel::rules
