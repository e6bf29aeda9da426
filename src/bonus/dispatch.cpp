/*
 * Takes a bonus from its trigger to its payment and hands the machine back to the flow. The usual
 * path is triggerBonus, a delay, showBonus, openGame, the game's own end callback, endBonus, the
 * result notice and removeBonusNotifier; resume joins it at the step where a saved game stood. The
 * model in play_ decides the deal, the rolls and the payment, while the code here connects
 * screens, sounds and callbacks to it. One game object is held at a time, and dropGame clears it
 * with its die, guard and paid_ mark before the next is made.
 */
#include "bonus/dispatch.hpp"

#include "bonus/choose_till_collect.hpp"
#include "bonus/game_board.hpp"
#include "bonus/let_it_ride.hpp"
#include "bonus/wheel_spin.hpp"

namespace zestrel::bonus {

namespace {

using rules::BonusKind;

constexpr platform::TimeMs kBonusDelayMs = 3000;

// The element must already be owned by a shared_ptr, or shared_from_this throws.
ElementPtr ptr(platform::Element& e) {
  return e.shared_from_this();
}

/// name01 .. nameNN (two digits; or name1 .. nameN), each found under the parent.
template <std::size_t N>
std::array<ElementPtr, N> numbered(const platform::Element& parent, const std::string& prefix,
                                   bool twoDigits) {
  std::array<ElementPtr, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string n = std::to_string(i + 1);
    // The zero is put in only below ten: with the prefix "item", i = 8 gives item09 and i = 9
    // gives item10; without twoDigits, i = 0 under "s" gives s1.
    out[i] = ptr(part(parent, prefix + (twoDigits && i + 1 < 10 ? "0" + n : n)));
  }
  return out;
}

}  // namespace

template <std::size_t N>
const std::array<ElementPtr, N>& BonusDispatch::numbered(Parts<N>& kept,
                                                         const platform::Element& parent,
                                                         const std::string& prefix,
                                                         bool twoDigits) {
  // The lookup by name is done once for a parent and kept, with the parent's address as the key.
  // This holds as long as the parent keeps the same numbered children; replacing them under the
  // same parent would leave the old ones in use.
  if (kept.parent != &parent) {
    kept.parts = bonus::numbered<N>(parent, prefix, twoDigits);
    kept.parent = &parent;
  }
  return kept.parts;
}

BonusDispatch::BonusDispatch(platform::Platform& pf, machine::Play& play,
                             const machine::MachineView& view, Helpers helpers,
                             machine::MachineFlow& flow)
    : pf_(pf),
      play_(play),
      view_(view),
      h_(helpers),
      flow_(flow),
      bonusDelay_(std::make_unique<platform::Timer>(pf.scheduler, kBonusDelayMs)),
      roller_(pf, &play.state().prefs.reducedMotion) {}

BonusDispatch::~BonusDispatch() {
  dropGame();
}

// The roller is released before the game goes, because its result callback holds a plain pointer
// to that game. Clearing paid_ lets the next game be paid.
void BonusDispatch::dropGame() {
  lowerGuard();
  roller_.release();
  bonusGame_.reset();
  paid_ = false;
}

const ElementPtr& BonusDispatch::screenOfGame() const {
  const auto& s = view_.screens;
  switch (play_.bonus().kind) {
    case BonusKind::WheelSpin:
      return s.spinWheel;
    case BonusKind::LetItRide:
      return s.letItRide;
    case BonusKind::GameBoard:
      return s.gameBoard;
    case BonusKind::ChooseTillCollect:
      break;
  }
  // ChooseTillCollect breaks out of the switch to this return, so every path gives a reference
  // into view_.
  return s.chooseTillCollect;
}

void BonusDispatch::raiseGuard(platform::Element& screen) {
  // A guard still up from an earlier game is hidden and its event cancelled before guard_ and
  // guardEvent_ are overwritten.
  lowerGuard();
  auto* guard = screen.child("guard");
  if (guard == nullptr) return;
  guard_ = guard->shared_from_this();
  screen.addChild(guard_);  // over everything the game has put on its screen
  guard_->visible = true;
  guardEvent_ = pf_.scheduler.after(kGuardMs, [this] {
    // The event is running now, so its id is cleared first and lowerGuard does not try to cancel
    // it.
    guardEvent_ = 0;
    lowerGuard();
  });
}

