#pragma once
// The bonus games played by the rules alone, for the simulator: the dispatch's draw of the game,
// its start, and the game itself through its prize rules (rules/bonus_prizes.hpp), drawing from
// the game stream in the order the screens draw. The player's choices are the player's: a crate
// chosen at random from those still closed (from the player's own stream), let-it-ride's COLLECT
// by the policy.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "rules/bonus_prizes.hpp"
#include "rules/money.hpp"
#include "rules/outcome.hpp"
#include "rules/player_policy.hpp"

namespace zestrel::rules {

struct BonusPlayed {
  int kind = -1;       ///< the game played (BonusKind), -1 none
  int multiplier = 1;  ///< the multiplier after the clamp (it stays in force)
  Credits total = 0;
};

/// Whether the bonus games are in the machine.
inline constexpr bool kBonusGamesPlayed = true;

/// The ticks of a wheel spin for each of its draws (speed 6..11, reduction 0.1..0.4), counted
/// once by the wheel's own rule.
inline int wheelTicks(const WheelSpinDraw& d) {
  static const auto ticks = [] {
    std::array<std::array<int, 5>, 12> t{};
    for (int speed = 6; speed <= 11; ++speed)
      for (int r = 1; r <= 4; ++r)
        t[static_cast<std::size_t>(speed)][static_cast<std::size_t>(r)] =
            wheelSpinTicks(speed, r / 10.0);
    return t;
  }();
  const auto speed = static_cast<std::size_t>(d.speed);
  const auto r = static_cast<std::size_t>(d.reduction * 10 + 0.5);
  if (speed < 6 || speed > 11 || r < 1 || r > 4 || speed != d.speed)
    return wheelSpinTicks(d.speed, d.reduction);
  return ticks[speed][r];
}

/// The crate the player opens: one of those still closed, at random (items: 1 while closed).
template <class PlayerRng>
int chooseCrate(const std::array<bool, kPickItems>& closed, PlayerRng& player) {
  int left = 0;
  for (bool c : closed) left += c;
  int j = uniformIndex(player, left);
  for (int i = 0; i < kPickItems; ++i)
    if (closed[static_cast<std::size_t>(i)] && j-- == 0) return i;
  return -1;
}

/// Die numbers in order, at most six, without the heap: the simulator's lists of good and bad
/// numbers for chooseBadRoll.
class DieNumbers {
 public:
  DieNumbers() = default;
  DieNumbers(std::initializer_list<int> numbers) {
    for (int n : numbers) push_back(n);
  }
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  int operator[](std::size_t i) const { return numbers_[i]; }
  int* begin() { return numbers_.data(); }
  void push_back(int n) {
    numbers_[static_cast<std::size_t>(count_++)] = n;
    mask_ |= 1u << n;
  }
  void erase(int* at) {
    mask_ &= ~(1u << *at);
    for (int* end = numbers_.data() + --count_; at < end; ++at) at[0] = at[1];
  }
  bool holds(int n) const { return (mask_ >> n) & 1; }

 private:
  std::array<int, 6> numbers_{};
  int count_ = 0;
  unsigned mask_ = 0;  ///< bit n: n is in the list (die numbers 1..6)
};

/// Plays bonus games for one player policy. What the policy decides on a ladder is worked out
/// once for each ladder a game can deal (its start total and first rung step) and kept.
class BonusPlay {
 public:
  explicit BonusPlay(const PlayerPolicy& policy) : policy_(policy) {}

  /// Plays the bonus that starts at the multiplier in force. timings: also draw what decides
  /// only timings (the die's roll lengths).
  template <class Rng, class PlayerRng>
  BonusPlayed play(int multiplierInForce, Rng& game, PlayerRng& player, bool timings);

  /// Bit i: the player collects on rung i of the ladder (planRide's collect).
  unsigned collectRungs(Credits startTotal, int k0, const Ladder& rungs) {
    // Start totals 20 x 1..25 and the fixed 250, first steps 1..6: one place each.
    std::size_t at = 0;
    if (startTotal != kFixedStartTotal) {
      if (startTotal % 20 != 0 || startTotal < 20 || startTotal > 500) return plan(rungs);
      at = static_cast<std::size_t>(startTotal / 20);
    }
    if (k0 < 0 || k0 >= 8) return plan(rungs);
    std::uint16_t& slot = plans_[at * 8 + static_cast<std::size_t>(k0)];
    if (slot == 0) slot = static_cast<std::uint16_t>(plan(rungs));  // the top rung's bit is set
    return slot;
  }

