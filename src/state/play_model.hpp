#pragma once
// The model of play: the whole state of the game (GameState: bank, shop, statistics, trophies,
// daily run, history) and the state of play between two inputs (InPlay: the spin in flight, the
// free-spin series, the bonus game on screen, what the machine waits for), and the rules that move
// it. It takes the player's commands (and the presenters' "its time has come": a spin's end, a
// pause's end, a token's arrival) and returns the events that followed. It makes every draw of
// the game stream, in the game's order, and it is the only writer of the game's state.
//
// One path for the game and the simulator: every command is a template on how it plays (Show for
// the game: the reels' codes, every win listed, cash, statistics, trophies and history kept;
// Count for the simulator: the same draws and rules on the readings table's digits, nothing kept
// but what decides the next draw) and on the generator (the game's stream, or the simulator's).
//
// Draw order, per command (each a uniform u of the game stream; "timings" are left out in a
// Count<false> run, which changes no chance):
// - press: the random bonus test (when the shop has it on and a bet and lines are set); when it
//   hits, nothing more: the bonus game follows.
// - startSpin: the wild-reel test, the wild reel when it hits, three symbols per other reel, then
//   (timings) the five stop times.
// - endSpin: the respin test after a spin that won nothing (with the shop's respins), and when it
//   hits, a respin's draws as startSpin.
// - showBonus: the game (floor(u x 4)), its start total's k when a multiplier is in force, then
//   the game's deal: the crates; the wheel's prizes, shuffle and first lit segment; let-it-ride's
//   first rung step and first bad number; the board's layout.
// - spinWheel: speed and reduction. wheelLanded: a new X after spins 3, 5, 7 and 9.
// - roll: the face, then (timings) the roll's length. ladderArrived: a new bad number when due.
#include <array>
#include <cstdint>

#include "rules/bonus_prizes.hpp"
#include "rules/daily_reward.hpp"
#include "rules/evaluation.hpp"
#include "rules/outcome.hpp"
#include "rules/shop.hpp"
#include "rules/tables.hpp"
#include "state/events.hpp"
#include "state/game_state.hpp"
#include "state/in_play.hpp"

namespace zestrel::state {

/// How a command plays. Show: the game's. Count: the simulator's (see above).
struct Show {
  static constexpr bool kShow = true, kTimings = true;
};
template <bool timings>
struct Count {
  static constexpr bool kShow = false, kTimings = timings;
};

/// What a press on a shop item came to: bought; refused (owned, or locked behind an earlier item);
/// or the cash is short of the cost.
enum class Purchase { Bought, Refused, CashShort };

/// What the daily check at start-up found.
enum class DailyOffer { Nothing, Offer, Reset };

class PlayModel {
 public:
  /// The pause before the next free spin of a series, ms (after a win and after none; quick spin).
  static platform::TimeMs freeSpinPauseMs(bool won, bool quick) {
    if (quick) return won ? 1600 : 800;
    return won ? 4000 : 2000;
  }

  const GameState& state() const { return s_; }
  const InPlay& inPlay() const { return p_; }
  /// The state as it stands before play, for whoever sets a game up: the saved game at load, a
  /// test's fixture, the simulator's machine. Never during play: commands write it then.
  GameState& setUp() { return s_; }
  InPlay& setUpPlay() { return p_; }
  /// The player's settings (the options window's and the audio switch's): not play.
  Preferences& preferences() { return s_.prefs; }
  state::Audio& audio() { return s_.audio; }
  /// Commands applied since the model was made.
  std::uint64_t steps() const { return steps_; }
  bool idle() const { return p_.await == Await::Press; }
  /// The strips of the last spin drawn of each kind (normal, free spins).
  const rules::Strips& strips(bool freeSpins) const {
    return (freeSpins ? free_ : normal_).strips();
  }

