/*
 * Works out wheel timing, wheel growth and ladder values from the arguments alone, with no draws
 * and no kept state.
 */
#include "rules/bonus_prizes.hpp"

namespace zestrel::rules {

int wheelTickIntervalMs(double speed) {
  if (speed >= 10) return 75;
  if (speed >= 5) return 100;
  if (speed >= 3) return 175;
  if (speed >= 2) return 200;
  if (speed >= 1) return 250;
  if (speed > 0) return 350;
  return 0;
}

int wheelSpinTicks(double speed, double reduction) {
  // Written as a negation so that NaN also returns 0; with a positive speed, a reduction of 0
  // would loop forever.
  if (!(reduction > 0)) return 0;
  int ticks = 0;
  // Subtracts step by step because rounding can make a division give another count.
  do {
    speed -= reduction;
    ++ticks;
  } while (speed > 0);
  return ticks;
}

bool wheelGrowsX(int spinCount) {
  static constexpr bool kGrows[] = {false, false, false, true,  false,
                                    true,  false, true,  false, true};
  return spinCount >= 0 && spinCount < static_cast<int>(std::size(kGrows)) &&
         kGrows[static_cast<std::size_t>(spinCount)];
}

std::array<Credits, kRungs> ladderValues(Credits startTotal, int k0, int factor) {
  std::array<Credits, kRungs> v{};
  v[0] = startTotal;
  Credits k = k0;
  for (int i = 1; i < kRungs; ++i) {
    // With startTotal 40, k0 2 and factor 5 the rungs run 40, 90, 165, 265.
    v[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i - 1)] + k * factor * factor;
    k += 1;
  }
  return v;
}

}  // namespace zestrel::rules
