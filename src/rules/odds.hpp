#pragma once
// The odds of the player's own machine: what the pays table's odds page and the shop show, taken
// from the exact math (exactReturn, the figures `zestrel-sim --exact` prints) for the shop's
// levels, the bet and the lines in play. Worked out when a window asks and kept per machine, so
// reopening a window, or paging back to it, costs a look-up.
#include <cstddef>
#include <vector>

#include "rules/exact.hpp"
#include "rules/pay_table.hpp"
#include "rules/shop.hpp"

namespace zestrel::rules {

/// Fractions, not percents: return per credit staked, and chances of one spin or press.
struct MachineOdds {
  double rtp = 0;             ///< return to player of a SPIN press, bonuses and free spins in
  double hitFrequency = 0;    ///< chance that a spin wins anything
  double freeSpinChance = 0;  ///< chance that a SPIN press brings a free-spin series
  double bonusChance = 0;     ///< chance that a SPIN press brings a bonus game
  double volatility = 0;      ///< standard deviation of a line's pay per credit bet on it
};
MachineOdds machineOdds(const ExactReport& x);

/// The machine the odds are for: the levels, and a bet and lines of at least 1 (with no bet or
/// no line the page shows the odds of one credit on one line).
MachineSetup oddsSetup(const ShopLevels& levels, int bet, int lines);

class OddsCache {
 public:
  /// Keeps up to `kept` machines; the oldest goes first.
  explicit OddsCache(std::size_t kept = 64) : kept_(kept) {}

  /// The odds of a machine, worked out on the first call for it.
  MachineOdds odds(const ShopLevels& levels, int bet, int lines);
  /// The change in return that buying item k makes (a fraction: +0.013 is "+1.3% return"), at
  /// the same bet and lines. The two machines are worked out side by side when neither is kept.
  double returnChange(const ShopLevels& levels, int k, int bet, int lines);
  /// How many machines have been worked out (a repeat call is a look-up).
  std::size_t computed() const { return computed_; }

 private:
  struct Entry {
    ShopLevels levels;
    int bet = 0, lines = 0;
    MachineOdds odds;
  };
  const MachineOdds* find(const ShopLevels& levels, int bet, int lines) const;
  const MachineOdds& keep(const ShopLevels& levels, int bet, int lines, const MachineOdds& odds);

  std::size_t kept_;
  std::vector<Entry> entries_;
  std::size_t computed_ = 0;
};

}  // namespace zestrel::rules
