/*
 * Folds per-chunk tallies into one, field by field: counts, sums and squares add, and the best-of
 * fields keep the larger side. A run without chunks totals to zeros.
 */
#include "app/sim/tally.hpp"

namespace zestrel::sim {

// A field needs its line here: one that add() fills and this leaves out would be missing from
// total().
Tally& Tally::operator+=(const Tally& o) {
  presses += o.presses;
  paid += o.paid;
  randomBonuses += o.randomBonuses;
  stake += o.stake;
  lineWin += o.lineWin;
  freeWin += o.freeWin;
  bonusWin += o.bonusWin;
  randomBonusWin += o.randomBonusWin;
  winSquares += o.winSquares;
  maxWin = o.maxWin > maxWin ? o.maxWin : maxWin;
  baseSpins += o.baseSpins;
  baseHits += o.baseHits;
  respins += o.respins;
  wildReels += o.wildReels;
  freeSpins += o.freeSpins;
  freeWildReels += o.freeWildReels;
  series += o.series;
  reelBonuses += o.reelBonuses;
  for (std::size_t k = 0; k < games.size(); ++k) {
    games[k].played += o.games[k].played;
    games[k].total += o.games[k].total;
    // Squares add as they are: wins of 3 and 4 give 9 + 16 = 25, which the merged total 7 could
    // not.
    games[k].squares += o.games[k].squares;
    games[k].max = o.games[k].max > games[k].max ? o.games[k].max : games[k].max;
  }
  seriesSpins += o.seriesSpins;
  seriesSpinSquares += o.seriesSpinSquares;
  seriesMaxSpins = o.seriesMaxSpins > seriesMaxSpins ? o.seriesMaxSpins : seriesMaxSpins;
  seriesTotal += o.seriesTotal;
  seriesTotalSquares += o.seriesTotalSquares;
  seriesMaxTotal = o.seriesMaxTotal > seriesMaxTotal ? o.seriesMaxTotal : seriesMaxTotal;
  for (std::size_t b = 0; b < bins.size(); ++b) bins[b] += o.bins[b];
  return *this;
}

Tally Tallies::total() const {
  Tally t;
  for (const Tally& c : chunks) t += c;
  return t;
}

}  // namespace zestrel::sim
