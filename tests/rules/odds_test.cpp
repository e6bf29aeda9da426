// The odds cache: the exact math's figures for a machine, kept per machine, and the change in
// return an item makes.
#include <gtest/gtest.h>

#include "rules/odds.hpp"

namespace zestrel::rules {
namespace {

TEST(Odds, AreTheExactFiguresOfTheMachineAndKeptPerMachine) {
  OddsCache cache;
  const ShopLevels none = levelsThrough(-1), some = levelsThrough(12);
  const MachineOdds o = cache.odds(some, 2, 9);
  const ExactReport x = exactReturn(machineSetup(some, 2, 9));
  EXPECT_EQ(o.rtp, x.totalRtp);
  EXPECT_EQ(o.hitFrequency, 1 - x.noWinChance);
  EXPECT_EQ(o.freeSpinChance, x.pressFreeSpinChance);
  EXPECT_EQ(o.bonusChance, x.pressBonusChance);
  EXPECT_EQ(o.volatility, x.lineDeviation);
  EXPECT_EQ(cache.computed(), 1u);
  // The same machine again is a look-up; another bet, other lines or other levels are not.
  (void)cache.odds(some, 2, 9);
  EXPECT_EQ(cache.computed(), 1u);
  (void)cache.odds(some, 2, 8);
  (void)cache.odds(some, 3, 9);
  (void)cache.odds(none, 2, 9);
  EXPECT_EQ(cache.computed(), 4u);
  // No bet or no line: the odds of one credit on one line.
  EXPECT_EQ(cache.odds(none, 0, 0).rtp, exactReturn(machineSetup(none, 1, 1)).totalRtp);
}

TEST(Odds, AnItemsReturnChangeIsTheDifferenceOfTheTwoMachines) {
  OddsCache cache;
  for (int k : {0, 5, 17, 27}) {
    SCOPED_TRACE(k);
    const ShopLevels before = levelsThrough(k - 1), after = levelsThrough(k);
    const double change = cache.returnChange(before, k, 1, 15);
    EXPECT_DOUBLE_EQ(change, exactReturn(machineSetup(after, 1, 15)).totalRtp -
                                 exactReturn(machineSetup(before, 1, 15)).totalRtp);
  }
  // Two machines each; a change asked again is two look-ups.
  EXPECT_EQ(cache.computed(), 8u);
  const std::size_t n = cache.computed();
  (void)cache.returnChange(levelsThrough(4), 5, 1, 15);
  EXPECT_EQ(cache.computed(), n);
}

TEST(Odds, TheOldestMachineGoesFirst) {
  OddsCache cache(3);
  for (int bet = 1; bet <= 4; ++bet) (void)cache.odds({}, bet, 1);
  EXPECT_EQ(cache.computed(), 4u);
  (void)cache.odds({}, 2, 1);  // kept
  (void)cache.odds({}, 4, 1);  // the newest, kept
  EXPECT_EQ(cache.computed(), 4u);
  (void)cache.odds({}, 1, 1);  // the oldest was dropped
  EXPECT_EQ(cache.computed(), 5u);
}

}  // namespace
}  // namespace zestrel::rules
