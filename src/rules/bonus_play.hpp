#pragma once
// The bonus games played by the rules alone, for the simulator: the dispatch's draw of the game,
// its start, and the game itself through its prize rules, with the player's choices made by the
// player policy and the player's own stream.
#include "rules/money.hpp"
#include "rules/player_policy.hpp"

namespace zestrel::rules {

struct BonusPlayed {
  int kind = -1;        ///< the game played, in the order of the dispatch's draw; -1: none
  int multiplier = 1;   ///< the multiplier after the clamp (it stays in force)
  Credits total = 0;
};

/// Whether the bonus games' prize rules are in (until then a bonus pays nothing here, as it does
/// on the machine).
inline constexpr bool kBonusGamesPlayed = false;

/// Plays the bonus that starts at the multiplier in force. timings: also draw what decides only
/// timings.
template <class Rng, class PlayerRng>
BonusPlayed playBonusGame(const PlayerPolicy&, int multiplierInForce, Rng&, PlayerRng&, bool) {
  BonusPlayed b;
  b.multiplier = multiplierInForce > 5 ? 5 : (multiplierInForce < 1 ? 1 : multiplierInForce);
  return b;
}

}  // namespace zestrel::rules
