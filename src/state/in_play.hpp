#pragma once
// What the machine holds between two inputs beyond the lasting record: the press in flight, the
// bonus game on screen and what the machine waits for next. With it saved, a game that ends at
// any moment starts again where it was: the spin in flight stops and pays, the bonus game reopens
// as it stood, the free-spin series goes on. Nothing here is drawn again on a resume.
#include <array>
#include <cstdint>

#include "rules/bonus_prizes.hpp"
#include "rules/money.hpp"
#include "state/history.hpp"

namespace zestrel::state {

using rules::Cents;
using rules::Credits;

/// Kinds of spin: paid by a press, a free respin after a spin that won nothing, a free spin of a
/// series.
enum class SpinKind : std::uint8_t { Paid, Respin, Free };

/// What the machine waits for. Every step of play moves from one to the next; the presenters'
/// timers decide only when.
enum class Await : std::uint8_t {
  Press,          ///< the idle machine: a press on SPIN, the bets, the windows
  SpinEnd,        ///< the reels turn towards the drawn outcome (STOP, or their time)
  BonusStart,     ///< the dramatic pause before a bonus game (3 s)
  BonusPlay,      ///< a bonus game on its screen, waiting for the player or its own motion
  BonusEnd,       ///< the game has ended; its screen shows for the end delay before it pays
  BonusCollect,   ///< the game has paid; its "YOU WON" notice waits for COLLECT
  SeriesStart,    ///< the "FREE SPINS xN" notice waits for START
  FreeSpin,       ///< the pause before the next free spin of a series
  SeriesCollect,  ///< the series' "YOU WON" notice waits for COLLECT
};
inline constexpr int kAwaitCount = 9;

/// A die roll under way: drawn at the tap or shake, handed to the game when the die has landed.
struct DieRoll {
  bool rolling = false;
  int face = 0;
  int ms = 0;  ///< the roll's length (a timing; 0 where timings are not drawn)
};

/// A list of die numbers kept in an array and its count, as rules::chooseBadRoll takes a list.
struct DieList {
  std::array<std::int8_t, 6>& v;
  int& n;
  std::size_t size() const { return static_cast<std::size_t>(n); }
  int operator[](std::size_t i) const { return v[i]; }
  std::int8_t* begin() { return v.data(); }
  void push_back(int x) { v[static_cast<std::size_t>(n++)] = static_cast<std::int8_t>(x); }
  void erase(std::int8_t* at) {
    for (std::int8_t* end = v.data() + --n; at < end; ++at) at[0] = at[1];
  }
};

/// The bonus game in play: its kind and start, every value it has drawn, where it stands and what
/// the player has opened or rolled.
struct BonusInPlay {
  bool random = false;  ///< came in place of a spin (the random bonus)
  rules::BonusKind kind = rules::BonusKind::ChooseTillCollect;
  rules::BonusStart start;
  Credits total = 0;  ///< what it would pay now (winTotal)
  bool ended = false;

  // Pick a crate: the deal, item01 first (rules::kCollect for COLLECT), and bit i: item i opened.
  std::array<Credits, rules::kPickItems> crates{};
  std::uint16_t opened = 0;
  int lastOpened = -1;

  // The wheel: its segments (rules::kWheelX for X), the lit one, spins made, and a spin under
  // way (its draw, the segment it started from and the one it lands on).
  std::array<Credits, rules::kWheelSegments> wheel{};
  int wheelPos = 0;
  int spinCount = 0;
  bool wheelTurning = false;
  rules::WheelSpinDraw wheelDraw;
  int wheelFrom = 0;
  int wheelTarget = 0;

  // Let it ride: the first rung step, the rungs bottom first, the rung the token stands on (or
  // moves to), the good and bad numbers (bad in the order drawn), a move under way and its way,
  // and COLLECT pressed during a roll or a move.
  int k0 = 0;
  std::array<Credits, rules::kRungs> rungs{};
  int rung = 0;
  std::array<std::int8_t, 6> good{}, bad{};
  int goodCount = 0, badCount = 0;
  bool moving = false;
  bool movingUp = false;
  bool collectPending = false;

  // The game board: the spaces, the one the token stands on, steps still to go, the credits
  // gathered and the multiplier of all credits.
  std::array<rules::BoardSpace, rules::kBoardSpaces> board{};
  int at = 0;
  int stepsLeft = 0;
  Credits credits = 0;
  Credits multiplier = 1;

  DieRoll die;

  bool isBad(int face) const {
    for (int i = 0; i < badCount; ++i)
      if (bad[static_cast<std::size_t>(i)] == face) return true;
    return false;
  }
  bool crateOpen(int i) const { return (opened >> i) & 1; }
};

/// The press in flight and what the machine waits for.
struct InPlay {
  Await await = Await::Press;
  SpinKind kind = SpinKind::Paid;  ///< of the spin in flight (or the last one)
  std::array<int, 5> stopMs{};     ///< the drawn stop time of each reel after the start, ms
  Credits stake = 0;               ///< of the spin in flight
  Cents cashBefore;                ///< before the stake of the spin in flight
  /// The achievement notice is showing (it gives the input back near its end).
  bool achievementShowing = false;
  BonusInPlay bonus;
  /// The entry of the last games being played: recorded when its game is over (its spin paid,
  /// or the bonus game it led to).
  bool pending = false;
  PlayedGame entry;
  bool idle() const { return await == Await::Press; }
};

}  // namespace zestrel::state
