// Payline evaluation: both readings of every line in play, wild substitution and multipliers.
#include "engine/paylines.hpp"

#include "engine/slot_game.hpp"

namespace zestrel::engine {

namespace {
bool ordinary(int c) {
  return c >= 1 && c <= 9;
}
}  // namespace

// Works in place on a reading of at least five codes. Only the run that starts at the first
// position is extended, so wilds beyond its end stay wild.
int substituteWilds(std::vector<int>& r) {
  int n = 0;
  const int first = r[0];
  if (ordinary(first)) {
    std::size_t p = 1;
    while (p < 5 && r[p] == first) ++p;
    // The run must be followed directly by a wild: 3 3 5 10 3 stays as it is and returns 0.
    if (p == 5 || r[p] != kWild) return 0;
    // Wilds and further copies of the symbol both carry the run on: 3 10 3 10 5 becomes 3 3 3 3 5
    // and returns 2.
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
    // Wilds do not stand in for codes 11 and 12; they stay 10 and can still pay as a run of wilds.
    if (!ordinary(c)) return 0;
    // Leading wilds take the first other symbol, and the loop below goes on from there: 10 10 4 10
    // 7 becomes 4 4 4 4 7 and returns 3.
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
  return 0;  // 11 or 12 first: unchanged
}

void SlotGame::buildReadings() {
  // Sized once; later spins overwrite in place.
  lineBoxes.resize(15);
  for (auto& t : tempLines) t.resize(15);
  // Cleared for every spin; a flag left set in lineWins would make checkLines skip that win.
  for (auto& wa : wildArr) wa.assign(15, 0);
  for (auto& lw : lineWins) lw.assign(15, false);
  for (std::size_t line = 0; line < 15; ++line) {
    auto& box = lineBoxes[line];
    box.resize(5);
    for (std::size_t k = 0; k < 5; ++k)
      box[k] = reels[k]->boxes[static_cast<std::size_t>(kPaylines[line][k])];
    auto& fwd = tempLines[0][line];
    auto& rev = tempLines[1][line];
    fwd.resize(5);
    rev.resize(5);
    for (std::size_t k = 0; k < 5; ++k) {
      fwd[k] = box[k];
      rev[k] = box[4 - k];
    }
    // Each reading has its own copy, since the same wilds can serve a different symbol from each
    // end: 3 10 10 10 5 reads 3 3 3 3 5 forward and 5 5 5 5 3 in reverse.
    wildArr[0][line] = substituteWilds(fwd);
    wildArr[1][line] = substituteWilds(rev);
  }
}

namespace {
/// The highest code that wins on a reading, and its column, or code 0. Only the code that starts
/// the reading can have a run; bonus and free-spin symbols count anywhere, forward only.
std::pair<int, int> readingWin(const std::vector<int>& r, bool forward) {
  if (forward) {
    int bonus = 0, free = 0;
    for (int c : r) {
      bonus += c == kBonus;
      free += c == kFreeSpin;
    }
    // The column is 5 minus the count: 0 for five symbols, 1 for four, 2 for three. A bonus win
    // hides any other win of this reading.
    if (bonus >= 3) return {kBonus, 5 - bonus};
    if (free >= 3) return {kFreeSpin, 5 - free};
  }
  const int first = r[0];
  if (first < 1 || first > kWild) return {0, 0};
  int run = 1;
  while (run < 5 && r[static_cast<std::size_t>(run)] == first) ++run;
  // Codes 9 and 10 pay from two in a row, which gives column 3; the others need three.
  const int minRun = (first == 9 || first == kWild) ? 2 : 3;
  return run >= minRun ? std::pair<int, int>{first, 5 - run} : std::pair<int, int>{0, 0};
}
}  // namespace

void SlotGame::checkLines() {
  // Per line, codes from 12 down, forward before reverse: each reading pays once, for its highest
  // winning code, so the two readings' best wins are recorded in that order.
  const int inPlay = static_cast<int>(linesInPlay);
  // buildReadings must have run before this. It fills all 15 lines, but only those in play are
  // judged here.
  for (int line = 0; line < inPlay && line < 15; ++line) {
    const auto li = static_cast<std::size_t>(line);
    const auto fwd = readingWin(tempLines[0][li], true);
    const auto rev = readingWin(tempLines[1][li], false);
    // Strictly greater, so equal codes record the forward reading first.
    const bool revFirst = rev.first > fwd.first;
    for (int pass = 0; pass < 2; ++pass) {
      const int reading = (pass == 0) == revFirst ? 1 : 0;
      const auto& w = reading == 0 ? fwd : rev;
      if (w.first != 0 && !lineWins[static_cast<std::size_t>(reading)][li])
        pushWin(line, w.first - 1, w.second, reading);
    }
  }
}

// Records one win: its flag, its message and its effect on the spin's totals. row is the code
// minus 1 and column is 5 minus the number of symbols.
void SlotGame::pushWin(int line, int row, int column, int reading) {
  const auto li = static_cast<std::size_t>(line);
  const auto ri = static_cast<std::size_t>(reading);
  lineWins[ri][li] = true;
  const int code = row + 1;
  const std::string lineNo = std::to_string(line + 1);
  std::string text;
  double amount = 0;
  if (code <= kWild) {
    const double pay = multipliers[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const int n = wildArr[ri][li];
    // The wilds used multiply by their number times wildValue, not by a power of it: 3 wilds at a
    // value of 2 give 6, so a pay of 10 at bet 2 comes to 120.
    const double m = (n == 0 || !wildMultiplierActive) ? 1 : n * wildValue;
    amount = pay * betInPlay * m;
    text.reserve(48);
    text += reading == 1 ? "Reverse Line " : "Line ";
    text += lineNo;
    text += " pays ";
    text += fx::GlobalFunctions::numberText(betInPlay);
    text += " x ";
    text += global->addCommas(pay);
    if (m > 1) {
      text += " x ";
      text += fx::GlobalFunctions::numberText(m);
    }
    text += " = ";
    text += global->addCommas(amount);
  } else if (code == kBonus) {
    text = "Line " + lineNo + " pays BONUS";
    bonusTrigger = true;
    // Turns the column back into the number of symbols, so column 1 adds 4. Several bonus lines
    // add up.
    bonusMultiplier += 5 - column;
  } else {  // free spins
    const double f = multipliers[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] +
                     freeSpinBonus + 1;
    text = "Line " + lineNo + " pays " + fx::GlobalFunctions::numberText(f) + " FREE SPINS";
    // Tested before the total grows, so a win while spins are still counted adds to them without
    // setting the trigger.
    if (totalFreeSpins == 0) freeSpinTrigger = true;
    totalFreeSpins += f;
    freeSpinsWon += totalFreeSpins;
    lastFreeSpin = false;
  }
  // Each symbol has three entries, for five, four and three of a kind: row 4, column 1 is entry
  // 13. Two of a kind has none. An entry moves from 1 to 2, so while it stays there the same win
  // does not trigger again.
  if (column <= 2) {
    auto symbolTrophies = trophyArray->arr(0);
    const auto idx = static_cast<std::size_t>(row * 3 + column);
    if (symbolTrophies && symbolTrophies->num(idx, 1) == 1) {
      symbolTrophies->set(idx, 2.0);
      trophyTrigger = true;
    }
  }
  displayWinArray.push_back({std::move(text), line});
  if (code <= kWild) win += amount;
}

}  // namespace zestrel::engine
