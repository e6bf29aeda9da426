#pragma once
// One press of SPIN played to its end by the rules alone, as the machine plays it: the random
// bonus draw, the paid spin and its respins, the bonus game it won and the free-spin series it
// won, with no timers, tweens or screens. The simulator's fast mode.
//
// The draws come from the game stream in the game's order: the random-bonus draw on the press;
// per spin the wild reel, the symbols and (Timings::Drawn) the five stop delays; the respin draw
// after a spin that won nothing; the bonus game (its kind, start and the game's own draws) before
// the free spins of the same spin. With the game's generator and Timings::Drawn a press draws
// exactly what the game draws; Timings::Skipped leaves out the draws that decide only timings
// (stop delays, die roll lengths), which changes no chance.
#include <cstdint>

#include "rules/bonus_play.hpp"
#include "rules/evaluation.hpp"
#include "rules/machine_setup.hpp"
#include "rules/outcome.hpp"
#include "rules/pay_table.hpp"

namespace zestrel::rules {

/// What one press brought. Base spins are the paid spin and its respins (normal strips).
struct PressOutcome {
  bool paid = false;     ///< a spin was bought (otherwise the random bonus came instead)
  Credits stake = 0;     ///< bet x lines on a paid spin
  Credits lineWin = 0;   ///< line pays of the base spins
  Credits freeWin = 0;   ///< line pays of the free spins
  Credits bonusWin = 0;  ///< the bonus game's total
  int baseSpins = 0;
  int baseHits = 0;  ///< base spins that won anything
  int respins = 0;
  int wildReels = 0;  ///< on base spins
  int freeSpins = 0;  ///< free spins played
  int freeWildReels = 0;
  bool series = false;  ///< a free-spin series was won
  bool reelBonus = false;
  bool randomBonus = false;
  int bonusKind = -1;       ///< the game played (0..3 in the order of its draw), -1 none
  int bonusMultiplier = 0;  ///< its multiplier after the clamp
  Credits win() const { return lineWin + freeWin + bonusWin; }
  friend bool operator==(const PressOutcome&, const PressOutcome&) = default;
};

enum class Timings { Drawn, Skipped };

template <class Rng, Timings kTimings = Timings::Drawn>
class PressPlay {
 public:
  explicit PressPlay(const MachineSetup& setup) : m_(setup), bonus_(setup.policy) {}

  /// Plays one press. game: the game stream; player: the player's own choices (which crate).
  template <class PlayerRng>
  [[gnu::always_inline]] void play(Rng& game, PlayerRng& player, PressOutcome& out) {
    out = kNone;
    // The chance tests: r = floor(u x n) <= t (randomBonusHit, respinHit).
    if (m_.randomBonusOn && m_.bet > 0 && m_.lines > 0 &&
        uniformIndex(game, 200) <= 4 + m_.randomBonusPoints) {
      out.randomBonus = true;
      playBonus(game, player, out);
      return;
    }
    out.paid = true;
    out.stake = m_.stake();
    int freeLeft = 0;
    bool bonus = false;
    for (;;) {
      multiplier_ = 0;  // every spin that is not a free spin starts without bonus points
      const DigitGrid& g = normal_.drawDigitsWith(m_.symbols, m_.wildReelPoints, false, game);
      drawStops(game);
      const LineTotals t = evaluateTotals(table_, g, m_.bet, m_.lines, m_.extraFreeSpins);
      out.baseSpins += 1;
      out.baseHits += t.won;
      out.wildReels += g.wildReel >= 0;
      out.lineWin += t.lineWin;
      freeLeft += t.freeSpins;
      if (t.bonusPoints > 0) {
        multiplier_ = t.bonusPoints;
        bonus = true;
      }
      if (!(m_.respinOn && !t.won && uniformIndex(game, 100) <= 2 + m_.respinPoints)) break;
      out.respins += 1;
    }
    if (bonus) {
      out.reelBonus = true;
      playBonus(game, player, out);
    }
    if (freeLeft > 0) {
      out.series = true;
      while (freeLeft > 0) {
        freeLeft -= 1;
        const DigitGrid& g = free_.drawDigitsWith(m_.symbols, m_.wildReelPoints, true, game);
        drawStops(game);
        const LineTotals t = evaluateTotals(table_, g, m_.bet, m_.lines, m_.extraFreeSpins);
        out.freeSpins += 1;
        out.freeWildReels += g.wildReel >= 0;
        out.freeWin += t.lineWin;
        freeLeft += t.freeSpins;
      }
    }
  }

  /// The bonus multiplier in force: what the last spin or bonus left (the random bonus plays at
  /// it).
  int multiplierInForce() const { return multiplier_; }
  const MachineSetup& setup() const { return m_; }

 private:
  void drawStops(Rng& game) {
    if constexpr (kTimings == Timings::Drawn)
      for (int k = 0; k < kReels; ++k) (void)game.next();
  }

  template <class PlayerRng>
  void playBonus(Rng& game, PlayerRng& player, PressOutcome& out) {
    const auto r = bonus_.play(multiplier_, game, player, kTimings == Timings::Drawn);
    multiplier_ = r.multiplier;
    out.bonusKind = r.kind;
    out.bonusMultiplier = r.multiplier;
    out.bonusWin += r.total;
  }

  static constexpr PressOutcome kNone{};  // copied from, not built on the stack each press
  MachineSetup m_;
  const ReadingTable& table_ = readingTable();
  OutcomeDraw normal_, free_;
  BonusPlay bonus_;
  int multiplier_ = 0;
};

}  // namespace zestrel::rules
