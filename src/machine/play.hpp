#pragma once
// The commands of play as the presenters send them. Each goes to the model with the game stream,
// and the game is saved after it: the step sink writes the model's state into the store and has
// it reach storage within a second. Presenters read the state here and never write it.
//
// The road of one press: a tap on SPIN -> SpinCycle::spinReels -> Play::press -> PlayModel::press
// (stake, draw, evaluation) -> the step sink (saved) -> the events back to SpinCycle, which turns
// the reels, and whose timer later sends Play::endSpin -> ... -> the next presenter.
#include "platform/random.hpp"
#include "state/play_model.hpp"

namespace zestrel::machine {

using state::Events;

/// Told after every command that changed the model (the saved game, through the root).
class StepSink {
 public:
  virtual ~StepSink() = default;
  virtual void stepDone() = 0;
};

class Play {
 public:
  Play(state::PlayModel& model, platform::ScriptedSource& game, StepSink& sink)
      : m_(model), game_(game), sink_(sink) {}

  const state::GameState& state() const { return m_.state(); }
  const state::InPlay& inPlay() const { return m_.inPlay(); }
  const state::BonusInPlay& bonus() const { return m_.inPlay().bonus; }
  const state::PlayModel& model() const { return m_; }

  // The spin and the series.
  Events press() { return done(m_.press(game_)); }
  Events endSpin(bool featureShowing) { return done(m_.endSpin(game_, featureShowing)); }
  Events startFreeSpin() { return done(m_.startFreeSpin(game_)); }
  Events collectSeries() { return done(m_.collectSeries()); }
  // The bonus games.
  Events showBonus() { return done(m_.showBonus(game_)); }
  Events openCrate(int item) { return done(m_.openCrate(item)); }
  Events spinWheel() { return done(m_.spinWheel(game_)); }
  Events wheelLanded() { return done(m_.wheelLanded(game_)); }
  Events roll() { return done(m_.roll(game_)); }
  Events rollLanded() { return done(m_.rollLanded()); }
  Events ladderArrived() { return done(m_.ladderArrived(game_)); }
  Events collect() { return done(m_.collect()); }
  Events boardStepped() { return done(m_.boardStepped()); }
  Events bonusOver() { return done(m_.bonusOver()); }
  Events collectBonus() { return done(m_.collectBonus()); }
  // The bank.
  Events addBet() { return done(m_.addBet()); }
  Events addLine() { return done(m_.addLine()); }
  Events maxBetAndLines() { return done(m_.maxBetAndLines()); }
  Events nextCreditValue() { return done(m_.nextCreditValue()); }
  Events previousCreditValue() { return done(m_.previousCreditValue()); }
  void checkMax() { m_.checkMax(); }
  std::vector<rules::Cents> creditValues() const { return m_.creditValues(); }
  // Progress.
  state::Purchase purchaseItem(int item) {
    const auto p = m_.purchaseItem(item);
    if (p == state::Purchase::Bought) sink_.stepDone();
    return p;
  }
  Events resetGame() { return done(m_.resetGame()); }
  state::DailyOffer checkDate(platform::Date now) { return m_.checkDate(now); }
  rules::DailyPay collectReward(platform::Date now) {
    const auto pay = m_.collectReward(now);
    sink_.stepDone();
    return pay;
  }
  void achievementShown() { m_.achievementShown(); }
  Events checkTrophies() {
    const Events e = m_.checkTrophies();
    if (e.has(Events::TrophyWon)) sink_.stepDone();
    return e;
  }
  /// The player's settings (not play).
  state::Preferences& preferences() { return m_.preferences(); }
  state::Audio& audio() { return m_.audio(); }

 private:
  Events done(Events e) {
    if (!e.has(Events::Refused)) sink_.stepDone();
    return e;
  }

  state::PlayModel& m_;
  platform::ScriptedSource& game_;
  StepSink& sink_;
};

}  // namespace zestrel::machine
