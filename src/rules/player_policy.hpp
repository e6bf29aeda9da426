#pragma once
// How a simulated player plays the bonus games where the player decides anything. Crates are
// opened at random (their contents were dealt at random, so any order of opening plays the same
// game), the wheel and the die only need a tap, and let-it-ride's COLLECT follows a stated policy:
// the best one for the expected total, or collecting on reaching a given rung.
#include <array>
#include <cstdint>
#include <string>

#include "rules/bonus_prizes.hpp"
#include "rules/money.hpp"

namespace zestrel::rules {

inline constexpr int kLadderRungs = kRungs;
using Ladder = std::array<Credits, kLadderRungs>;  ///< rung values, bottom first

struct PlayerPolicy {
  enum class Ride : std::uint8_t {
    Best,       ///< collect when the rung is worth at least what rolling on is worth
    CollectAt,  ///< collect on reaching rung `collectRung` (8: never; ride to the top or fall)
  };
  Ride ride = Ride::Best;
  int collectRung = 8;
  /// "best" or "rung N".
  std::string text() const;
  /// Reads "best" or a rung 0..8; false for anything else.
  static bool parse(const std::string& text, PlayerPolicy& out);
  friend bool operator==(const PlayerPolicy&, const PlayerPolicy&) = default;
};

/// The crate the player opens: one of those still closed, at random (closed: true while closed;
/// one draw of the player's own stream).
template <class PlayerRng>
int chooseCrate(const std::array<bool, kPickItems>& closed, PlayerRng& player) {
  int left = 0;
  for (bool c : closed) left += c;
  int j = uniformIndex(player, left);
  for (int i = 0; i < kPickItems; ++i)
    if (closed[static_cast<std::size_t>(i)] && j-- == 0) return i;
  return -1;
}

/// Bad die numbers while the token stands on a rung (as the ladder draws them: one from the
/// start, two from rung 2, three from rung 4, four from rung 5 on).
int rideBadNumbers(int rung);
/// Chance that a roll on that rung is good (the token climbs): (6 - bad numbers) / 6.
double rideGoodChance(int rung);

/// What the rest of the ladder is worth from each rung with the policy (the top rung ends the
/// game; a bad roll pays the rung below, the start total on the bottom rung), and whether the
/// player collects there.
struct RidePlan {
  std::array<double, kLadderRungs> value{};
  std::array<bool, kLadderRungs> collect{};
};
RidePlan planRide(const PlayerPolicy& policy, const Ladder& rungs);

}  // namespace zestrel::rules
