// Payline evaluation: both readings of every line in play, wild substitution and multipliers.
#include "engine/paylines.hpp"

#include "engine/slot_game.hpp"

namespace zestrel::engine {

namespace {
bool ordinary(int c) { return c >= 1 && c <= 9; }
}  // namespace

int substituteWilds(std::vector<int>& r) {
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
  return 0;  // 11 or 12 first: unchanged
}

void SlotGame::buildReadings() {
  lineBoxes.assign(15, std::vector<int>(5, 0));
  for (auto& t : tempLines) t.assign(15, {});
  for (auto& wa : wildArr) wa.assign(15, 0);
  for (auto& lw : lineWins) lw.assign(15, false);
  for (std::size_t line = 0; line < 15; ++line) {
    for (std::size_t k = 0; k < 5; ++k)
      lineBoxes[line][k] = reels[k]->boxes[static_cast<std::size_t>(kPaylines[line][k])];
    std::vector<int> fwd = lineBoxes[line];
    std::vector<int> rev(fwd.rbegin(), fwd.rend());
    wildArr[0][line] = substituteWilds(fwd);
    wildArr[1][line] = substituteWilds(rev);
    tempLines[0][line] = std::move(fwd);
    tempLines[1][line] = std::move(rev);
  }
}

void SlotGame::checkLines() {
  const int inPlay = static_cast<int>(linesInPlay);
  for (int line = 0; line < inPlay && line < 15; ++line) {
    const auto li = static_cast<std::size_t>(line);
    for (int code = 12; code >= 1; --code) {
      for (int reading = 0; reading < 2; ++reading) {
        const auto ri = static_cast<std::size_t>(reading);
        if (lineWins[ri][li]) continue;
        const auto& r = tempLines[ri][li];
        if (code == kBonus || code == kFreeSpin) {
          if (reading != 0) continue;
          int count = 0;
          for (int c : r) count += c == code;
          if (count >= 3) pushWin(line, code - 1, 5 - count, 0);
          continue;
        }
        int run = 0;
        while (run < 5 && r[static_cast<std::size_t>(run)] == code) ++run;
        const int minRun = (code == 9 || code == kWild) ? 2 : 3;
        if (run >= minRun) pushWin(line, code - 1, 5 - run, reading);
      }
    }
  }
}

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
    const double m = (n == 0 || !wildMultiplierActive) ? 1 : n * wildValue;
    amount = pay * betInPlay * m;
    const std::string b = fx::GlobalFunctions::numberText(betInPlay);
    text = std::string(reading == 1 ? "Reverse Line " : "Line ") + lineNo + " pays " + b + " x " +
           global->addCommas(pay);
    if (m > 1) text += " x " + fx::GlobalFunctions::numberText(m);
    text += " = " + global->addCommas(amount);
  } else if (code == kBonus) {
    text = "Line " + lineNo + " pays BONUS";
    bonusTrigger = true;
    bonusMultiplier += 5 - column;
  } else {  // free spins
    const double f = multipliers[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] +
                     freeSpinBonus + 1;
    text = "Line " + lineNo + " pays " + fx::GlobalFunctions::numberText(f) + " FREE SPINS";
    if (totalFreeSpins == 0) freeSpinTrigger = true;
    totalFreeSpins += f;
    freeSpinsWon += totalFreeSpins;
    lastFreeSpin = false;
  }
  if (column <= 2) {
    auto symbolTrophies = trophyArray->arr(0);
    const auto idx = static_cast<std::size_t>(row * 3 + column);
    if (symbolTrophies && symbolTrophies->num(idx, 1) == 1) {
      symbolTrophies->set(idx, 2.0);
      trophyTrigger = true;
    }
  }
  displayWinArray.push_back({text, line});
  if (code <= kWild) win += amount;
}

}  // namespace zestrel::engine