  // --- the spin ---
  /// A press on SPIN (or the down swipe) on the idle machine: the random bonus by chance, else a
  /// paid spin.
  template <class Mode = Show, class Rng>
  Events press(Rng& game);
  /// Starts a spin of that kind: the stake of a paid spin, the outcome and the stop times drawn,
  /// the lines evaluated and what they won applied (bonus points, free spins, trophies); the win
  /// is paid at the end.
  template <class Mode = Show, class Rng>
  Events startSpin(SpinKind kind, Rng& game);
  /// The spin in flight ends (its time, or STOP): it pays and leads to what it won; a respin may
  /// follow. featureShowing: the feature notice still shows (a spin so followed is not counted
  /// for the interstitial).
  template <class Mode = Show, class Rng>
  Events endSpin(Rng& game, bool featureShowing = false);

  // --- the free-spin series ---
  /// START on the series' notice, or the pause before the next free spin is over.
  template <class Mode = Show, class Rng>
  Events startFreeSpin(Rng& game);
  /// COLLECT on the series' summary.
  Events collectSeries();

  // --- the bonus games ---
  /// The dramatic pause is over: the game is drawn, started and dealt.
  template <class Mode = Show, class Rng>
  Events showBonus(Rng& game);
  /// The same with the game given instead of drawn (the draws from its start on): for tools and
  /// benchmarks that play one kind of game.
  template <class Mode = Show, class Rng>
  Events dealBonus(rules::BonusKind kind, Rng& game);
  /// Pick a crate: opens item 0..14.
  template <class Mode = Show>
  Events openCrate(int item);
  /// The wheel: a tap or a sideways swipe starts a spin; the light lands where the spin's draw
  /// takes it.
  template <class Mode = Show, class Rng>
  Events spinWheel(Rng& game);
  template <class Mode = Show, class Rng>
  Events wheelLanded(Rng& game);
  /// The dice games: a tap or a shake rolls; the die lands and its face goes to the game.
  template <class Mode = Show, class Rng>
  Events roll(Rng& game);
  template <class Mode = Show>
  Events rollLanded();
  /// Let it ride: the token reached its rung; COLLECT.
  template <class Mode = Show, class Rng>
  Events ladderArrived(Rng& game);
  template <class Mode = Show>
  Events collect();
  /// The game board: the token moved one space on.
  template <class Mode = Show>
  Events boardStepped();
  /// The game's end delay is over: the game pays its total.
  template <class Mode = Show>
  Events bonusOver();
  /// COLLECT on the bonus game's "YOU WON" notice.
  template <class Mode = Show>
  Events collectBonus();

  // --- the bank: bet, lines, credit value ---
  Events addBet();
  Events addLine();
  Events maxBetAndLines();
  /// The credit value one step up (from the last, the first) and one step down.
  Events nextCreditValue();
  Events previousCreditValue();
  /// The bet maximum and the lines maximum as the shop's levels allow.
  void checkMax();
  /// The credit values the machine offers now.
  std::vector<rules::Cents> creditValues() const {
    return rules::creditValuesOffered(s_.shop.levels);
  }

  // --- progress ---
  Purchase purchaseItem(int item);
  /// A confirmed reset: start cash, no trophies; statistics, purchases, credit values and the
  /// daily run stay.
  Events resetGame();
  /// The daily check at start-up: now is the start-up's moment.
  DailyOffer checkDate(platform::Date now);
  /// Pays the daily reward on offer; now: when (a reward that ends the run starts a new one).
  rules::DailyPay collectReward(platform::Date now);
  /// The progress trophies against the statistics (the achievements window's page of them checks
  /// as it opens).
  Events checkTrophies() {
    Events e;
    ++steps_;
    checkProgression(e);
    return e;
  }
  /// The achievement notice has given the input back.
  void achievementShown() { p_.achievementShowing = false; }
  /// Counts a game for the interstitial (force: one is owed now, whatever the count).
  void tallyGames(bool force, Events& e);