// May be called with no guard up: a zero guardEvent_ and an empty guard_ are passed over.
void BonusDispatch::lowerGuard() {
  if (guardEvent_ != 0) pf_.scheduler.cancel(guardEvent_);
  guardEvent_ = 0;
  if (guard_) guard_->visible = false;
  guard_.reset();
}

// Gives up the flow's input for the length of the bonus; removeBonusNotifier gives it back or
// starts the flow's next step.
void BonusDispatch::triggerBonus() {
  flow_.releaseInput();
  h_.sounds.playDramaticBonus();
  bonusDelay_->reset();
  // The one timer serves every bonus, so the listener is added for each run and taken off again in
  // showBonus; left on, it would add up from bonus to bonus.
  bonusDelay_->addListener("showBonus", [this] { showBonus(); });
  bonusDelay_->start();
}

void BonusDispatch::showBonus() {
  flow_.pauseWinDisplay(true);
  bonusDelay_->stop();
  bonusDelay_->reset();
  bonusDelay_->removeListener("showBonus");
  // The bonus music from its start, then the model's draws of the game.
  h_.sounds.playMusic02(false);
  // This has to come before a game is opened, since the game's constructor lays out what the model
  // holds.
  const state::Events e = play_.showBonus();
  if (e.has(state::Events::Refused)) return;
  switch (play_.bonus().kind) {
    case BonusKind::ChooseTillCollect:
      return initiateBonus_ChooseTillCollect();
    case BonusKind::WheelSpin:
      return initiateBonus_WheelSpin();
    case BonusKind::LetItRide:
      return initiateBonus_LetItRide();
    case BonusKind::GameBoard:
      return initiateBonus_GameBoard();
  }
}

// Continues a saved bonus by what the model awaits. BonusStart goes through the whole delay again.
// BonusPlay and BonusEnd open the screen without play_.showBonus, so the game is not dealt a
// second time. BonusCollect has only the notice left to show.
void BonusDispatch::resume() {
  using state::Await;
  switch (play_.inPlay().await) {
    case Await::BonusStart:
      return triggerBonus();
    case Await::BonusPlay:
    case Await::BonusEnd: {
      flow_.releaseInput();
      flow_.pauseWinDisplay(true);
      h_.sounds.playMusic02(false);
      switch (play_.bonus().kind) {
        case BonusKind::ChooseTillCollect:
          initiateBonus_ChooseTillCollect();
          break;
        case BonusKind::WheelSpin:
          initiateBonus_WheelSpin();
          break;
        case BonusKind::LetItRide:
          initiateBonus_LetItRide();
          break;
        case BonusKind::GameBoard:
          initiateBonus_GameBoard();
          break;
      }
      const auto& b = play_.bonus();
      // A game that had ended goes straight to its ending. A die that was rolling shows the face
      // and duration the model has stored, and no new roll is drawn.
      if (bonusGame_ && b.ended) {
        bonusGame_->activateEndBonus();
      } else if (b.die.rolling) {
        roller_.showRoll(b.die.face, b.die.ms);
      }
      return;
    }
    case Await::BonusCollect:
      flow_.releaseInput();
      // The model is past bonusOver at this step, so the amount is not added to the win again;
      // paid_ is set as it would be after endBonus.
      paid_ = true;
      h_.notices.showResultNotice(
          2, "YOU WON " + h_.global.addCommas(static_cast<double>(play_.bonus().total)) + "!",
          "removeBonusNotifier", [this] { removeBonusNotifier(); });
      h_.celebration.celebrate(play_.bonus().total, play_.state().bank.totalBet());
      return;
    default:
      return;
  }
}

void BonusDispatch::openGame(Callback end) {
  ++gamesStarted_;
  switch (play_.bonus().kind) {
    case BonusKind::ChooseTillCollect:
      playChooseTillCollect(std::move(end));
      break;
    case BonusKind::WheelSpin:
      playWheelSpin(std::move(end));
      break;
    case BonusKind::LetItRide:
      playLetItRide(std::move(end));
      break;
    case BonusKind::GameBoard:
      playGameBoard(std::move(end));
      break;
  }
  // Raised after the game is made, because the play functions call dropGame, which would lower it
  // again.
  if (const auto& screen = screenOfGame()) raiseGuard(*screen);
}

