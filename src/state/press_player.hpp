#pragma once
// A player of whole presses of SPIN on the model of play itself, with no timers or screens: each
// step the machine would wait for is taken at once (the reels' stop, the pauses, the notices), and
// the player's choices are made as the full game's scripted player makes them: a crate at random
// from those still closed (from the player's own stream, never the game's), the wheel and the die
// at once, let-it-ride's COLLECT by the policy. The simulator's fast mode, and the benchmark's.
//
// It plays the model's commands in Count mode: the same draws and rules as the game's, on the
// readings table's digits; with the game's generator and timings drawn, press for press what the
// full game plays from the same seed.
#include <array>
#include <bit>
#include <cstdint>

#include "rules/machine_setup.hpp"
#include "rules/player_policy.hpp"
#include "state/play_model.hpp"

namespace zestrel::state {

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

/// A bonus game played alone: the game, its multiplier after the clamp, and its total.
struct BonusPlayed {
  int kind = -1;
  int multiplier = 1;
  Credits total = 0;
};

/// The model of a machine as a setup gives it (the shop's levels as the rules read them, the bet
/// and the lines), ready to play.
inline void setUpMachine(PlayModel& model, const rules::MachineSetup& m) {
  auto& s = model.setUp();
  auto& l = s.shop.levels;
  l.symbols = m.symbols;
  l.wildReel = {m.wildReelPoints > 0 ? 1 : 0, m.wildReelPoints > 1 ? 1 : 0};
  l.randomBonusOn = m.randomBonusOn;
  l.randomBonus = {m.randomBonusPoints, 0, 0, 0, 0};
  l.respinOn = m.respinOn;
  l.respin = {m.respinPoints > 0 ? 1 : 0, m.respinPoints > 1 ? 1 : 0};
  l.extraFreeSpins = m.extraFreeSpins;
  s.bank.bet = m.bet;
  s.bank.lines = m.lines;
  s.bank.maxBet = 1000;  // the setup's bet as it is
}

/// kTimings: also draw what decides only timings (the stop times, the die's roll lengths).
template <bool kTimings>
class PressPlayer {
 public:
  using Mode = Count<kTimings>;
  explicit PressPlayer(const rules::MachineSetup& setup) : policy_(setup.policy) {
    setUpMachine(model_, setup);
  }

  /// Plays one press to the idle machine. game: the game stream; player: the player's own
  /// choices (which crate).
  template <class Rng, class PlayerRng>
  [[gnu::always_inline]] void play(Rng& game, PlayerRng& player, PressOutcome& result) {
    // Counted in a local, whose fields no store of the model's can be taken for.
    PressOutcome out = kNone;
    Events e = model_.press<Mode>(game);
    if (e.has(Events::BonusTriggered)) [[unlikely]] {
      out.randomBonus = true;
      playBonus(game, player, out);
      result = out;
      return;
    }
    out.paid = true;
    out.stake = model_.state().bank.totalBet();
    for (;;) {
      out.baseSpins += 1;
      out.baseHits += e.won;
      out.wildReels += e.wildReel >= 0;
      out.lineWin += e.lineWin;
      out.series = out.series || e.has(Events::FreeSpinsAwarded);
      e = model_.endSpin<Mode>(game);
      if (!e.has(Events::Respin)) break;
      out.respins += 1;
    }
    if (e.has(Events::BonusTriggered)) [[unlikely]] {
      out.reelBonus = true;
      playBonus(game, player, out);
    }
    if (!model_.idle()) [[unlikely]]
      playSeries(game, out);
    result = out;
  }

  /// One bonus game alone, started at the multiplier in force (0: the fixed start), played as a
  /// press plays it.
  template <class Rng, class PlayerRng>
  BonusPlayed playBonusGame(int multiplierInForce, Rng& game, PlayerRng& player) {
    model_.setUp().spin.bonusMultiplier = multiplierInForce;
    model_.setUpPlay().await = Await::BonusStart;
    PressOutcome out;
    playBonus(game, player, out);
    return {out.bonusKind, out.bonusMultiplier, out.bonusWin};
  }