 private:
  /// A command's start: a step counted, and whether it is refused (notInMoment() says it is not
  /// its moment). Counted play trusts its player to send each command in its moment: it neither
  /// counts nor asks.
  template <class Mode, class F>
  bool refused(F notInMoment) {
    if constexpr (Mode::kShow) {
      ++steps_;
      return notInMoment();
    } else {
      return false;
    }
  }
  template <class Mode, class Rng>
  void drawSpin(Rng& game, Events& e);
  /// A respin's start, kept out of line: the end of a spin is played far more often than it.
  template <class Mode, class Rng>
  [[gnu::noinline]] Events respin(Rng& game) {
    return startSpin<Mode>(SpinKind::Respin, game);
  }
  void applyWins(Events& e);
  void triggerBonus(bool random, Events& e);
  /// What the series does after a spin or a bonus that leaves free spins to play.
  void seriesGoesOn(Events& e);
  void endGame(Events& e, bool lostSound);
  void checkGameData(Events& e);
  void checkProgression(Events& e);
  bool achieveSymbolTrophy(int index);
  void pay(rules::Credits credits);
  /// A new entry of the last games: the spin just drawn, or a random bonus.
  void recordSpin(bool randomBonus);
  /// The entry being played goes into the last games.
  void commitEntry();
  void resetDate(platform::Date now, Events& e);

  GameState s_;
  InPlay p_;

