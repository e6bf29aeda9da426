#pragma once
// What followed a command of the model of play: the events, as bits, and the values that go with
// them. A command's events are all the news its presenters get; what they show beyond that (the
// grid, the wins, the bonus game's deal) they read from the model's state, which the command has
// already brought up to date.
#include <cstdint>

#include "rules/money.hpp"

namespace zestrel::state {

struct Events {
  enum Bit : std::uint32_t {
    NoBet = 1u << 0,    ///< SPIN without a bet: nothing happened
    NoLines = 1u << 1,  ///< SPIN without lines
    Staked = 1u << 2,   ///< a paid spin took its stake
    Drawn = 1u << 3,    ///< a spin's outcome and stop times were drawn: the reels turn
    LineWon = 1u << 4,  ///< the spin's lines awarded something (the spin's result lists it)
    FreeSpinsAwarded = 1u << 5,
    TrophyWon = 1u << 6,         ///< a symbol or progress trophy was newly won
    Paid = 1u << 7,              ///< the spin's win went to the cash (`paid` credits)
    Refilled = 1u << 8,          ///< an empty purse was filled again
    Respin = 1u << 9,            ///< a respin was drawn and started (with Drawn)
    BonusTriggered = 1u << 10,   ///< the dramatic pause before a bonus game begins
    BonusStarted = 1u << 11,     ///< a bonus game was drawn and dealt: its screen opens
    Prize = 1u << 12,            ///< the bonus game's total rose (`prize` credits)
    BonusEnded = 1u << 13,       ///< the bonus game ended (its end delay follows)
    BonusPaid = 1u << 14,        ///< the bonus game's total went to the cash (`paid` credits)
    SeriesNotice = 1u << 15,     ///< a new free-spin series: "FREE SPINS xN" waits for START
    FreeSpinDue = 1u << 16,      ///< the next free spin of the series comes after its pause
    SeriesSummary = 1u << 17,    ///< the series is over: its total waits for COLLECT
    Achievement = 1u << 18,      ///< the achievement notice is due now
    Idle = 1u << 19,             ///< the machine takes input again
    InterstitialDue = 1u << 20,  ///< an interstitial ad is owed now
    Celebrate = 1u << 21,        ///< a win of `celebrate` credits may be a big win
    Rolled = 1u << 22,           ///< the die was rolled (`face`, `ms`)
    Moved = 1u << 23,            ///< a bonus token starts a move
    Arrived = 1u << 24,          ///< a bonus token arrived where it went
    WheelSpun = 1u << 25,        ///< the wheel turns towards its drawn landing
    Landed = 1u << 26,           ///< the wheel's light landed
    Lost = 1u << 27,             ///< the bonus game's losing sound (a COLLECT, an X, a bad roll)
    Changed = 1u << 28,          ///< a bank or progress command changed the state
    RunReset = 1u << 29,         ///< the daily reward's run starts again now
    Refused = 1u << 30,          ///< the command did nothing (not its moment, or not allowed)
  };
  std::uint32_t bits = 0;
  int freeSpins = 0;  ///< FreeSpinsAwarded: spins added by the spin
  /// The credits of the event that has some: Paid, BonusPaid (paid); Prize (added to the bonus
  /// game's total); Celebrate (the win to celebrate).
  rules::Credits paid = 0;
  rules::Credits lineWin = 0;  ///< Drawn: the spin's line pays
  std::int8_t wildReel = -1;   ///< Drawn: 0..4 or -1
  bool won = false;            ///< Drawn: some line awarded anything
  std::int8_t newX = -1;       ///< Landed: a segment that turned X, or -1
  // Rolled: the face and the roll's length are the bonus game's (BonusInPlay::die).

  bool has(std::uint32_t b) const { return (bits & b) != 0; }
  Events& operator|=(std::uint32_t b) {
    bits |= b;
    return *this;
  }
};

}  // namespace zestrel::state
