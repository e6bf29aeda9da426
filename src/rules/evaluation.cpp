#include "rules/evaluation.hpp"

#include "rules/pay_table.hpp"

namespace zestrel::rules {

namespace {

constexpr bool ordinary(int c) {
  return c >= 1 && c <= 9;
}

/// The highest code that wins on a reading, and its column, or code 0. Only the code that starts
/// the reading can have a run; bonus and free-spin symbols count anywhere, forward only.
struct ReadingWin {
  int code = 0, column = 0;
};

ReadingWin readingWin(const Reading& r, bool forward) {
  if (forward) {
    int bonus = 0, free = 0;
    for (int c : r) {
      bonus += c == kBonus;
      free += c == kFreeSpin;
    }
    if (bonus >= 3) return {kBonus, 5 - bonus};
    if (free >= 3) return {kFreeSpin, 5 - free};
  }
  const int first = r[0];
  if (first < 1 || first > kWild) return {};
  int run = 1;
  while (run < 5 && r[static_cast<std::size_t>(run)] == first) ++run;
  const int minRun = (first == 9 || first == kWild) ? 2 : 3;
  return run >= minRun ? ReadingWin{first, 5 - run} : ReadingWin{};
}

}  // namespace

int substituteWilds(Reading& r) {
  int n = 0;
  const int first = r[0];
  if (ordinary(first)) {
    std::size_t p = 1;
    while (p < 5 && r[p] == first) ++p;
    if (p == 5 || r[p] != kWild) return 0;
    for (; p < 5; ++p) {
      if (r[p] == kWild) {
        r[p] = first;
        ++n;
      } else if (r[p] != first) {
        break;
      }
    }
    return n;
  }
  if (first == kWild) {
    std::size_t p = 1;
    while (p < 5 && r[p] == kWild) ++p;
    if (p == 5) return 5;
    const int c = r[p];
    if (!ordinary(c)) return 0;
    for (std::size_t i = 0; i < p; ++i) r[i] = c;
    n = static_cast<int>(p);
    for (std::size_t i = p + 1; i < 5; ++i) {
      if (r[i] == kWild) {
        r[i] = c;
        ++n;
      } else if (r[i] != c) {
        break;
      }
    }
    return n;
  }
  return 0;  // a free-spin or bonus symbol first: unchanged
}

void evaluate(const Grid& grid, int bet, int lines, int extraFreeSpins, Evaluation& out) {
  out.wins.clear();
  out.lineWin = 0;
  out.bonus = false;
  out.bonusPoints = 0;
  out.freeSpins = 0;
  out.lineWon.fill(false);
  for (int line = 0; line < lines && line < kLines; ++line) {
    const auto& rows = kPaylines[static_cast<std::size_t>(line)];
    Reading readings[2];
    for (std::size_t k = 0; k < 5; ++k) {
      const int c = grid.cells[k][static_cast<std::size_t>(rows[k])];
      readings[0][k] = c;
      readings[1][4 - k] = c;
    }
    const int wilds[2] = {substituteWilds(readings[0]), substituteWilds(readings[1])};
    const ReadingWin found[2] = {readingWin(readings[0], true), readingWin(readings[1], false)};
    const bool reverseFirst = found[1].code > found[0].code;
    for (int pass = 0; pass < 2; ++pass) {
      const int reading = (pass == 0) == reverseFirst ? 1 : 0;
      const ReadingWin& w = found[reading];
      if (w.code == 0) continue;
      LineWin win;
      win.line = line;
      win.reading = reading;
      win.code = w.code;
      win.column = w.column;
      win.wilds = wilds[reading];
      win.pay = payTableEntry(w.code, w.column);
      if (w.code <= kWild) {
        win.multiplier = win.wilds == 0 ? 1 : win.wilds * kWildValue;
        win.amount = static_cast<Credits>(win.pay) * bet * win.multiplier;
        out.lineWin += win.amount;
      } else if (w.code == kBonus) {
        win.bonusPoints = 5 - w.column;
        out.bonus = true;
        out.bonusPoints += win.bonusPoints;
      } else {
        win.freeSpins = win.pay + extraFreeSpins + 1;
        out.freeSpins += win.freeSpins;
      }
      out.lineWon[static_cast<std::size_t>(line)] = true;
      out.wins.push_back(win);
    }
  }
}

}  // namespace zestrel::rules
