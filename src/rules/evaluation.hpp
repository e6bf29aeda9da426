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
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "rules/money.hpp"
#include "rules/outcome.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {

using Reading = std::array<int, 5>;

/// Rewrites one reading with wilds standing in for the symbol whose run they extend. Returns the
/// number of wilds so used (five wilds: 5).
int substituteWilds(Reading& reading);

struct LineWin {
  int line = 0;         ///< Payline 0..14.
  int reading = 0;      ///< 0 forward, 1 reverse.
  int code = 0;         ///< Winning symbol 1..12.
  int column = 0;       ///< Pay-table column: 0 five of a kind .. 3 two.
  int wilds = 0;        ///< Wilds that stood in on this reading.
  int pay = 0;          ///< The table entry (credits per credit bet, or base free spins).
  int multiplier = 1;   ///< Wild multiplier of a run: 1, or wilds x kWildValue.
  Credits amount = 0;   ///< Line pay: pay x bet x multiplier (codes 1..10).
  int freeSpins = 0;    ///< Free spins awarded (code 11).
  int bonusPoints = 0;  ///< Bonus points (code 12): 5 - column.
  /// Symbol trophy index (code - 1) x 3 + column for runs of three or more, else -1.
  int trophy() const { return column <= 2 ? (code - 1) * 3 + column : -1; }
};

struct Evaluation {
  std::vector<LineWin> wins;  ///< In the order awarded.
  Credits lineWin = 0;        ///< Sum of the line pays.
  bool bonus = false;
  int bonusPoints = 0;
  int freeSpins = 0;
  /// Bit i: a reading of line i + 1 awarded anything (drives the line marks and the last games).
  std::uint16_t linesWon = 0;
};

/// Evaluates lines 1..lines of a grid at a bet (credits per line). extraFreeSpins: the shop's
/// extra free spins per award (0..2). Reuses out's storage.
void evaluate(const Grid& grid, int bet, int lines, int extraFreeSpins, Evaluation& out);
/// The same from the grid's digits (OutcomeDraw::drawSpinWith draws them with the codes).
void evaluate(const DigitGrid& digits, int bet, int lines, int extraFreeSpins, Evaluation& out);

/// What the lines of a spin award in all, as evaluate() finds it, without the list of wins: the
/// simulator's evaluation. Each line is one look-up in a table of the outcome of every reading of
/// five codes, made once by the same reading of the rules as evaluate().
struct LineTotals {
  Credits lineWin = 0;
  int bonusPoints = 0;  ///< > 0: a bonus game was won
  int freeSpins = 0;
  bool won = false;  ///< some line awarded anything
};

/// readingDigit of every reel and code.
struct ReadingDigits {
  int digit[5][13];
  constexpr ReadingDigits() : digit{} {
    for (int k = 0; k < kReels; ++k)
      for (int c = 1; c < 13; ++c) digit[k][c] = readingDigit(k, c);
  }
};

/// The outcome of every reading of five codes: outcome[index] names one of the few outcomes
/// (about 130), award[outcome] holds it as fields that add up over the lines of a spin without
/// carrying into each other (15 lines at most):
///  - bits 0-23: the pay of both readings per credit bet (kPay);
///  - bits 24-31: the bonus points of a bonus-symbol win of the forward reading (3 to 5);
///  - bits 32-39: 1 for a free-spin win of the forward reading (an award, which the shop's extra
///    free spins add to);
///  - bits 40-55: that award's free spins before the shop's extra.
/// Outcome 0, and only it, awards nothing. The index is the five codes less one as base-12
/// digits, reel 1 first.
/// The game's evaluation also keeps each reading's win, for the list of wins it shows:
/// ways[index] names one of the few ways (about a thousand) a line's two readings win, and
/// readings[way] lists them in the order awarded (the higher code first).
struct ReadingTable {
  static constexpr std::uint64_t kPay = 0xFFFFFF;
  static constexpr unsigned kBonusPointsShift = 24, kAwardsShift = 32, kFreeSpinsShift = 40;
  static constexpr ReadingDigits kScaled{};
  /// One reading's win: reading 0 forward, 1 reverse; its code, pay-table column and the wilds
  /// that stood in.
  struct Won {
    std::uint8_t reading, code, column, wilds;
  };
  struct Readings {
    std::uint8_t count = 0;  ///< 1 or 2 (0 only for the way that wins nothing)
    std::array<Won, 2> won{};
  };
  std::vector<std::uint8_t> outcome;
  std::array<std::uint64_t, 256> award{};
  std::vector<std::uint16_t> ways;
  std::vector<Readings> readings;
  /// The ways again, a byte each: the way where it is below kWideWay (the ways are numbered
  /// most common first: nearly every win), else kWideWay, which sends to `ways`. Half the size,
  /// so that the look-up of every line stays in the cache.
  static constexpr std::uint8_t kWideWay = 255;
  std::vector<std::uint8_t> shortWays;

