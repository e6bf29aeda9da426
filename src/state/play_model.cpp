/*
 * Applies what a drawn spin won to the saved state, keeps the books on it, and handles the
 * commands that need no random draw. For each spin shown, drawSpin calls applyWins and then
 * recordSpin; cash moves only when endSpin calls pay, after which checkGameData updates the
 * statistics and commitEntry files the history entry. Helpers add their flags to the caller's
 * Events, while player commands count a step even when they refuse.
 */
#include "state/play_model.hpp"

#include <algorithm>

namespace zestrel::state {

// --- the spin's bookkeeping ---

void PlayModel::pay(rules::Credits credits) {
  // The one payout formula: credits at the credit value, added to the cash up to its cap.
  s_.bank.cash = rules::addCapped(s_.bank.cash, rules::worth(credits, s_.bank.creditValue));
}

// True only on the change from not yet to done, so a repeated win announces nothing. The range
// test lets applyWins pass the trophy index of any win unchecked.
bool PlayModel::achieveSymbolTrophy(int index) {
  if (index < 0 || index >= rules::kSymbolTrophies) return false;
  auto& t = s_.trophies.symbol[static_cast<std::size_t>(index)];
  if (t != kNotYet) return false;
  t = kDone;
  return true;
}

void PlayModel::applyWins(Events& e) {
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  const rules::Evaluation& r = spin.result;
  if (r.bonus) {
    spin.bonusTrigger = true;
    spin.bonusMultiplier += r.bonusPoints;
  }
  for (const rules::LineWin& w : r.wins) {
    if (r.freeSpins > 0 && w.code == rules::kFreeSpin) {
      // Tested before the addition, because a total of 0 is what marks a new series; a second
      // award in the same spin then leaves the trigger set.
      if (free.total == 0) free.trigger = true;
      free.total += w.freeSpins;
      // Counted as the series stands after the award (the statistics have always counted so).
      s_.stats.freeSpinsWon += free.total;
      // startSpin sets last when one free spin remained. An award on that spin, say 5, takes the
      // total from 0 to 5, and without this reset endSpin would still show the summary.
      free.last = false;
      e.freeSpins += w.freeSpins;
      e |= Events::FreeSpinsAwarded;
    }
    if (achieveSymbolTrophy(w.trophy())) {
      spin.trophyTrigger = true;
      e |= Events::TrophyWon;
    }
  }
  spin.win += r.lineWin;  // the line pays of codes 1..10
  // Follows the list of wins, not the credits, so a line of free-spin symbols alone still counts
  // as won.
  e.won = !r.wins.empty();
  e.lineWin = r.lineWin;
  if (e.won) e |= Events::LineWon;
}

// Must run after applyWins, whose win it copies. The win and cashAfter set here are provisional:
// endSpin and bonusOver overwrite or add to them before the entry is committed.
void PlayModel::recordSpin(bool randomBonus) {
  const auto& spin = s_.spin;
  // An entry still pending is filed first, as the fields below overwrite it and the new number is
  // one above the newest in the history.
  if (p_.pending) commitEntry();
  PlayedGame& g = p_.entry;
  for (std::size_t k = 0; k < g.grid.size(); ++k)
    for (std::size_t r = 0; r < g.grid[k].size(); ++r)
      g.grid[k][r] = static_cast<std::uint8_t>(spin.grid.cells[k][r]);
  g.linesWon = 0;
  g.stake = 0;
  g.win = 0;
  g.freeSpin = g.respin = false;
  if (!randomBonus) {
    g.linesWon = spin.result.linesWon;
    g.stake = p_.stake;
    g.win = spin.win;
    g.freeSpin = p_.kind == SpinKind::Free;
    g.respin = p_.kind == SpinKind::Respin;
  }
  g.bonusGame = -1;
  g.bonusTotal = 0;
  g.cashBefore = p_.cashBefore;
  g.cashAfter = s_.bank.cash;
  g.seq = s_.history.lastSeq() + 1;
  p_.pending = true;
}

void PlayModel::commitEntry() {
  s_.history.push(p_.entry);
  p_.pending = false;
}

// Runs from endSpin, where spin.win holds line pays only; bonusOver adds a bonus game's total to
// totalWon itself. A spin that wins no credits counts as a loss even if it led to a bonus game or
// free spins.
void PlayModel::checkGameData(Events& e) {
  auto& st = s_.stats;
  const rules::Credits win = s_.spin.win;
  const rules::Credits hold = s_.freeSpins.winHold;
  if (hold > 0 && hold > st.bestFreeSpinWin) st.bestFreeSpinWin = hold;
  if (win > st.bestOverallWin) st.bestOverallWin = win;
  if (win > 0) {
    st.wins += 1;
    const rules::Cents paid = rules::worth(win, s_.bank.creditValue);
    st.totalWon = rules::addCapped(st.totalWon, paid);
    // One of the two running streaks is zero after every spin: slot 0 counts wins in a row, slot 1
    // losses.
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
  checkProgression(e);
}

void PlayModel::checkProgression(Events& e) {
  auto& states = s_.trophies.progress;
  // Each measure read once (trophyProgress's), then every trophy against its own.
  std::int64_t measure[5];
  // -1 means not read yet, so a measure of 0 is kept. The measure's enum value indexes this array
  // unchecked and must stay below its size.
  for (int m = 0; m < 5; ++m) measure[m] = -1;
  for (int r = 0; r < rules::kProgressTrophies; ++r) {
    auto& t = states[static_cast<std::size_t>(r)];
    if (t != kNotYet) continue;
    const rules::TrophyRow& row = rules::kTrophyRows[static_cast<std::size_t>(r)];
    std::int64_t& now = measure[static_cast<int>(row.measure)];
    if (now < 0) now = trophyProgress(s_.stats, r);
    if (now >= row.threshold) {
      t = kDone;
      s_.spin.trophyTrigger = true;
      e |= Events::TrophyWon;
    }
  }
}

// With between at 3, the third counted game raises the event and restarts the count. A forced call
// restarts it too, so the next one is a full interval away.
void PlayModel::tallyGames(bool force, Events& e) {
  auto& ads = s_.ads;
  if (force) {
    ads.games = 0;
    e |= Events::InterstitialDue;
    return;
  }
  ads.games += 1;
  if (ads.games >= ads.between) {
    ads.games = 0;
    e |= Events::InterstitialDue;
  }
}

// --- the series ---

void PlayModel::seriesGoesOn(Events& e) {
  auto& free = s_.freeSpins;
  // The win of the spin that opened the series stays out of the hold, which starts at 0; later
  // wins are added. After a bonus game, spin.win already includes its total.
  if (free.trigger) {
    free.winHold = 0;
    free.played = 0;
    p_.await = Await::SeriesStart;
    e |= Events::SeriesNotice;
  } else {
    free.winHold += s_.spin.win;
    p_.await = Await::FreeSpin;
    e |= Events::FreeSpinDue;
  }
}

Events PlayModel::collectSeries() {
  Events e;
  ++steps_;
  if (p_.await != Await::SeriesCollect) return e |= Events::Refused;
  p_.await = Await::Press;
  // endSpin holds back the achievement notice when a series ends, so a trophy won on the last free
  // spin is announced here.
  if (s_.spin.trophyTrigger) {
    p_.achievementShowing = true;
    e |= Events::Achievement;
  } else {
    e |= Events::Idle;
  }
  return e;
}

// --- the bonus games ---

void PlayModel::triggerBonus(bool random, Events& e) {
  // Only the pause starts here. The kind is chosen later, and dealBonus carries the random flag
  // across when it clears the rest.
  s_.stats.bonusesPlayed += 1;
  p_.bonus.random = random;
  p_.await = Await::BonusStart;
  e |= Events::BonusTriggered;
}

// --- the bank ---

void PlayModel::checkMax() {
  s_.bank.maxLines = rules::kMaxLines;
  s_.bank.maxBet = rules::maxBet(s_.shop.levels);
}

Events PlayModel::addBet() {
  Events e;
  ++steps_;
  checkMax();
  auto& bank = s_.bank;
  // Wraps to 1 at the maximum, and also from a bet above it; a bet of 0 becomes 1.
  bank.bet = bank.bet >= bank.maxBet ? 1 : bank.bet + 1;
  return e |= Events::Changed;
}

Events PlayModel::addLine() {
  Events e;
  ++steps_;
  checkMax();
  auto& bank = s_.bank;
  bank.lines = bank.lines >= bank.maxLines ? 1 : bank.lines + 1;
  return e |= Events::Changed;
}

Events PlayModel::maxBetAndLines() {
  checkMax();
  auto& bank = s_.bank;
  // Set one below each maximum so the two ordinary steps land on it: with a maximum of 10, 9
  // becomes 10. Both steps count themselves, so one is taken back to leave a single command.
  bank.bet = bank.maxBet - 1;
  bank.lines = bank.maxLines - 1;
  addBet();
  --steps_;
  return addLine();
}

Events PlayModel::nextCreditValue() {
  Events e;
  ++steps_;
  const auto values = creditValues();
  std::size_t next = 0;  // from the last value, or one not offered: the first
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    if (values[i] == s_.bank.creditValue) {
      next = i + 1;
      break;
    }
  }
  s_.bank.creditValue = values[next];
  return e |= Events::Changed;
}

Events PlayModel::previousCreditValue() {
  const auto values = creditValues();
  const std::size_t n = values.size();
  std::size_t i = n;  // not found: treated as the first
  for (std::size_t k = 0; k < n; ++k)
    if (values[k] == s_.bank.creditValue) i = k;
  if (i == n) i = 0;
  // Going two back from index 1 would leave the list, so the first value is set directly.
  // Otherwise index 3 goes to 1 and then forward to 2, and index 0 goes to the second to last and
  // then forward to the last.
  if (i == 1 || n < 2) {
    Events e;
    ++steps_;
    s_.bank.creditValue = values[0];
    return e |= Events::Changed;
  }
  // Two back, then one forward: the same step as a press, from the value before.
  s_.bank.creditValue = i == 0 ? values[n - 2] : values[i - 2];
  return nextCreditValue();
}

// --- progress ---

Purchase PlayModel::purchaseItem(int k) {
  ++steps_;
  auto& shop = s_.shop;
  // The range test comes first because the tests after it index by k. Cash equal to the cost is
  // enough to buy.
  if (k < 0 || k >= rules::kShopItems || shop.items[static_cast<std::size_t>(k)] == rules::kOwned ||
      rules::shopItemLook(shop.items, k) == rules::kLockedLook)
    return Purchase::Refused;
  const rules::Cents cost = rules::kShopCosts[static_cast<std::size_t>(k)];
  if (s_.bank.cash < cost) return Purchase::CashShort;
  rules::applyShopItem(shop.levels, k);
  shop.items[static_cast<std::size_t>(k)] = rules::kOwned;
  s_.bank.cash -= cost;
  return Purchase::Bought;
}

Events PlayModel::resetGame() {
  Events e;
  ++steps_;
  s_.bank.cash = s_.bank.defaultCash;
  s_.trophies = Trophies{};
  return e |= Events::Changed;
}

void PlayModel::resetDate(platform::Date now, Events& e) {
  s_.daily.consecutive = 0;
  s_.daily.savedDate = now;
  e |= Events::RunReset;
}

DailyOffer PlayModel::checkDate(platform::Date now) {
  ++steps_;
  auto& d = s_.daily;
  // An offer raises the day count but leaves savedDate alone, so the span is measured from the
  // start of the run, not from the last offer.
  switch (rules::checkDay(d.currentDate.ms - d.savedDate.ms, d.consecutive)) {
    case rules::DailyCheck::Offer:
      d.consecutive += 1;
      return DailyOffer::Offer;
    case rules::DailyCheck::Reset: {
      Events e;
      resetDate(now, e);
      return DailyOffer::Reset;
    }
    case rules::DailyCheck::Nothing:
      break;
  }
  return DailyOffer::Nothing;
}

rules::DailyPay PlayModel::collectReward(platform::Date now) {
  ++steps_;
  auto& d = s_.daily;
  if (d.consecutive < 1 || d.consecutive > rules::kRewardDays) return {};
  // The unlock flag is read before it is set below, so the reward reflects whether the value was
  // already unlocked.
  const rules::DailyPay pay = rules::rewardFor(d.consecutive, s_.shop.levels.creditUnlocks[0]);
  s_.bank.cash += pay.cash;
  if (pay.unlocks25) s_.shop.levels.creditUnlocks[0] = true;
  // The final day's reward sets the count back to 0, and a further call then returns an empty pay
  // until a new offer raises it.
  if (d.consecutive == rules::kRewardDays) {
    Events e;
    resetDate(now, e);
  }
  return pay;
}

}  // namespace zestrel::state
