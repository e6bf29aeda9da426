#pragma once
// Everything that decides the odds of a machine: the shop's levels as the machine reads them, the
// bet and lines in play, and how bonus games are played where the player decides.
#include "rules/money.hpp"
#include "rules/player_policy.hpp"
#include "rules/shop.hpp"
#include "rules/strips.hpp"

namespace zestrel::rules {

struct MachineSetup {
  StripLevels symbols;
  int wildReelPoints = 0;  ///< 0..2
  bool randomBonusOn = true;
  int randomBonusPoints = 2;  ///< the sum of the random-bonus chance points
  bool respinOn = false;
  int respinPoints = 0;    ///< 0..2
  int extraFreeSpins = 0;  ///< 0..2
  int bet = 1;             ///< credits per line
  int lines = 15;          ///< lines in play, 1..15
  PlayerPolicy policy;
  Credits stake() const { return static_cast<Credits>(bet) * lines; }
};

/// What the machine reads from the shop's levels, at a bet and lines (the odds page's call).
inline MachineSetup machineSetup(const ShopLevels& l, int bet, int lines,
                                 const PlayerPolicy& policy = {}) {
  MachineSetup m;
  m.symbols = l.symbols;
  m.wildReelPoints = l.wildReelPoints();
  m.randomBonusOn = l.randomBonusOn;
  m.randomBonusPoints = l.randomBonusPoints();
  m.respinOn = l.respinOn;
  m.respinPoints = l.respinPoints();
  m.extraFreeSpins = l.extraFreeSpins;
  m.bet = bet;
  m.lines = lines;
  m.policy = policy;
  return m;
}

/// The machine with every shop item owned, at one credit on each of 15 lines.
inline MachineSetup fullShopSetup() {
  ShopStates all;
  all.fill(kOwned);
  return machineSetup(levelsFor(all, true), 1, 15);
}

}  // namespace zestrel::rules