  std::uint64_t steps_ = 0;
  rules::OutcomeDraw normal_, free_;
  const rules::ReadingTable& table_ = rules::readingTable();
};

// --- the spin ---

template <class Mode, class Rng>
[[gnu::always_inline]] inline Events PlayModel::press(Rng& game) {
  Events e;
  if (refused<Mode>([&] { return !idle(); })) return e |= Events::Refused;
  const auto& bank = s_.bank;
  const auto& levels = s_.shop.levels;
  if (levels.randomBonusOn && bank.bet > 0 && bank.lines > 0 &&
      rules::uniformIndex(game, 200) <= 4 + levels.randomBonusPoints()) {
    // In place of a spin, and like one it starts with no trophy pending: the last spin's was
    // announced already.
    s_.spin.trophyTrigger = false;
    if constexpr (Mode::kShow) {
      p_.cashBefore = bank.cash;
      recordSpin(true);
    }
    triggerBonus(true, e);
    return e;
  }
  if constexpr (Mode::kShow) --steps_;  // the spin is this press's one step
  return startSpin<Mode>(SpinKind::Paid, game);
}

template <class Mode, class Rng>
[[gnu::always_inline]] inline Events PlayModel::startSpin(SpinKind kind, Rng& game) {
  Events e;
  if constexpr (Mode::kShow) ++steps_;
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  auto& bank = s_.bank;
  free.trigger = false;
  // (Counted play wins no trophy: the flag stays down.)
  if constexpr (Mode::kShow) spin.trophyTrigger = false;
  if (bank.bet == 0) return e |= Events::NoBet;
  if (bank.lines == 0) return e |= Events::NoLines;
  spin.win = 0;
  if constexpr (Mode::kShow) {
    p_.kind = kind;
    p_.cashBefore = bank.cash;
    p_.stake = kind == SpinKind::Paid ? bank.totalBet() : 0;
  }
  if (kind != SpinKind::Free) {
    if (kind == SpinKind::Paid) {
      if constexpr (Mode::kShow) {
        const rules::Cents stake = rules::worth(bank.totalBet(), bank.creditValue);
        s_.stats.totalLost = rules::addCapped(s_.stats.totalLost, stake);
        bank.cash -= stake;
        if (bank.cash < rules::Cents(0)) bank.cash = rules::Cents(0);
      }
      e |= Events::Staked;
    }
    spin.bonusTrigger = false;
    spin.bonusMultiplier = 0;
    if constexpr (Mode::kShow) free.played = 0;  // no series plays (a respin has none either)
  } else {
    free.last = free.total == 1;
    free.total -= 1;
    if constexpr (Mode::kShow) free.played += 1;
    // A free spin keeps the bonus points the series has (none: its strips hold no bonus symbol).
    spin.bonusTrigger = false;
  }
  drawSpin<Mode>(game, e);
  p_.await = Await::SpinEnd;
  return e;
}

template <class Mode, class Rng>
[[gnu::always_inline]] inline void PlayModel::drawSpin(Rng& game, Events& e) {
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  const auto& bank = s_.bank;
  const auto& levels = s_.shop.levels;
  const bool freeStrips = free.inPlay();
  rules::OutcomeDraw& draw = freeStrips ? free_ : normal_;
  e |= Events::Drawn;
  if constexpr (Mode::kShow) {
    // The cells, then the five stop times.
    double stops[rules::kReels];
    draw.drawSpinWith(levels.symbols, levels.wildReelPoints(), freeStrips, game, spin.grid, stops);
    spin.drawn = true;
    for (int k = 0; k < rules::kReels; ++k)
      p_.stopMs[static_cast<std::size_t>(k)] = rules::stopDelayMs(k, stops[k]);
    rules::evaluate(draw.digits(), bank.bet, bank.lines, levels.extraFreeSpins, spin.result);
    e.wildReel = static_cast<std::int8_t>(spin.grid.wildReel);
    applyWins(e);
    recordSpin(false);
  } else {
    const rules::DigitGrid& g =
        draw.drawDigitsWith(levels.symbols, levels.wildReelPoints(), freeStrips, game);
    if constexpr (Mode::kTimings)
      for (int k = 0; k < rules::kReels; ++k) (void)game.next();
    const rules::LineTotals t =
        rules::evaluateTotals(table_, g, bank.bet, bank.lines, levels.extraFreeSpins);
    e.wildReel = static_cast<std::int8_t>(g.wildReel);
    e.won = t.won;
    e.lineWin = t.lineWin;
    if (t.bonusPoints > 0) {
      spin.bonusTrigger = true;
      spin.bonusMultiplier += t.bonusPoints;
    }
    if (t.freeSpins > 0) {
      if (free.total == 0) free.trigger = true;
      free.total += t.freeSpins;
      free.last = false;
      e.freeSpins = t.freeSpins;
      e |= Events::FreeSpinsAwarded;
    }
    spin.win += t.lineWin;
  }
}

template <class Mode, class Rng>
[[gnu::always_inline]] inline Events PlayModel::endSpin(Rng& game, bool featureShowing) {
  Events e;
  if (refused<Mode>([&] { return p_.await != Await::SpinEnd; })) return e |= Events::Refused;
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  auto& bank = s_.bank;
  const bool last = free.last;
  if constexpr (Mode::kShow) {
    if (spin.win > 0) {
      pay(spin.win);
      e.paid = spin.win;
      e |= Events::Paid;
    }
  }
  const bool noBonus = !spin.bonusTrigger;
  const bool noFreeLeft = free.total == 0;
  // (Counted play wins no trophy.)
  const bool trophy = Mode::kShow && spin.trophyTrigger;
  p_.await = Await::Press;
  if (noBonus && noFreeLeft && !last && !trophy) [[likely]] {
    e |= Events::Idle;
  } else if (!noBonus) {
    triggerBonus(false, e);
  } else if (!noFreeLeft) {
    seriesGoesOn(e);
  }
  if (noBonus && noFreeLeft && !last && trophy) {
    e |= Events::Achievement;
    if constexpr (Mode::kShow) p_.achievementShowing = true;
  }
  if (last) {
    free.winHold += spin.win;
    free.last = false;
    p_.await = Await::SeriesCollect;
    e |= Events::SeriesSummary;
  }
  if constexpr (Mode::kShow) {
    if (bank.cash <= rules::Cents(0)) {
      bank.cash = bank.defaultCash;
      e |= Events::Refilled;
    }
    checkGameData(e);
    if (p_.pending) {
      p_.entry.win = spin.win;
      p_.entry.cashAfter = bank.cash;
      // A spin that leads to a bonus game is recorded with the game's total.
      if (!spin.bonusTrigger) commitEntry();
    }
  }
  bool respun = false;
  const auto& levels = s_.shop.levels;
  if (levels.respinOn && !spin.bonusTrigger && spin.win == 0 && free.total == 0 && !last &&
      rules::uniformIndex(game, 100) <= 2 + levels.respinPoints()) {
    respun = true;
    const Events again = respin<Mode>(game);
    if constexpr (Mode::kShow) --steps_;  // one step: the end and its respin
    e.bits |= again.bits | Events::Respin;
    e.wildReel = again.wildReel;
    e.won = again.won;
    e.lineWin = again.lineWin;
    e.freeSpins = again.freeSpins;
  }
  if constexpr (Mode::kShow) {
    // A spin followed by a respin, or ended while the feature notice still shows, is not counted.
    if (!respun && !featureShowing && !spin.bonusTrigger && free.total == 0 && !last &&
        !spin.trophyTrigger)
      tallyGames(false, e);
    // A big win of a spin outside a free-spin series, unless a bonus follows it.
    if (!spin.bonusTrigger && free.total == 0 && !last && !free.trigger && spin.win > 0) {
      e.paid = spin.win;
      e |= Events::Celebrate;
    }
  }
  return e;
}

// --- the free-spin series ---

template <class Mode, class Rng>
[[gnu::always_inline]] inline Events PlayModel::startFreeSpin(Rng& game) {
  if (p_.await != Await::SeriesStart && p_.await != Await::FreeSpin) {
    ++steps_;
    Events e;
    return e |= Events::Refused;
  }
  return startSpin<Mode>(SpinKind::Free, game);
}

// --- the bonus games ---

template <class Mode, class Rng>
Events PlayModel::showBonus(Rng& game) {
  if (p_.await != Await::BonusStart) {
    ++steps_;
    Events e;
    return e |= Events::Refused;
  }
  return dealBonus<Mode>(rules::drawBonusKind(game), game);
}

template <class Mode, class Rng>
Events PlayModel::dealBonus(rules::BonusKind kind, Rng& game) {
  Events e;
  ++steps_;
  if (p_.await != Await::BonusStart) return e |= Events::Refused;
  auto& b = p_.bonus;
  // A new game: what it stands on starts afresh (its deal is drawn whole below). The game's
  // record keeps nothing of the last game.
  if constexpr (Mode::kShow) {
    const bool random = b.random;
    b = BonusInPlay{};
    b.random = random;
  }
  b.kind = kind;
  b.ended = false;
  b.opened = 0;
  b.lastOpened = -1;
  b.spinCount = 0;
  b.wheelTurning = false;
  b.rung = 0;
  b.goodCount = b.badCount = 0;
  b.moving = b.movingUp = b.collectPending = false;
  b.at = b.stepsLeft = 0;
  b.credits = 0;
  b.multiplier = 1;
  b.die = DieRoll{};
  b.start = rules::bonusStart(b.kind, s_.spin.bonusMultiplier, game);
  s_.spin.bonusMultiplier = b.start.multiplier;
  const rules::Credits m = b.start.multiplier, low = 10 * m, high = 20 * m, step = 5;
  b.total = b.start.startTotal;
  switch (b.kind) {
    case rules::BonusKind::ChooseTillCollect:
      b.crates = rules::dealItems(rules::kCollectItems, low, high, step, game);
      break;
    case rules::BonusKind::WheelSpin:
      b.wheel = rules::wheelValues(low, high, step, game);
      b.wheelPos = rules::drawWheelStart(game);
      break;
    case rules::BonusKind::LetItRide: {
      b.k0 = rules::drawRungStep(b.start.multiplier, game);
      b.goodCount = 6;
      for (int i = 0; i < 6; ++i)
        b.good[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i + 1);
      DieList good{b.good, b.goodCount}, bad{b.bad, b.badCount};
      rules::chooseBadRoll(0, good, bad, game);
      b.rungs = rules::ladderValues(b.start.startTotal, b.k0, rules::kRungFactor);
      break;
    }
    case rules::BonusKind::GameBoard:
      b.credits = b.start.startTotal;
      b.multiplier = 1;
      b.board = rules::getBoardValues(low, high, step, game);
      break;
  }
  p_.await = Await::BonusPlay;
  e |= Events::BonusStarted;
  return e;
}

template <class Mode, class Rng>
Events PlayModel::spinWheel(Rng& game) {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::WheelSpin || b.ended ||
               b.wheelTurning;
      }))
    return e |= Events::Refused;
  b.wheelDraw = rules::drawWheelSpin(game);
  b.wheelFrom = b.wheelPos;
  b.wheelTarget = (b.wheelPos + rules::wheelTicks(b.wheelDraw)) % rules::kWheelSegments;
  b.wheelTurning = true;
  return e |= Events::WheelSpun;
}

