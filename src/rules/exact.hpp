#pragma once
// The game's math, computed rather than sampled: the return to the player of a machine at a shop
// level, bet and lines, and the chances behind it.
//
//  - Lines: a line win depends on five cells, one per reel; each cell shows its strip's symbols
//    in proportion to their counts (three draws without replacement leave every row's symbol
//    distributed as the strip), and reels are independent. The wild reel is mixed in.
//  - Reel bonus and free spins: the rows that hold bonus (or free-spin) symbols, enumerated reel
//    by reel (8^5 layouts) with the chances of three draws without replacement.
//  - A spin that wins nothing (the respin's condition): no run in either reading and no scatter
//    win on any line in play, worked out exactly (see exact_nowin.cpp).
//  - Bonus games: the expected value of each game at each multiplier and start (exact_bonus.cpp).
//  - Combined: respins as a geometric chain, free spins with their retriggers as a series (each
//    free spin awards on average mu more), the random bonus with the multiplier it finds in force
//    (the last bonus's, or 0), each game drawn with chance 1/4.
#include <array>
#include <string>
#include <vector>

#include "rules/machine_setup.hpp"
#include "rules/money.hpp"
#include "rules/strips.hpp"

namespace zestrel::rules {

/// Symbol counts of the five strips of a spin: counts[reel][code] (code 1..12), total[reel].
struct ReelCounts {
  std::array<std::array<int, 13>, kReels> counts{};
  std::array<int, kReels> total{};
};
ReelCounts reelCounts(const StripLevels& levels, bool freeSpins);

/// Chances of the machine's own draws (the stated n-in-N of each chance test).
double wildReelChance(int points);
double randomBonusChance(const MachineSetup& m);
double respinChance(const MachineSetup& m);

/// Expected line pay of one line per credit bet on it (credits), wild reel included: the same for
/// every line, so also the line return per credit staked.
double lineReturn(const ReelCounts& reels, double wildReel);

/// The volatility figure: the standard deviation of one line's pay per credit bet on it
/// (credits), on a paid spin with the wild reel mixed in. Every reading of five codes, weighed by
/// its chance, through the same table of readings the machine's evaluation uses; the mean of the
/// same sum is lineReturn.
struct LineSpread {
  double mean = 0, deviation = 0;
};
LineSpread lineSpread(const ReelCounts& reels, double wildReel);

/// What the bonus (or free-spin) symbols of a spin award on the lines in play.
struct ScatterOdds {
  double anyChance = 0;  ///< at least one line wins
  /// Bonus symbols: chance of each bonus multiplier after the clamp (index 3..5; 0 when none).
  std::array<double, 6> multiplier{};
  /// Free-spin symbols: expected free spins awarded per spin.
  double freeSpins = 0;
};
/// code: kBonus or kFreeSpin. extraFreeSpins: the shop's extra free spins per award.
ScatterOdds scatterOdds(const ReelCounts& reels, double wildReel, int code, int lines,
                        int extraFreeSpins);

/// Chance that a spin wins nothing at all on lines 1..lines: no run in either reading and no
/// scatter win (a respin may then follow).
double noWinChance(const ReelCounts& reels, double wildReel, int lines);

/// Expected value and its parts of one kind of bonus game, in credits.
struct BonusGameOdds {
  std::string name;
  double fixedStart = 0;  ///< multiplier 0 in force: played at 1 with the fixed start total
  std::array<double, 6> drawnStart{};  ///< played at multiplier m (1..5) with a drawn start
  double mean = 0;  ///< over the bonuses as the machine brings them (set by exactReturn)
  bool exact = true;
  std::string method;  ///< how it was worked out
};
/// The four games in the order of their draw (choose-till-collect, wheel spin, let-it-ride,
/// game board).
std::vector<BonusGameOdds> bonusGameOdds(const PlayerPolicy& policy);

struct ExactReport {
  MachineSetup setup;
  // A base spin (paid or respin), on the normal strips.
  double lineReturn = 0;  ///< credits per credit staked
  double wildReelChance = 0;
  double noWinChance = 0;  ///< the hit frequency is 1 - this
  double reelBonusChance = 0;
  std::array<double, 6> reelBonusMultiplier{};  ///< chance of each clamped multiplier (3..5)
  double freeSpinChance = 0;                    ///< free spins awarded
  double freeSpinsAwarded = 0;                  ///< expected free spins awarded per base spin
  double lineDeviation = 0;                     ///< the volatility figure (lineSpread)
  // A free spin (strips without bonus symbols).
  double freeLineReturn = 0;  ///< credits per credit of the stake that won the series
  double freeRetrigger = 0;   ///< expected free spins a free spin awards
  // A press with a bet and lines.
  double randomBonusChance = 0;
  double respinChance = 0;  ///< after a spin that won nothing
  // Per paid spin.
  double baseSpins = 0;  ///< the paid spin and its respins
  double respins = 0;
  double freeSeries = 0;
  double freeSpins = 0;
  double reelBonuses = 0;
  double randomBonuses = 0;
  double seriesLength = 0;  ///< mean free spins of a series (its retriggers included)
  double seriesTotal = 0;   ///< mean credits a series wins
  // Per press of SPIN (the random bonus, or a paid spin with its respins): the chance that it
  // brings a free-spin series, and a bonus game (random or from the reels). A respin follows only
  // a spin that won nothing, so a press brings at most one of each.
  double pressFreeSpinChance = 0;
  double pressBonusChance = 0;
  std::vector<BonusGameOdds> games;
  double bonusMean = 0;  ///< mean credits of a bonus game as the machine brings them
  // Return per credit staked.
  double lineRtp = 0;   ///< paid spins and respins
  double freeRtp = 0;   ///< free-spin series
  double bonusRtp = 0;  ///< reel and random bonuses
  double reelBonusRtp = 0, randomBonusRtp = 0;
  double totalRtp = 0;
  double hitChance() const { return 1 - noWinChance; }
};

ExactReport exactReturn(const MachineSetup& setup);

}  // namespace zestrel::rules
