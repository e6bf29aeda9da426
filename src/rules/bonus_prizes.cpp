/*
 * Works out the wheel's tick timing and growth and the ladder's amounts from values already drawn,
 * so nothing here consumes a draw. The tick count decides where the light stops, so wheelTicks
 * fills its table through wheelSpinTicks and falls back on it for any other input.
 */
#include "rules/bonus_prizes.hpp"
#include <array>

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
  // The negated test also catches NaN; a reduction of zero would never bring a positive speed
  // down.
  if (!(reduction > 0)) return 0;
  int ticks = 0;
  do {
    // Rounding builds up over the subtractions, so a division could give a different count.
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
    // From 100 with k0 2 and factor 5: 100, 150, 225, 325.
    v[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i - 1)] + k * factor * factor;
    k += 1;
  }
  return v;
}

int wheelTicks(const WheelSpinDraw& d) {
  static const auto ticks = [] {
    std::array<std::array<int, 5>, 12> t{};
    for (int speed = 6; speed <= 11; ++speed)
      for (int r = 1; r <= 4; ++r)
        t[static_cast<std::size_t>(speed)][static_cast<std::size_t>(r)] =
            wheelSpinTicks(speed, r / 10.0);
    return t;
  }();
  static constexpr double kTenths[5] = {0.0, 1 / 10.0, 2 / 10.0, 3 / 10.0, 4 / 10.0};
  const auto speed = static_cast<std::size_t>(d.speed);
  const auto r = static_cast<std::size_t>(d.reduction * 10 + 0.5);
  // The cast and the rounding both accept nearby values, so each is compared with its exact input.
  if (speed < 6 || speed > 11 || r < 1 || r > 4 || static_cast<double>(speed) != d.speed ||
      kTenths[r] != d.reduction)
    return wheelSpinTicks(d.speed, d.reduction);
  return ticks[speed][r];
}

}  // namespace zestrel::rules