template <class Mode, class Rng>
Events PlayModel::wheelLanded(Rng& game) {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::WheelSpin ||
               !b.wheelTurning;
      }))
    return e |= Events::Refused;
  b.wheelTurning = false;
  b.wheelPos = b.wheelTarget;
  b.spinCount += 1;
  e |= Events::Landed;
  const rules::Credits v = b.wheel[static_cast<std::size_t>(b.wheelPos)];
  if (v == rules::kWheelX) {
    endGame(e, true);
    return e;
  }
  b.total += v;
  e.paid = v;
  e |= Events::Prize;
  if (rules::wheelGrowsX(b.spinCount)) {
    const int i = rules::drawNewX(b.wheel, game);
    if (i >= 0) b.wheel[static_cast<std::size_t>(i)] = rules::kWheelX;
    e.newX = static_cast<std::int8_t>(i);
  }
  return e;
}

template <class Mode, class Rng>
Events PlayModel::roll(Rng& game) {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay ||
               !(b.kind == rules::BonusKind::LetItRide || b.kind == rules::BonusKind::GameBoard) ||
               b.ended || b.die.rolling || b.moving || b.stepsLeft > 0;
      }))
    return e |= Events::Refused;
  b.die.face = rules::rollFace(6, game);
  b.die.ms = 0;
  if constexpr (Mode::kTimings) b.die.ms = rules::rollDurationMs(game);
  b.die.rolling = true;
  return e |= Events::Rolled;
}

