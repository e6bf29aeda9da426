#pragma once
// The prize rules of the four bonus games and the die, as pure functions of the game stream's
// draws. Each function draws in the order its comment gives, so a script of draws plays a known
// game and the simulator plays exactly what the screens play.
//
// The functions take any generator with next() (the game passes its stream; the simulator its
// own generators, whose draws then inline).
//
// Amounts are whole credits. m is the bonus multiplier after the clamp (1 to 5); low and high are
// 10 x m and 20 x m; step is the prize step 5.
#include <array>
#include <cstdint>

#include "platform/random_source.hpp"
#include "rules/draw_index.hpp"
#include "rules/money.hpp"
#include "rules/shuffle.hpp"

namespace zestrel::rules {

using platform::RandomSource;

/// floor(u x n) for one draw u: a whole number 0..n-1, uniform (a draw a hair below 1 that rounds
/// u x n up to n still counts as n - 1).
template <class Rng>
int drawIndex(Rng& rng, int n) {
  if (n <= 1) {
    (void)uniformIndex(rng, 2);  // one draw, whatever it is
    return 0;
  }
  return uniformIndex(rng, n);
}

// --- dispatch ---

/// Whether the bonus games are in the machine (the exact math's switch).
inline constexpr bool kBonusGamesPlayed = true;

/// The games in the order of the draw: i = floor(u x 4) picks the game at position i.
enum class BonusKind { ChooseTillCollect, WheelSpin, LetItRide, GameBoard };
inline constexpr int kBonusKinds = 4;
/// One draw.
template <class Rng>
BonusKind drawBonusKind(Rng& rng) {
  return static_cast<BonusKind>(drawIndex(rng, kBonusKinds));
}

inline constexpr int kMaxBonusMultiplier = 5;
/// The start total of a game played at the fixed value (the multiplier was 0).
inline constexpr Credits kFixedStartTotal = 250;

struct BonusStart {
  int multiplier = 1;      ///< The clamped multiplier m, 1..5.
  Credits startTotal = 0;  ///< Credits the game starts from.
};
/// The clamp and the start total: a multiplier above 5 becomes 5; 0 becomes 1 with the fixed start
/// total 250 (no draw); otherwise base x m x k with k = floor(u x 5) + 1 (one draw). The base is 10
/// for the game board, 20 for the other games.
template <class Rng>
BonusStart bonusStart(BonusKind kind, int multiplierInForce, Rng& rng) {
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

// --- choose-till-collect ---

inline constexpr int kPickItems = 15;
inline constexpr int kCollectItems = 5;
/// The content of an item that ends the game ("COLLECT"); every prize is above 0.
inline constexpr Credits kCollect = 0;
/// The deal of the fifteen items, item01 first: a list of `collect` COLLECT entries then one prize
/// per remaining item, each (floor(u x (high - low + 1)) + low) x step (15 - collect draws); then
/// for each item in turn an entry drawn uniformly from those left and taken out (15 draws, the last
/// from a list of one).
template <class Rng>
std::array<Credits, kPickItems> dealItems(int collect, Credits low, Credits high, Credits step,
                                          Rng& rng) {
  std::array<Credits, kPickItems> contents{};
  int n = 0;
  for (; n < collect && n < kPickItems; ++n) contents[static_cast<std::size_t>(n)] = kCollect;
  const int span = static_cast<int>(high - low + 1);
  for (; n < kPickItems; ++n)
    contents[static_cast<std::size_t>(n)] = (drawIndex(rng, span) + low) * step;
  // The entries left, as their places in `contents` in order, four bits each.
  static_assert(kPickItems <= 15);
  std::uint64_t left = 0;
  for (int i = kPickItems - 1; i >= 0; --i) left = left << 4 | static_cast<std::uint64_t>(i);
  std::array<Credits, kPickItems> items{};
  for (int i = 0; i < kPickItems; ++i) {
    const auto shift = 4 * static_cast<unsigned>(drawIndex(rng, kPickItems - i));
    items[static_cast<std::size_t>(i)] = contents[(left >> shift) & 15];
    // Taken out of the list, keeping the order of the others.
    left = (left & ((std::uint64_t{1} << shift) - 1)) | ((left >> (shift + 4)) << shift);
  }
  return items;
}

// --- wheel spin ---

inline constexpr int kWheelSegments = 9;
/// The entry of an X segment (it ends the game); every prize is above 0.
inline constexpr Credits kWheelX = 0;
/// The segments s1..s9: eight prizes step x (high + floor(u x (high - low))) (8 draws), then "X"
/// after them, then the nine shuffled (a Fisher-Yates pass from the last entry down, 8 draws).
template <class Rng>
std::array<Credits, kWheelSegments> wheelValues(Credits low, Credits high, Credits step, Rng& rng) {
  std::array<Credits, kWheelSegments> v{};
  const int span = static_cast<int>(high - low);
  for (int i = 0; i < kWheelSegments - 1; ++i)
    v[static_cast<std::size_t>(i)] = step * (high + drawIndex(rng, span));
  v[kWheelSegments - 1] = kWheelX;
  shuffle(v.begin(), v.end(), rng);
  return v;
}
/// The first lit segment, 0..8 (one draw).
template <class Rng>
int drawWheelStart(Rng& rng) {
  return drawIndex(rng, kWheelSegments);
}

/// How a spin runs: the light moves one segment per tick while speed, less reduction at every
/// tick, stays above 0.
struct WheelSpinDraw {
  double speed = 0;      ///< 6..11
  double reduction = 0;  ///< 0.1..0.4
};
/// speed = 5 + floor(u x 6) + 1, then reduction = (floor(u x 4) + 1) / 10 (2 draws).
template <class Rng>
WheelSpinDraw drawWheelSpin(Rng& rng) {
  WheelSpinDraw d;
  d.speed = 5 + drawIndex(rng, 6) + 1;
  d.reduction = (drawIndex(rng, 4) + 1) / 10.0;
  return d;
}
/// The wait after a tick that left the speed at `speed`, ms; 0 when the spin stops there.
int wheelTickIntervalMs(double speed);
/// The ticks a spin takes: the fewest subtractions of reduction (64-bit, one at a time) that bring
/// speed to 0 or below.
int wheelSpinTicks(double speed, double reduction);
/// wheelSpinTicks of a spin's draw, from a table of every speed and reduction a draw can give
/// (worked out once by the wheel's own rule).
int wheelTicks(const WheelSpinDraw& d);
/// Whether a won spin grows one more X segment: after the 3rd, 5th, 7th and 9th spin.
bool wheelGrowsX(int spinCount);
/// The segment that turns into X: drawn uniformly from all nine until one that is not X comes up
/// (one or more draws). -1 when every segment is X already (no draw).
template <class Rng>
int drawNewX(const std::array<Credits, kWheelSegments>& values, Rng& rng) {
  bool any = false;
  for (Credits v : values) any = any || v != kWheelX;
  if (!any) return -1;
  for (;;) {
    const int i = drawIndex(rng, kWheelSegments);
    if (values[static_cast<std::size_t>(i)] != kWheelX) return i;
  }
}

// --- game board ---

inline constexpr int kBoardSpaces = 19;
enum class SpaceKind { Start, Prize, Multiplier, Collect, Finish };
struct BoardSpace {
  SpaceKind kind = SpaceKind::Start;
  Credits prize = 0;  ///< Prize and Finish spaces.
};
/// The board, space 0 (start) to 18 (finish). A prize with raise b is step x (floor(u x (high -
/// low + 1)) + low + b). Draws: the first run r = 2 + floor(u x 3); then for spaces 1..18 in
/// order: the finish (b += 10) draws its prize; while the run lasts, a space draws floor(u x 3) and
/// is "x1" on 0, else draws its prize; a space after the run is COLLECT (b += 5) and draws the
/// next run.
template <class Rng>
std::array<BoardSpace, kBoardSpaces> getBoardValues(Credits low, Credits high, Credits step,
                                                    Rng& rng) {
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

// --- let-it-ride ---

inline constexpr int kRungs = 9;
inline constexpr int kRungFactor = 5;
/// The first rung step k0: m + floor(u x 2) (one draw).
template <class Rng>
int drawRungStep(int multiplier, Rng& rng) {
  return multiplier + drawIndex(rng, 2);
}
/// The rung values bottom first: the start total, then v += k x factor x factor with k = k0, k0 + 1
/// ... for each rung up. No draws.
std::array<Credits, kRungs> ladderValues(Credits startTotal, int k0, int factor);

/// Whether a new bad number is due on reaching `rung` (and at the start, rung 0) with `good` good
/// numbers left: rung 0 with more than 5 good, rung 2 more than 4, rung 4 more than 3, rung 5 or
/// higher more than 2.
constexpr bool badRollDue(int rung, int good) {
  return (rung == 0 && good > 5) || (rung == 2 && good > 4) || (rung == 4 && good > 3) ||
         (rung >= 5 && good > 2);
}
/// After reaching `rung` (and at the start, rung 0): when badRollDue, a new bad number is drawn
/// uniformly from the good numbers `diceValues` (in their order; one draw) and moved to the end of
/// `badRolls`. Returns whether one was drawn. The lists are the game's vectors, or any list with
/// their size, indexing, push_back and erase.
template <class Numbers, class Rng>
bool chooseBadRoll(int rung, Numbers& diceValues, Numbers& badRolls, Rng& rng) {
  const auto g = static_cast<int>(diceValues.size());
  if (!badRollDue(rung, g)) return false;
  const auto j = static_cast<std::ptrdiff_t>(drawIndex(rng, g));
  badRolls.push_back(diceValues[static_cast<std::size_t>(j)]);
  diceValues.erase(diceValues.begin() + j);
  return true;
}

// --- the die ---

/// A face 1..faces (one draw).
template <class Rng>
int rollFace(int faces, Rng& rng) {
  return drawIndex(rng, faces) + 1;
}
/// How long a roll lasts, 1000..2300 ms whole (one draw).
template <class Rng>
int rollDurationMs(Rng& rng) {
  return 1000 + drawIndex(rng, 1301);
}

}  // namespace zestrel::rules
