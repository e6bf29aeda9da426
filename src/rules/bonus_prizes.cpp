#include "rules/bonus_prizes.hpp"

#include <utility>

#include "rules/shuffle.hpp"

namespace zestrel::rules {

int drawIndex(RandomSource& rng, int n) {
  if (n <= 1) {
    (void)rng.next();
    return 0;
  }
  const int r = static_cast<int>(rng.next() * n);
  return r >= n ? n - 1 : r;
}

BonusKind drawBonusKind(RandomSource& rng) {
  return static_cast<BonusKind>(drawIndex(rng, kBonusKinds));
}

BonusStart bonusStart(BonusKind kind, int multiplierInForce, RandomSource& rng) {
  BonusStart s;
  int m = multiplierInForce > kMaxBonusMultiplier ? kMaxBonusMultiplier : multiplierInForce;
  if (m <= 0) {
    s.multiplier = 1;
    s.startTotal = kFixedStartTotal;
    return s;
  }
  const Credits base = kind == BonusKind::GameBoard ? 10 : 20;
  const int k = drawIndex(rng, 5) + 1;
  s.multiplier = m;
  s.startTotal = base * m * k;
  return s;
}

std::array<Credits, kPickItems> dealItems(int collect, Credits low, Credits high, Credits step,
                                          RandomSource& rng) {
  std::array<Credits, kPickItems> contents{};
  int n = 0;
  for (; n < collect && n < kPickItems; ++n) contents[static_cast<std::size_t>(n)] = kCollect;
  const int span = static_cast<int>(high - low + 1);
  for (; n < kPickItems; ++n)
    contents[static_cast<std::size_t>(n)] = (drawIndex(rng, span) + low) * step;
  std::array<Credits, kPickItems> items{};
  for (int i = 0; i < kPickItems; ++i) {
    const int left = kPickItems - i;
    const auto j = static_cast<std::size_t>(drawIndex(rng, left));
    items[static_cast<std::size_t>(i)] = contents[j];
    // Taken out of the list, keeping the order of the others.
    for (auto k = j; k + 1 < static_cast<std::size_t>(left); ++k) contents[k] = contents[k + 1];
  }
  return items;
}

std::array<Credits, kWheelSegments> wheelValues(Credits low, Credits high, Credits step,
                                                RandomSource& rng) {
  std::array<Credits, kWheelSegments> v{};
  const int span = static_cast<int>(high - low);
  for (int i = 0; i < kWheelSegments - 1; ++i)
    v[static_cast<std::size_t>(i)] = step * (high + drawIndex(rng, span));
  v[kWheelSegments - 1] = kWheelX;
  shuffle(v.begin(), v.end(), rng);
  return v;
}

int drawWheelStart(RandomSource& rng) {
  return drawIndex(rng, kWheelSegments);
}

WheelSpinDraw drawWheelSpin(RandomSource& rng) {
  WheelSpinDraw d;
  d.speed = 5 + drawIndex(rng, 6) + 1;
  d.reduction = (drawIndex(rng, 4) + 1) / 10.0;
  return d;
}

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
  if (!(reduction > 0)) return 0;
  int ticks = 0;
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

int drawNewX(const std::array<Credits, kWheelSegments>& values, RandomSource& rng) {
  bool any = false;
  for (Credits v : values) any = any || v != kWheelX;
  if (!any) return -1;
  for (;;) {
    const int i = drawIndex(rng, kWheelSegments);
    if (values[static_cast<std::size_t>(i)] != kWheelX) return i;
  }
}

std::array<BoardSpace, kBoardSpaces> getBoardValues(Credits low, Credits high, Credits step,
                                                    RandomSource& rng) {
  std::array<BoardSpace, kBoardSpaces> board{};
  const int span = static_cast<int>(high - low + 1);
  auto prize = [&](Credits raise) { return step * (drawIndex(rng, span) + low + raise); };
  Credits raise = 0;
  int run = 2 + drawIndex(rng, 3);
  for (int i = 1; i < kBoardSpaces; ++i) {
    auto& space = board[static_cast<std::size_t>(i)];
    if (i == kBoardSpaces - 1) {
      raise += 10;
      space = {SpaceKind::Finish, prize(raise)};
    } else if (run > 0) {
      run -= 1;
      if (drawIndex(rng, 3) == 0)
        space = {SpaceKind::Multiplier, 0};
      else
        space = {SpaceKind::Prize, prize(raise)};
    } else {
      space = {SpaceKind::Collect, 0};
      raise += 5;
      run = 2 + drawIndex(rng, 3);
    }
  }
  return board;
}

int drawRungStep(int multiplier, RandomSource& rng) {
  return multiplier + drawIndex(rng, 2);
}

std::array<Credits, kRungs> ladderValues(Credits startTotal, int k0, int factor) {
  std::array<Credits, kRungs> v{};
  v[0] = startTotal;
  Credits k = k0;
  for (int i = 1; i < kRungs; ++i) {
    v[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i - 1)] + k * factor * factor;
    k += 1;
  }
  return v;
}

bool chooseBadRoll(int rung, std::vector<int>& diceValues, std::vector<int>& badRolls,
                   RandomSource& rng) {
  const auto g = static_cast<int>(diceValues.size());
  const bool due =
      (rung == 0 && g > 5) || (rung == 2 && g > 4) || (rung == 4 && g > 3) || (rung >= 5 && g > 2);
  if (!due) return false;
  const auto j = static_cast<std::ptrdiff_t>(drawIndex(rng, g));
  badRolls.push_back(diceValues[static_cast<std::size_t>(j)]);
  diceValues.erase(diceValues.begin() + j);
  return true;
}

int rollFace(int faces, RandomSource& rng) {
  return drawIndex(rng, faces) + 1;
}

int rollDurationMs(RandomSource& rng) {
  return 1000 + drawIndex(rng, 1301);
}

}  // namespace zestrel::rules