 private:
  unsigned plan(const Ladder& rungs) const {
    const RidePlan p = planRide(policy_, rungs);
    unsigned bits = 0;
    for (std::size_t i = 0; i < kLadderRungs; ++i) bits |= static_cast<unsigned>(p.collect[i]) << i;
    return bits;
  }

  PlayerPolicy policy_;
  std::array<std::uint16_t, 26 * 8> plans_{};  ///< collectRungs by start total and k0, 0: not yet
};

template <class Rng, class PlayerRng>
BonusPlayed BonusPlay::play(int multiplierInForce, Rng& game, PlayerRng& player, bool timings) {
  Rng& src = game;
  BonusPlayed out;
  const BonusKind kind = drawBonusKind(src);
  const BonusStart start = bonusStart(kind, multiplierInForce, src);
  out.kind = static_cast<int>(kind);
  out.multiplier = start.multiplier;
  const Credits m = start.multiplier, low = 10 * m, high = 20 * m, step = 5;
  auto roll = [&] {
    const int face = rollFace(6, src);
    if (timings) (void)rollDurationMs(src);
    return face;
  };
  switch (kind) {
    case BonusKind::ChooseTillCollect: {
      const auto items = dealItems(kCollectItems, low, high, step, src);
      // The crates still closed in order, four bits each: the player opens one of them at
      // random, as chooseCrate does.
      std::uint64_t closed = 0;
      for (int i = kPickItems - 1; i >= 0; --i)
        closed = closed << 4 | static_cast<std::uint64_t>(i);
      out.total = start.startTotal;
      for (int left = kPickItems;; --left) {
        const auto shift = 4 * static_cast<unsigned>(uniformIndex(player, left));
        const Credits c = items[(closed >> shift) & 15];
        if (c == kCollect) break;
        out.total += c;
        closed = (closed & ((std::uint64_t{1} << shift) - 1)) | ((closed >> (shift + 4)) << shift);
      }
      break;
    }
    case BonusKind::WheelSpin: {
      auto values = wheelValues(low, high, step, src);
      int pos = drawWheelStart(src);
      out.total = start.startTotal;
      for (int spins = 1;; ++spins) {
        const WheelSpinDraw d = drawWheelSpin(src);
        pos = (pos + wheelTicks(d)) % kWheelSegments;
        const Credits v = values[static_cast<std::size_t>(pos)];
        if (v == kWheelX) break;
        out.total += v;
        if (wheelGrowsX(spins)) {
          const int x = drawNewX(values, src);
          if (x >= 0) values[static_cast<std::size_t>(x)] = kWheelX;
        }
      }
      break;
    }
    case BonusKind::LetItRide: {
      const int k0 = drawRungStep(start.multiplier, src);
      const Ladder rungs = ladderValues(start.startTotal, k0, kRungFactor);
      DieNumbers good = {1, 2, 3, 4, 5, 6}, bad;
      chooseBadRoll(0, good, bad, src);
      const unsigned collect = collectRungs(start.startTotal, k0, rungs);
      int rung = 0;
      for (;;) {
        if ((collect >> rung) & 1) break;  // COLLECT
        if (bad.holds(roll())) {
          rung = rung > 0 ? rung - 1 : 0;  // down a rung (on the bottom rung: the start total)
          break;
        }
        ++rung;
        if (rung == kRungs - 1) break;  // the top rung ends the game
        chooseBadRoll(rung, good, bad, src);
      }
      out.total = rungs[static_cast<std::size_t>(rung)];
      break;
    }
    case BonusKind::GameBoard: {
      const auto board = getBoardValues(low, high, step, src);
      Credits credits = start.startTotal, multiplier = 1;
      int at = 0;
      for (bool on = true; on;) {
        int steps = roll();
        while (steps > 0) {
          ++at;
          --steps;
          if (at == kBoardSpaces - 1) {  // the finish: its prize, and the end
            credits += board[static_cast<std::size_t>(at)].prize;
            on = false;
            break;
          }
        }
        if (!on) break;
        const BoardSpace& here = board[static_cast<std::size_t>(at)];
        if (here.kind == SpaceKind::Collect) break;
        if (here.kind == SpaceKind::Multiplier)
          multiplier += 1;
        else
          credits += here.prize;
      }
      out.total = credits * multiplier;
      break;
    }
  }
  return out;
}

/// Plays one bonus that starts at the multiplier in force (BonusPlay::play, nothing kept).
template <class Rng, class PlayerRng>
BonusPlayed playBonusGame(const PlayerPolicy& policy, int multiplierInForce, Rng& game,
                          PlayerRng& player, bool timings) {
  BonusPlay b(policy);
  return b.play(multiplierInForce, game, player, timings);
}

}  // namespace zestrel::rules
