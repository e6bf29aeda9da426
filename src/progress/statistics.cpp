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
    st.streak[0] += 1;
    st.streak[1] = 0;
    st.winStreak = std::max(st.winStreak, st.streak[0]);
    const int i = rules::creditValueIndex(s_.bank.creditValue);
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
  checkProgression();
}

std::int64_t Statistics::progress(int row) const {
  const auto& st = s_.stats;
  switch (rules::kTrophyRows[static_cast<std::size_t>(row)].measure) {
    case rules::Measure::TotalWon:
      return st.totalWon.count();
    case rules::Measure::WinStreak:
      return st.winStreak;
    case rules::Measure::BiggestWin:
      return st.bestOverallWin;
    case rules::Measure::BonusesPlayed:
      return st.bonusesPlayed;
    case rules::Measure::FreeSpinsWon:
      return st.freeSpinsWon;
  }
  return 0;
}

void Statistics::checkProgression() {
  auto& states = s_.trophies.progress;
  for (int r = 0; r < rules::kProgressTrophies; ++r) {
    auto& state = states[static_cast<std::size_t>(r)];
    if (state == state::kNotYet &&
        progress(r) >= rules::kTrophyRows[static_cast<std::size_t>(r)].threshold) {
      state = state::kDone;
      s_.spin.trophyTrigger = true;
    }
  }
}

bool Statistics::achieveSymbolTrophy(int index) {
  if (index < 0 || index >= rules::kSymbolTrophies) return false;
  auto& state = s_.trophies.symbol[static_cast<std::size_t>(index)];
  if (state != state::kNotYet) return false;
  state = state::kDone;
  return true;
}

}  // namespace zestrel::progress
