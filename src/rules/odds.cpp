/*
 * Reduces an exact report to the odds shown to the player and remembers them per levels, bet and
 * lines. A request tries find first; a miss runs the exact math on oddsSetup and hands the result
 * to keep. The return change of a shop item is the difference between two such results, the second
 * for a copy of the levels with the item applied.
 */
#include "rules/odds.hpp"

#include <algorithm>
#include <future>

#include "rules/parallel.hpp"

namespace zestrel::rules {

MachineOdds machineOdds(const ExactReport& x) {
  MachineOdds o;
  o.rtp = x.totalRtp;
  o.hitFrequency = x.hitChance();
  o.freeSpinChance = x.pressFreeSpinChance;
  o.bonusChance = x.pressBonusChance;
  o.volatility = x.lineDeviation;
  return o;
}

MachineSetup oddsSetup(const ShopLevels& levels, int bet, int lines) {
  return machineSetup(levels, std::max(bet, 1), std::clamp(lines, 1, kLines));
}

const MachineOdds* OddsCache::find(const ShopLevels& levels, int bet, int lines) const {
  for (const Entry& e : entries_)
    if (e.bet == bet && e.lines == lines && e.levels == levels) return &e.odds;
  return nullptr;
}

const MachineOdds& OddsCache::keep(const ShopLevels& levels, int bet, int lines,
                                   const MachineOdds& odds) {
  // Even with kept_ at 0 one entry stays in the list. The reference returned below lasts until the
  // next keep, which may move or erase entries.
  if (entries_.size() >= kept_ && !entries_.empty()) entries_.erase(entries_.begin());
  entries_.push_back({levels, bet, lines, odds});
  ++computed_;
  return entries_.back().odds;
}

MachineOdds OddsCache::odds(const ShopLevels& levels, int bet, int lines) {
  if (const MachineOdds* o = find(levels, bet, lines)) return *o;
  return keep(levels, bet, lines, machineOdds(exactReturn(oddsSetup(levels, bet, lines))));
}

double OddsCache::returnChange(const ShopLevels& levels, int k, int bet, int lines) {
  ShopLevels after = levels;
  applyShopItem(after, k);
  if (find(levels, bet, lines) == nullptr && find(after, bet, lines) == nullptr) {
    // Neither is kept: the two machines side by side.
    auto next = std::async(kParallel, [&] { return exactReturn(oddsSetup(after, bet, lines)); });
    const MachineOdds a = machineOdds(exactReturn(oddsSetup(levels, bet, lines)));
    const MachineOdds b = machineOdds(next.get());
    keep(levels, bet, lines, a);
    keep(after, bet, lines, b);
    return b.rtp - a.rtp;
  }
  // Taken as a number, since the next call may push this entry out.
  const double before = odds(levels, bet, lines).rtp;
  return odds(after, bet, lines).rtp - before;
}

}  // namespace zestrel::rules