  const PlayModel& model() const { return model_; }

 private:
  template <class Rng>
  void playSeries(Rng& game, PressOutcome& out) {
    for (;;) {
      const Await a = model_.inPlay().await;
      if (a == Await::SeriesCollect) {
        model_.collectSeries();
        return;
      }
      if (a != Await::SeriesStart && a != Await::FreeSpin) return;
      const Events e = model_.startFreeSpin<Mode>(game);
      out.freeSpins += 1;
      out.freeWildReels += e.wildReel >= 0;
      out.freeWin += e.lineWin;
      model_.endSpin<Mode>(game);
    }
  }

  template <class Rng, class PlayerRng>
  void playBonus(Rng& game, PlayerRng& player, PressOutcome& out) {
    model_.showBonus<Mode>(game);
    const BonusInPlay& b = model_.inPlay().bonus;
    switch (b.kind) {
      case rules::BonusKind::ChooseTillCollect:
        for (int closed = rules::kPickItems - std::popcount(b.opened); !b.ended; --closed) {
          // One of the crates still closed, at random (rules::chooseCrate's draw).
          int j = rules::uniformIndex(player, closed);
          int i = 0;
          for (;; ++i)
            if (!b.crateOpen(i) && j-- == 0) break;
          model_.openCrate<Mode>(i);
        }
        break;
      case rules::BonusKind::WheelSpin:
        while (!b.ended) {
          model_.spinWheel<Mode>(game);
          model_.wheelLanded<Mode>(game);
        }
        break;
      case rules::BonusKind::LetItRide: {
        const unsigned collect = collectRungs(b.start.startTotal, b.k0, b.rungs);
        while (!b.ended) {
          if ((collect >> b.rung) & 1) {
            model_.collect<Mode>();
            break;
          }
          model_.roll<Mode>(game);
          model_.rollLanded<Mode>();
          if (b.moving) model_.ladderArrived<Mode>(game);
        }
        break;
      }
      case rules::BonusKind::GameBoard:
        while (!b.ended) {
          model_.roll<Mode>(game);
          model_.rollLanded<Mode>();
          while (b.stepsLeft > 0 && !b.ended) model_.boardStepped<Mode>();
        }
        break;
    }
    out.bonusKind = static_cast<int>(b.kind);
    out.bonusMultiplier = b.start.multiplier;
    out.bonusWin += model_.bonusOver<Mode>().paid;
    model_.collectBonus<Mode>();
  }

  /// Bit i: the player collects on rung i of the ladder (planRide's collect), worked out once
  /// for each ladder a game can deal (its start total and first rung step) and kept.
  unsigned collectRungs(Credits startTotal, int k0, const rules::Ladder& rungs) {
    // Start totals 20 x 1..25 and the fixed 250, first steps 1..6: one place each.
    std::size_t at = 0;
    if (startTotal != rules::kFixedStartTotal) {
      if (startTotal % 20 != 0 || startTotal < 20 || startTotal > 500) return plan(rungs);
      at = static_cast<std::size_t>(startTotal / 20);
    }
    if (k0 < 0 || k0 >= 8) return plan(rungs);
    std::uint16_t& slot = plans_[at * 8 + static_cast<std::size_t>(k0)];
    if (slot == 0) slot = static_cast<std::uint16_t>(plan(rungs));  // the top rung's bit is set
    return slot;
  }
  unsigned plan(const rules::Ladder& rungs) const {
    const rules::RidePlan p = rules::planRide(policy_, rungs);
    unsigned bits = 0;
    for (std::size_t i = 0; i < rules::kLadderRungs; ++i)
      bits |= static_cast<unsigned>(p.collect[i]) << i;
    return bits;
  }

  static constexpr PressOutcome kNone{};
  PlayModel model_;
  rules::PlayerPolicy policy_;
  std::array<std::uint16_t, 26 * 8> plans_{};  ///< collectRungs by start total and k0, 0: not yet
};

}  // namespace zestrel::state