void BonusDispatch::initiateBonus_ChooseTillCollect() {
  openGame([this] { chooseTillCollect_endBonus(); });
}

// A template because each game has its own Callbacks struct; it needs the members addCommas, jump
// and endBonus.
template <class Callbacks>
void BonusDispatch::commonCallbacks(Callbacks& calls, Callback end) {
  calls.addCommas = [](rules::Credits v) {
    return fx::GlobalFunctions::format(static_cast<double>(v), false, false);
  };
  calls.jump = [this](const std::vector<ElementPtr>& items, double amount) {
    h_.tween.jump(items, amount);
  };
  calls.endBonus = std::move(end);
}

// The screen must have a child named "dice". With a null tip the roller gets no text box.
void BonusDispatch::bindDie(platform::Element& screen, std::function<void(int)> result,
                            platform::Element* tip) {
  RollingDice::DiceArgs d;
  d.die.dice = ptr(*screen.child("dice"));
  d.calls.result = std::move(result);
  d.calls.draw = [this](int& face, int& ms) {
    // The model makes the roll, and face and ms are read from it afterwards, so the animation
    // shows the result that counts. The return value tells the roller whether a roll took place.
    const state::Events e = play_.roll();
    face = play_.bonus().die.face;
    ms = play_.bonus().die.ms;
    return e.has(state::Events::Rolled);
  };
  d.calls.playDiceRoll = [this] { h_.sounds.playDiceRoll(); };
  if (tip != nullptr) d.calls.textBox = ptr(*tip);
  roller_.initializeDice(std::move(d));
}

