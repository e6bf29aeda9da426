// Lifetime statistics after every spin, and the progress trophies they earn.
#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

namespace {
constexpr double kCreditValuesOfBest[12] = {0.01, 0.02, 0.05, 0.1, 0.25, 0.5, 1, 2, 3, 5, 10, 20};
}

void SlotGame::checkGameData() {
  if (winHold > 0 && winHold > bestFreeSpinWin) bestFreeSpinWin = winHold;
  if (win > bestOverallWin) bestOverallWin = win;
  if (win > 0) {
    wins += 1;
    totalWon = roundCents(totalWon + win * creditValue);
    streak->set(0, streak->num(0) + 1);
    streak->set(1, 0.0);
    if (streak->num(0) > winStreak) winStreak = streak->num(0);
    for (std::size_t i = 0; i < 12; ++i) {
      if (toCents(creditValue) == toCents(kCreditValuesOfBest[i])) {
        const double dollars = roundCents(win * creditValue);
        if (dollars > bestWin[i]) bestWin[i] = dollars;
      }
    }
  } else {
    losses += 1;
    streak->set(0, 0.0);
    streak->set(1, streak->num(1) + 1);
    if (streak->num(1) > lossStreak) lossStreak = streak->num(1);
  }
  checkProgression();
}

void SlotGame::checkProgression() {
  const double measures[6] = {totalWon,       totalWon,      winStreak,
                              bestOverallWin, bonusesPlayed, freeSpinsWon};
  auto states = trophyArray->arr(1);
  for (std::size_t r = 0; r < trophyDataArray.size(); ++r) {
    const double m = measures[r / 4];
    if (states && states->num(r, 1) == 1 && m >= trophyDataArray[r].threshold) {
      states->set(r, 2.0);
      trophyTrigger = true;
    }
    trophyDataArray[r].progress = m;
  }
}

}  // namespace zestrel::engine
