#pragma once
// What a simulation counts: whole-number sums over presses, kept per chunk of presses. Sums of
// whole numbers add up to the same totals in any order, so chunks played on any number of threads
// merge exactly; the spread of the chunks' ratios gives the confidence intervals (batch means,
// which also covers what one press leaves to the next: the bonus multiplier in force).
#include <array>
#include <cstdint>
#include <vector>

#include "state/press_player.hpp"

namespace zestrel::sim {

using rules::Credits;
__extension__ using U128 = unsigned __int128;

inline constexpr int kBonusKinds = 4;
/// Win of a paid press in stakes: 0, under 1, [1, 2), [2, 5), [5, 10), [10, 20), [20, 50),
/// [50, 100), [100, 200), [200, 500), 500 and more.
inline constexpr int kBins = 11;
inline constexpr std::array<int, kBins> kBinFloors = {0, 0, 1, 2, 5, 10, 20, 50, 100, 200, 500};
/// The bin of a win of q whole stakes, q = 1 .. 500 (500 and more: the last bin).
inline constexpr int kTopFloor = kBinFloors[kBins - 1];
inline constexpr auto kBinOfStakes = [] {
  std::array<std::uint8_t, kTopFloor + 1> bins{};
  for (int q = 1; q <= kTopFloor; ++q) {
    int bin = 1;
    for (std::size_t b = 2; b < kBins; ++b) bin += q >= kBinFloors[b];
    bins[static_cast<std::size_t>(q)] = static_cast<std::uint8_t>(bin);
  }
  return bins;
}();

struct Tally {
  std::int64_t presses = 0, paid = 0, randomBonuses = 0;
  Credits stake = 0, lineWin = 0, freeWin = 0, bonusWin = 0, randomBonusWin = 0;
  U128 winSquares = 0;  ///< sum of the squared win of each paid press (its bonus and series in)
  Credits maxWin = 0;   ///< best win of a paid press
  std::int64_t baseSpins = 0, baseHits = 0, respins = 0, wildReels = 0;
  std::int64_t freeSpins = 0, freeWildReels = 0, series = 0, reelBonuses = 0;
  struct Game {
    std::int64_t played = 0;
    Credits total = 0, max = 0;
    U128 squares = 0;
  };
  std::array<Game, kBonusKinds> games{};
  std::int64_t seriesSpins = 0, seriesMaxSpins = 0;
  U128 seriesSpinSquares = 0;
  Credits seriesTotal = 0, seriesMaxTotal = 0;
  U128 seriesTotalSquares = 0;
  std::array<std::int64_t, kBins> bins{};

  /// Counts one press.
  void add(const state::PressOutcome& p);
  Tally& operator+=(const Tally& o);
};

inline void Tally::add(const state::PressOutcome& p) {
  presses += 1;
  if (p.bonusKind >= 0) {
    bonusWin += p.bonusWin;
    auto& g = games[static_cast<std::size_t>(p.bonusKind)];
    g.played += 1;
    g.total += p.bonusWin;
    g.max = p.bonusWin > g.max ? p.bonusWin : g.max;
    g.squares += static_cast<U128>(p.bonusWin) * static_cast<U128>(p.bonusWin);
  }
  if (!p.paid) {
    randomBonuses += 1;
    randomBonusWin += p.bonusWin;
    return;
  }
  paid += 1;
  stake += p.stake;
  lineWin += p.lineWin;
  const Credits w = p.win();
  winSquares += static_cast<U128>(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(w));
  maxWin = w > maxWin ? w : maxWin;
  baseSpins += p.baseSpins;
  baseHits += p.baseHits;
  respins += p.respins;
  wildReels += p.wildReels;
  reelBonuses += p.reelBonus;
  if (p.series) {
    freeWin += p.freeWin;
    freeSpins += p.freeSpins;
    freeWildReels += p.freeWildReels;
    series += 1;
    seriesSpins += p.freeSpins;
    seriesSpinSquares += static_cast<U128>(p.freeSpins) * static_cast<U128>(p.freeSpins);
    seriesMaxSpins = p.freeSpins > seriesMaxSpins ? p.freeSpins : seriesMaxSpins;
    seriesTotal += p.freeWin;
    seriesTotalSquares += static_cast<U128>(p.freeWin) * static_cast<U128>(p.freeWin);
    seriesMaxTotal = p.freeWin > seriesMaxTotal ? p.freeWin : seriesMaxTotal;
  }
  // The bin of w / stake: 0, under 1, then one more for every floor reached, which the whole
  // stakes won (floor(w / stake)) say as well as w itself.
  int bin = w > 0;
  if (w >= p.stake) {
    if (p.stake > 0) {
      const Credits q = w / p.stake;
      bin = q >= kTopFloor ? kBins - 1 : kBinOfStakes[static_cast<std::size_t>(q)];
    } else {
      for (std::size_t b = 2; b < kBins; ++b) bin += w >= kBinFloors[b] * p.stake;
    }
  }
  bins[static_cast<std::size_t>(bin)] += 1;
}

/// A run's tallies: one per chunk of presses, in chunk order.
struct Tallies {
  std::vector<Tally> chunks;
  Tally total() const;
};

}  // namespace zestrel::sim