void BonusDispatch::playChooseTillCollect(Callback end) {
  const auto& screen = view_.screens.chooseTillCollect;
  Bonus_ChooseTillCollect::BonusArgs a;
  a.numbers = {screen, &pf_.stage.root()};
  a.elements.items = numbered(items_, *screen, "item");
  a.callbacks.addExplosion = [this](const std::vector<std::string>& colours,
                                    const platform::Element* target, int minScale, int maxScale,
                                    platform::Element*, const double* point) {
    h_.particles.addExplosion(colours, target, minScale, maxScale, point);
  };
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.playPoof = [this] { h_.sounds.playPoof(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  // Copied because a is moved into the game below, and the loop at the end still needs the crates.
  const auto items = a.elements.items;
  // The old game must go before the new one is built: its destructor takes the listeners off these
  // same crates by name, and would otherwise strip those the new game had just added.
  dropGame();
  bonusGame_ = std::make_unique<Bonus_ChooseTillCollect>(pf_, play_, std::move(a));
  // Each item's decoration: one of its four looks (only a picture).
  for (const auto& item : items) {
    auto& chili = part(*item, "chili");
    // For a draw from 0 up to but not including 1: 0.6 with four frames gives 2.4, cut to 2, so
    // frame 3.
    chili.gotoAndStop(static_cast<int>(pf_.random.cosmetic().next() * chili.totalFrames()) + 1);
  }
}

void BonusDispatch::initiateBonus_WheelSpin() {
  openGame([this] { spinWheel_endBonus(); });
}

void BonusDispatch::playWheelSpin(Callback end) {
  const auto& screen = view_.screens.spinWheel;
  auto& wheel = part(*screen, "wheel");
  Bonus_WheelSpin::BonusArgs a;
  a.elements.screen = screen;
  // The segments hang under the wheel, not the screen, and are numbered without a leading zero.
  a.elements.segments = numbered(segments_, wheel, "s", false);
  a.elements.wheel = ptr(wheel);
  a.elements.root = &pf_.stage.root();
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.playWheelSnds = [this] { h_.sounds.playWheelSnds(); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  bonusGame_ = std::make_unique<Bonus_WheelSpin>(pf_, play_, std::move(a));
}

void BonusDispatch::initiateBonus_LetItRide() {
  openGame([this] { letItRide_endBonus(); });
}

void BonusDispatch::playLetItRide(Callback end) {
  const auto& screen = view_.screens.letItRide;
  auto& pyramid = part(*screen, "pyramid");
  Bonus_LetItRide::BonusArgs a;
  a.numbers.screen = screen;
  a.elements.boxes = numbered(rungs_, pyramid, "box");
  a.elements.gameToken = ptr(part(pyramid, "gameToken"));
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.diceListeners = [this](bool on) { roller_.diceListeners(on); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  auto game = std::make_unique<Bonus_LetItRide>(pf_, play_, std::move(a));
  // Taken before the move empties game. The die's callback may keep this plain pointer because
  // dropGame releases the roller before it destroys the game.
  auto* g = game.get();
  bonusGame_ = std::move(game);
  bindDie(
      *screen, [g](int face) { g->tweenToken(face); }, screen->child("textBox"));
  // A game reopened with its token on the move or its die rolling keeps the die shut meanwhile.
  const auto& b = play_.bonus();
  if (b.moving || b.die.rolling || b.ended) roller_.diceListeners(false);
}

void BonusDispatch::initiateBonus_GameBoard() {
  openGame([this] { gameBoard_endBonus(); });
}

void BonusDispatch::playGameBoard(Callback end) {
  const auto& screen = view_.screens.gameBoard;
  Bonus_GameBoard::BonusArgs a;
  a.numbers.screen = screen;
  a.elements.spaces = numbered(spaces_, *screen, "sp");
  a.elements.gameToken = ptr(part(*screen, "gameToken"));
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.diceListeners = [this](bool on) { roller_.diceListeners(on); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  auto game = std::make_unique<Bonus_GameBoard>(pf_, play_, std::move(a));
  auto* g = game.get();
  bonusGame_ = std::move(game);
  bindDie(*screen, [g](int face) { g->tweenToken(face); });
  const auto& b = play_.bonus();
  // Comes after bindDie, which sets the roller up afresh. Steps still to go, a roll under way or
  // an ended game each keep the die shut.
  if (b.stepsLeft > 0 || b.die.rolling || b.ended) roller_.diceListeners(false);
}

// Called from inside the game's own end callback, so the game object is left alive here and goes
// at the next dropGame. The count goes up even when nothing is paid; paid_ keeps a second call
// from paying again.
void BonusDispatch::endBonus() {
  ++gamesEnded_;
  if (!bonusGame_ || paid_) return;
  const state::Events e = play_.bonusOver();
  if (e.has(state::Events::Refused)) return;
  paid_ = true;
  endBonusNotifier(e.paid);
}

void BonusDispatch::chooseTillCollect_endBonus() {
  endBonus();
}
void BonusDispatch::spinWheel_endBonus() {
  endBonus();
}
void BonusDispatch::letItRide_endBonus() {
  endBonus();
}
void BonusDispatch::gameBoard_endBonus() {
  endBonus();
}

// The model has already booked the payment in bonusOver; this shows and saves it. The next step
// waits for the notice's callback.
void BonusDispatch::endBonusNotifier(rules::Credits total) {
  h_.sounds.stopMusic02();
  h_.sounds.playApplause();
  flow_.pushCashCredits();
  flow_.addBonusToWin(total);
  h_.notices.showResultNotice(2, "YOU WON " + h_.global.addCommas(static_cast<double>(total)) + "!",
                              "removeBonusNotifier", [this] { removeBonusNotifier(); });
  h_.celebration.celebrate(total, play_.state().bank.totalBet());
  // The record on storage gets the paid total now: a game that is lost before its next save
  // still has its bonus.
  flow_.flush();
}

void BonusDispatch::removeBonusNotifier() {
  // The answer is kept for the whole function, since its events choose what follows. An
  // interstitial is reported apart from that choice, whichever branch is taken.
  const state::Events e = play_.collectBonus();
  if (e.has(state::Events::InterstitialDue)) flow_.interstitialDue();
  h_.sounds.playBtn();
  flow_.pauseWinDisplay(false);
  h_.notices.closeResultNotice("removeBonusNotifier");
  // Even when the model refuses, the notice is closed and the input returned, so the machine does
  // not stay locked.
  if (e.has(state::Events::Refused)) return flow_.takeInput();
  // One branch is taken: an achievement goes first, and free spins are not started from here when
  // both events come together.
  if (e.has(state::Events::Achievement))
    flow_.showAchievement();
  else if (e.has(state::Events::SeriesNotice | state::Events::FreeSpinDue))
    flow_.activateFreeSpins(false);
  else
    flow_.takeInput();
}

}  // namespace zestrel::bonus
