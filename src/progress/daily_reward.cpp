#include "progress/daily_reward.hpp"

namespace zestrel::progress {

bool DailyReward::checkDate() {
  switch (play_.checkDate(scheduler_.date())) {
    case state::DailyOffer::Offer:
      return true;
    case state::DailyOffer::Reset:
      flow_.writeConsecutive();
      flow_.writeSavedDate();
      flow_.flush();
      return false;
    case state::DailyOffer::Nothing:
      break;
  }
  return false;
}

rules::DailyPay DailyReward::collectReward() {
  const std::int64_t day = play_.state().daily.consecutive;
  if (day < 1 || day > rules::kRewardDays) return {};
  const rules::DailyPay pay = play_.collectReward(scheduler_.date());
  if (play_.state().daily.consecutive == 0) flow_.writeSavedDate();  // a new run starts now
  flow_.writeConsecutive();
  // The reward, the unlock and the run reach storage together, now.
  flow_.saveGame();
  flow_.flush();
  return pay;
}

}  // namespace zestrel::progress
