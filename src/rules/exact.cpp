#include "rules/exact.hpp"
#include "rules/parallel.hpp"

#include <future>

namespace zestrel::rules {

ExactReport exactReturn(const MachineSetup& m) {
  ExactReport x;
  x.setup = m;
  const int lines = m.lines < 1 ? 1 : (m.lines > 15 ? 15 : m.lines);
  const double stake = static_cast<double>(m.bet) * lines;
  const ReelCounts normal = reelCounts(m.symbols, false), free = reelCounts(m.symbols, true);
  const double wild = wildReelChance(m.wildReelPoints);

  x.wildReelChance = wild;
  // The chance of a spin that wins nothing is the largest part: worked out beside the rest.
  auto noWin = std::async(kParallel, [&] { return noWinChance(normal, wild, lines); });
  x.lineReturn = lineReturn(normal, wild);
  const ScatterOdds bonus = scatterOdds(normal, wild, kBonus, lines, m.extraFreeSpins);
  const ScatterOdds spins = scatterOdds(normal, wild, kFreeSpin, lines, m.extraFreeSpins);
  x.reelBonusChance = bonus.anyChance;
  x.reelBonusMultiplier = bonus.multiplier;
  x.freeSpinChance = spins.anyChance;
  x.freeSpinsAwarded = spins.freeSpins;
  x.lineDeviation = lineSpread(normal, wild).deviation;
  x.freeLineReturn = lineReturn(free, wild);
  x.freeRetrigger = scatterOdds(free, wild, kFreeSpin, lines, m.extraFreeSpins).freeSpins;
  x.randomBonusChance = randomBonusChance(m);
  x.respinChance = respinChance(m);
  x.games = bonusGameOdds(m.policy);
  x.noWinChance = noWin.get();

  // A paid spin, then a respin after each spin that won nothing, while the respin comes.
  const double chain = x.noWinChance * x.respinChance;
  x.baseSpins = 1 / (1 - chain);
  x.respins = x.baseSpins - 1;
  // Every free spin awards mu more on average: a series of F0 plays F0 / (1 - mu).
  const double series = 1 / (1 - x.freeRetrigger);
  x.freeSeries = x.baseSpins * x.freeSpinChance;
  x.freeSpins = x.baseSpins * x.freeSpinsAwarded * series;
  x.seriesLength = x.freeSpinChance > 0 ? x.freeSpinsAwarded / x.freeSpinChance * series : 0;
  x.seriesTotal = x.seriesLength * x.freeLineReturn * stake;
  x.pressFreeSpinChance = (1 - x.randomBonusChance) * x.freeSeries;
  x.pressBonusChance =
      x.randomBonusChance + (1 - x.randomBonusChance) * x.baseSpins * bonus.anyChance;
  x.lineRtp = x.baseSpins * x.lineReturn;
  x.freeRtp = x.freeSpins * x.freeLineReturn;

  // Bonus games: each of the four with chance 1/4, at the multiplier of its start.
  // Reel bonuses per paid spin by clamped multiplier; a bonus ends the paid spin's chain.
  std::array<double, 6> reel{};
  for (std::size_t k = 3; k <= 5; ++k) reel[k] = x.baseSpins * bonus.multiplier[k];
  x.reelBonuses = reel[3] + reel[4] + reel[5];
  // The random bonus plays at the multiplier the last bonus left in force. At a press that is:
  // 0 after a paid press that brought no bonus (the fixed start), 1 after a random bonus that
  // came there (a drawn start at 1), the reel bonus's clamped multiplier after one; a random
  // bonus leaves the multiplier as it found it (0 becomes 1).
  const double rb = x.randomBonusChance;
  x.randomBonuses = rb < 1 ? rb / (1 - rb) : 0;
  const double noBonus = 1 - x.reelBonuses;
  const double atFixed = (1 - rb) * noBonus, atOne = rb * noBonus;
  double reelValue = 0, randomValue = 0;
  std::vector<double> perGame(x.games.size());
  const double share = 1.0 / static_cast<double>(x.games.size());
  for (std::size_t g = 0; g < x.games.size(); ++g) {
    const auto& game = x.games[g];
    double fromReels = 0, random = atFixed * game.fixedStart + atOne * game.drawnStart[1];
    for (std::size_t k = 3; k <= 5; ++k) {
      fromReels += reel[k] * game.drawnStart[k];
      random += reel[k] * game.drawnStart[k];
    }
    reelValue += share * fromReels;
    randomValue += share * x.randomBonuses * random;
    perGame[g] = fromReels + x.randomBonuses * random;
  }
  const double bonuses = x.reelBonuses + x.randomBonuses;
  x.reelBonusRtp = reelValue / stake;
  x.randomBonusRtp = randomValue / stake;
  x.bonusRtp = x.reelBonusRtp + x.randomBonusRtp;
  for (std::size_t g = 0; g < x.games.size(); ++g)
    x.games[g].mean = bonuses > 0 ? perGame[g] / bonuses : 0;
  x.bonusMean = bonuses > 0 ? (reelValue + randomValue) / bonuses : 0;
  x.totalRtp = x.lineRtp + x.freeRtp + x.bonusRtp;
  return x;
}

}  // namespace zestrel::rules
