/*
 * Books one finished spin as a win or a loss, then calls checkProgression() with the new figures
 * in place.
 */
#include "progress/statistics.hpp"

#include <algorithm>

#include "rules/tables.hpp"

namespace zestrel::progress {

void Statistics::checkGameData() {
  auto& st = s_.stats;
  const rules::Credits win = s_.spin.win;
  const rules::Credits hold = s_.freeSpins.winHold;
  if (hold > 0 && hold > st.bestFreeSpinWin) st.bestFreeSpinWin = hold;
  if (win > st.bestOverallWin) st.bestOverallWin = win;
  if (win > 0) {
    st.wins += 1;
    const rules::Cents paid = rules::worth(win, s_.bank.creditValue);
    st.totalWon = rules::addCapped(st.totalWon, paid);
    // Wins in a row, with losses in streak[1]: win, win, loss from zero leaves 0 and 1, and
    // winStreak 2.
    st.streak[0] += 1;
    st.streak[1] = 0;
    st.winStreak = std::max(st.winStreak, st.streak[0]);
    const int i = rules::creditValueIndex(s_.bank.creditValue);
    // A credit value without an index still counts in the totals but has no best-win slot.
    if (i >= 0) {
      auto& best = st.bestWin[static_cast<std::size_t>(i)];
      best = std::max(best, paid);
    }
  } else {
    st.losses += 1;
    st.streak[0] = 0;
    st.streak[1] += 1;
    st.lossStreak = std::max(st.lossStreak, st.streak[1]);
  }
  flow_.checkProgression();
}

}  // namespace zestrel::progress
