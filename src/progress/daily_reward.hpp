#pragma once
// The daily reward for starting the game on consecutive days: checked once at start-up, right
// after the saved game is loaded (the model's rules: rules/daily_reward.hpp). Its run and count
// are their own keys in the store ("savedDate", "consecutive"), written here when they change
// and never by saveGame. Dates are the platform's calendar clock; a clock set back offers
// nothing and breaks nothing.
#include "machine/machine_flow.hpp"
#include "machine/play.hpp"
#include "platform/scheduler.hpp"
#include "rules/daily_reward.hpp"

namespace zestrel::progress {

class DailyReward {
 public:
  DailyReward(platform::Scheduler& scheduler, machine::Play& play, machine::MachineFlow& flow)
      : scheduler_(scheduler), play_(play), flow_(flow) {}

  /// Hours since the start of the run at start-up decide: a reward due raises the count (not yet
  /// written: a reward not collected is offered again at the next start in its window) and
  /// returns true; a start past the window breaks the run (the count 0 and the date written, the
  /// store flushed); otherwise nothing.
  bool checkDate();
  /// Pays the reward of day `consecutive` (1..5): cash for days 1 to 4; on day five 100 dollars,
  /// or the 25¢ credit value the first time, and a new run starts now. The count is written and
  /// the game saved and flushed at once (a collected reward stays collected). Returns what was
  /// paid; nothing without a reward on offer.
  rules::DailyPay collectReward();

  bool has25() const { return play_.state().shop.levels.creditUnlocks[0]; }
  std::int64_t consecutive() const { return play_.state().daily.consecutive; }

 private:
  platform::Scheduler& scheduler_;
  machine::Play& play_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::progress