template <class Mode, class Rng>
Events PlayModel::ladderArrived(Rng& game) {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::LetItRide || !b.moving;
      }))
    return e |= Events::Refused;
  b.moving = false;
  e |= Events::Arrived;
  b.total = b.rungs[static_cast<std::size_t>(b.rung)];
  if (!b.movingUp) {
    endGame(e, true);
    return e;
  }
  e |= Events::Prize;
  if (b.rung == rules::kRungs - 1) {
    // The top rung ends the game at once: its screen goes without the end delay.
    endGame(e, false);
    return e;
  }
  if (b.collectPending) {
    endGame(e, false);
    return e;
  }
  DieList good{b.good, b.goodCount}, bad{b.bad, b.badCount};
  rules::chooseBadRoll(b.rung, good, bad, game);
  return e;
}

template <class Mode>
Events PlayModel::bonusOver() {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusEnd && !(p_.await == Await::BonusPlay && b.ended);
      }))
    return e |= Events::Refused;
  const rules::Credits total = b.total;
  if constexpr (Mode::kShow) {
    auto& st = s_.stats;
    pay(total);
    if (st.bestBonusWin < total) st.bestBonusWin = total;
    st.totalWon = rules::addCapped(st.totalWon, rules::worth(total, s_.bank.creditValue));
    if (p_.pending) {
      auto& h = p_.entry;
      h.bonusGame = static_cast<int>(b.kind);
      h.bonusTotal = total;
      h.win += total;
      h.cashAfter = s_.bank.cash;
      commitEntry();
    }
  }
  // The total joins the spin's win (the random bonus: the last spin's).
  s_.spin.win += total;
  if constexpr (Mode::kShow) checkProgression(e);
  e.paid = total;
  p_.await = Await::BonusCollect;
  return e |= Events::BonusPaid;
}

// --- the bonus games: what the player does ---

