/*
 * Turns the day check into an offer and a payment: checkDate() raises the count in memory, and
 * collectReward() pays by it and stores it.
 */
#include "progress/daily_reward.hpp"

namespace zestrel::progress {

bool DailyReward::checkDate() {
  auto& d = s_.daily;
  switch (rules::checkDay(d.currentDate.ms - d.savedDate.ms, d.consecutive)) {
    case rules::DailyCheck::Offer:
      d.consecutive += 1;
      return true;
    case rules::DailyCheck::Reset:
      resetDate();
      return false;
    case rules::DailyCheck::Nothing:
      break;
  }
  return false;
}

rules::DailyPay DailyReward::collectReward() {
  auto& d = s_.daily;
  if (d.consecutive < 1 || d.consecutive > rules::kRewardDays) return {};
  // has25() must be read before the unlock below changes its answer.
  const rules::DailyPay pay = rules::rewardFor(d.consecutive, has25());
  s_.bank.cash += pay.cash;
  if (pay.unlocks25) s_.levels.creditUnlocks[0] = true;
  // On the last day the count is zeroed first, so 0 is stored; day 3 stores 3.
  if (d.consecutive == rules::kRewardDays) resetDate();
  flow_.writeConsecutive();
  flow_.saveGame();
  return pay;
}

void DailyReward::resetDate() {
  s_.daily.consecutive = 0;
  flow_.writeConsecutive();
  s_.daily.savedDate = scheduler_.date();
  flow_.writeSavedDate();
  flow_.flush();
}

}  // namespace zestrel::progress
