#pragma once
// The daily reward: a run of up to five days counted from the moment the run started. The reward
// of day n is due at a start between 24 x n and 24 x (n + 1) hours after the start of the run,
// once the rewards of days 1 to n - 1 have been collected; a start later than that breaks the run.
#include <cstdint>

#include "rules/money.hpp"
#include "rules/tables.hpp"

namespace zestrel::rules {

inline constexpr std::int64_t kMsPerHour = 3600000;
inline constexpr int kRewardDays = 5;

enum class DailyCheck {
  Nothing,  ///< Too early (or the clock was set back): no reward, the run goes on.
  Offer,    ///< The reward of day consecutive + 1 is due.
  Reset,    ///< The run is broken: a new one starts now.
};

/// sinceRunStartMs: now minus the start of the run (negative when the clock was set back);
/// consecutive: rewards counted in the run so far (0..5). At exactly 24 x (c + 2) hours nothing
/// happens: the window is closed at its end, the run breaks only after it.
constexpr DailyCheck checkDay(std::int64_t sinceRunStartMs, std::int64_t consecutive) {
  const std::int64_t day = 24 * kMsPerHour;
  const std::int64_t opens = day * (consecutive + 1), closes = day * (consecutive + 2);
  if (sinceRunStartMs >= opens && sinceRunStartMs < closes) return DailyCheck::Offer;
  if (sinceRunStartMs > closes) return DailyCheck::Reset;
  return DailyCheck::Nothing;
}

/// What collecting the reward of day 1..5 gives: cash, or (on day five, the first time) the 25¢
/// credit value instead of cash.
struct DailyPay {
  Cents cash;
  bool unlocks25 = false;
};
constexpr DailyPay rewardFor(std::int64_t day, bool has25) {
  if (day < 1 || day > kRewardDays) return {};
  if (day == kRewardDays && !has25) return {Cents(0), true};
  return {kCashRewards[static_cast<std::size_t>(day - 1)], false};
}

}  // namespace zestrel::rules