  static int index(const Grid& g, int line) {
    const auto& rows = kPaylines[static_cast<std::size_t>(line)];
    int at = 0;
    for (std::size_t k = 0; k < kReels; ++k)
      at +=
          kScaled.digit[k][static_cast<std::size_t>(g.cells[k][static_cast<std::size_t>(rows[k])])];
    return at;
  }
  /// The totals of the awards of a spin's lines summed (sum: award[] added over its lines).
  static LineTotals totals(std::uint64_t sum, int bet, int extraFreeSpins) {
    LineTotals t;
    t.lineWin = static_cast<Credits>(sum & kPay) * bet;
    t.bonusPoints = static_cast<int>((sum >> kBonusPointsShift) & 0xFF);
    t.freeSpins =
        static_cast<int>((sum >> kFreeSpinsShift) + ((sum >> kAwardsShift) & 0xFF) *
                                                        static_cast<std::uint64_t>(extraFreeSpins));
    t.won = sum != 0;
    return t;
  }
};
const ReadingTable& readingTable();

/// The readings table's index of each line of a grid. A line's index is the sum of its cells'
/// digits; lines share the pairs of cells they read on reels 1-2 and 4-5, which are summed once.
struct LineIndexes {
  int mid[kRows], front[kRows][kRows], back[kRows][kRows];
  [[gnu::always_inline]] explicit LineIndexes(const Grid& grid) {
    const auto& d = ReadingTable::kScaled.digit;
    const auto& c = grid.cells;
    for (std::size_t r = 0; r < kRows; ++r) mid[r] = d[2][c[2][r]];
    for (std::size_t a = 0; a < kRows; ++a)
      for (std::size_t b = 0; b < kRows; ++b) {
        front[a][b] = d[0][c[0][a]] + d[1][c[1][b]];
        back[a][b] = d[3][c[3][a]] + d[4][c[4][b]];
      }
  }
  std::size_t operator()(int line) const {
    const auto& rows = kPaylines[static_cast<std::size_t>(line)];
    return static_cast<std::size_t>(front[rows[0]][rows[1]] + mid[rows[2]] +
                                    back[rows[3]][rows[4]]);
  }
};

/// evaluateTotals with the table at hand (the simulator's loop holds it).
[[gnu::always_inline]] inline LineTotals evaluateTotals(const ReadingTable& table, const Grid& grid,
                                                        int bet, int lines, int extraFreeSpins) {
  const std::uint8_t* outcome = table.outcome.data();
  const std::uint64_t* award = table.award.data();
  const LineIndexes at(grid);
  std::uint64_t sum = 0;
  if (lines >= kLines) {
#pragma GCC unroll 15
    for (int line = 0; line < kLines; ++line) sum += award[outcome[at(line)]];
  } else {
    for (int line = 0; line < lines; ++line) sum += award[outcome[at(line)]];
  }
  return ReadingTable::totals(sum, bet, extraFreeSpins);
}

/// The readings table's index of every line of a grid drawn as digits (at[15] is left 0). Each
/// line adds one digit of each reel: the rows it reads, picked out of the reel's block for four
/// lines at a time.
[[gnu::always_inline]] inline void lineIndexes(const DigitGrid& grid, unsigned (&at)[16]) {
  using Lanes = unsigned __attribute__((vector_size(16)));
  Lanes reel[kReels];
  for (std::size_t k = 0; k < kReels; ++k) std::memcpy(&reel[k], grid.reels[k].row.data(), 16);
  // Lane j of group g: line 4g + j; row 3 (the 0 after the rows) where there is no such line.
  constexpr auto row = [](std::size_t line, std::size_t k) {
    return line < kLines ? kPaylines[line][k] : 3;
  };
  auto group = [&]<std::size_t g, std::size_t... k>(std::index_sequence<k...>) {
    return (__builtin_shufflevector(reel[k], reel[k], row(4 * g, k), row(4 * g + 1, k),
                                    row(4 * g + 2, k), row(4 * g + 3, k)) +
            ...);
  };
  using Reels = std::make_index_sequence<kReels>;
  const Lanes lines[4] = {
      group.template operator()<0>(Reels{}), group.template operator()<1>(Reels{}),
      group.template operator()<2>(Reels{}), group.template operator()<3>(Reels{})};
  std::memcpy(at, lines, sizeof lines);
}

/// evaluateTotals of a grid drawn as digits (OutcomeDraw::drawDigitsWith): the simulator's.
[[gnu::always_inline]] inline LineTotals evaluateTotals(const ReadingTable& table,
                                                        const DigitGrid& grid, int bet, int lines,
                                                        int extraFreeSpins) {
  const std::uint8_t* outcome = table.outcome.data();
  const std::uint64_t* award = table.award.data();
  alignas(16) unsigned at[16];
  lineIndexes(grid, at);
  std::uint64_t sum = 0;
  if (lines >= kLines) {
#pragma GCC unroll 15
    for (std::size_t line = 0; line < kLines; ++line) sum += award[outcome[at[line]]];
  } else {
    for (int line = 0; line < lines; ++line) sum += award[outcome[at[line]]];
  }
  return ReadingTable::totals(sum, bet, extraFreeSpins);
}

[[gnu::always_inline]] inline LineTotals evaluateTotals(const Grid& grid, int bet, int lines,
                                                        int extraFreeSpins) {
  static const ReadingTable& table = readingTable();
  return evaluateTotals(table, grid, bet, lines, extraFreeSpins);
}

}  // namespace zestrel::rules
