#pragma once
// The daily reward for starting the game on consecutive days: checked once at start-up, right
// after the saved game is loaded. Its run and count are its own keys in the store ("savedDate",
// "consecutive"), written when they change here and never by saveGame. Dates are the platform's
// calendar clock; a clock set back offers nothing and breaks nothing.
#include "machine/machine_flow.hpp"
#include "platform/scheduler.hpp"
#include "rules/daily_reward.hpp"
#include "state/game_state.hpp"

namespace zestrel::progress {

class DailyReward {
 public:
  struct Parts {
    state::Daily& daily;
    state::Bank& bank;
    state::ShopLevels& levels;  ///< The 25¢ credit value that day five unlocks.
  };
  DailyReward(platform::Scheduler& scheduler, Parts parts, machine::MachineFlow& flow)
      : scheduler_(scheduler), s_(parts), flow_(flow) {}

  /// Hours since the start of the run at start-up decide: a reward due raises the count (not yet
  /// written: a reward not collected is offered again at the next start in its window) and
  /// returns true; a start past the window breaks the run (resetDate); otherwise nothing.
  bool checkDate();
  /// Pays the reward of day `consecutive` (1..5): cash for days 1 to 4; on day five 100 dollars,
  /// or the 25¢ credit value the first time, and a new run starts now. The count is written and
  /// the game saved. Returns what was paid; nothing without a reward on offer.
  rules::DailyPay collectReward();
  /// Ends the run and starts a new one now: the count 0 and the date written, the store flushed.
  void resetDate();

  bool has25() const { return s_.levels.creditUnlocks[0]; }
  std::int64_t consecutive() const { return s_.daily.consecutive; }

 private:
  platform::Scheduler& scheduler_;
  Parts s_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::progress