inline void PlayModel::endGame(Events& e, bool lostSound) {
  p_.bonus.ended = true;
  p_.await = Await::BonusEnd;
  e |= Events::BonusEnded;
  if (lostSound) e |= Events::Lost;
}

template <class Mode>
inline Events PlayModel::openCrate(int item) {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::ChooseTillCollect ||
               b.ended || item < 0 || item >= rules::kPickItems || b.crateOpen(item);
      }))
    return e |= Events::Refused;
  b.opened = static_cast<std::uint16_t>(b.opened | (1u << item));
  b.lastOpened = item;
  const rules::Credits c = b.crates[static_cast<std::size_t>(item)];
  if (c == rules::kCollect) {
    endGame(e, true);
    return e;
  }
  b.total += c;
  e.paid = c;
  return e |= Events::Prize;
}

template <class Mode>
inline Events PlayModel::rollLanded() {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] { return p_.await != Await::BonusPlay || !b.die.rolling; }))
    return e |= Events::Refused;
  b.die.rolling = false;
  const int face = b.die.face;
  if (b.ended) return e;
  if (b.kind == rules::BonusKind::LetItRide) {
    if (!b.isBad(face)) {
      b.rung += 1;
      b.moving = true;
      b.movingUp = true;
      return e |= Events::Moved;
    }
    if (b.rung > 0) {
      b.rung -= 1;
      b.moving = true;
      b.movingUp = false;
      return e |= Events::Moved;
    }
    endGame(e, false);  // a bad roll on the bottom rung: the start total, without a sound
    return e;
  }
  if (face <= 0) return e;
  b.stepsLeft = face;
  return e |= Events::Moved;
}

template <class Mode>
inline Events PlayModel::collect() {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::LetItRide || b.ended ||
               b.collectPending;
      }))
    return e |= Events::Refused;
  if (b.moving || b.die.rolling) {
    // The roll was made before the press: its result still counts, and the game then ends on
    // the rung the token reaches (or as a bad roll ends it).
    b.collectPending = true;
    return e;
  }
  endGame(e, false);
  return e;
}

template <class Mode>
inline Events PlayModel::boardStepped() {
  Events e;
  auto& b = p_.bonus;
  if (refused<Mode>([&] {
        return p_.await != Await::BonusPlay || b.kind != rules::BonusKind::GameBoard ||
               b.stepsLeft <= 0;
      }))
    return e |= Events::Refused;
  b.at += 1;
  b.stepsLeft -= 1;
  e |= Events::Arrived;
  const auto& here = b.board[static_cast<std::size_t>(b.at)];
  if (b.at == rules::kBoardSpaces - 1) {
    // The finish: its prize, and the end; steps still left are dropped.
    b.credits += here.prize;
    b.total = b.credits * b.multiplier;
    e.paid = here.prize;
    e |= Events::Prize;
    endGame(e, false);
    return e;
  }
  if (b.stepsLeft > 0) return e;  // passed over: no effect
  switch (here.kind) {
    case rules::SpaceKind::Collect:
      endGame(e, true);
      break;
    case rules::SpaceKind::Multiplier:
      b.multiplier += 1;
      b.total = b.credits * b.multiplier;
      e |= Events::Prize;
      break;
    default:
      b.credits += here.prize;
      b.total = b.credits * b.multiplier;
      e.paid = here.prize;
      e |= Events::Prize;
  }
  return e;
}

template <class Mode>
inline Events PlayModel::collectBonus() {
  Events e;
  if (refused<Mode>([&] { return p_.await != Await::BonusCollect; })) return e |= Events::Refused;
  tallyGames(true, e);
  p_.await = Await::Press;
  const auto& free = s_.freeSpins;
  if (s_.spin.trophyTrigger && free.total == 0) {
    p_.achievementShowing = true;
    e |= Events::Achievement;
  } else if (free.total > 0) {
    seriesGoesOn(e);
  } else {
    e |= Events::Idle;
  }
  return e;
}

}  // namespace zestrel::state
