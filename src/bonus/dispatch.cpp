/*
 * Runs a bonus from trigger to payout. triggerBonus starts a delay, showBonus draws the kind,
 * startOf settles the multiplier and start total, and startGame builds the matching game, held in
 * bonusGame_ with the dice in roller_. The game's end callback reaches endBonus, which pays
 * winTotal once and shows a notice; closing that notice hands control back to flow_. The kind,
 * start values and contents come from the game random stream in that order, so moving a draw
 * changes the results that follow it.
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

// Works only for an element already owned by a shared_ptr; the copy then keeps the element alive
// as long as the record holding it.
ElementPtr ptr(platform::Element& e) {
  return e.shared_from_this();
}

/// name01 .. nameNN (two digits), each found under the parent.
template <std::size_t N>
std::array<ElementPtr, N> numbered(const platform::Element& parent, const std::string& prefix) {
  std::array<ElementPtr, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string n = std::to_string(i + 1);
    // With the prefix "item", i = 8 gives item09 and i = 9 gives item10; a missing element throws
    // from part().
    out[i] = ptr(part(parent, prefix + (i + 1 < 10 ? "0" + n : n)));
  }
  return out;
}

}  // namespace

BonusDispatch::BonusDispatch(platform::Platform& pf, Parts parts, const machine::MachineView& view,
                             Helpers helpers, machine::MachineFlow& flow)
    : pf_(pf),
      s_(parts),
      view_(view),
      h_(helpers),
      flow_(flow),
      bonusDelay_(std::make_unique<platform::Timer>(pf.scheduler, kBonusDelayMs)),
      roller_(pf, &parts.prefs.reducedMotion) {}

BonusDispatch::~BonusDispatch() {
  dropGame();
}

// The roller is released first because the result callback set through bindDie holds a raw pointer
// to the game that reset() destroys. Clearing paid_ lets the next game be paid.
void BonusDispatch::dropGame() {
  roller_.release();
  bonusGame_.reset();
  paid_ = false;
}

void BonusDispatch::triggerBonus() {
  flow_.releaseInput();
  s_.stats.bonusesPlayed += 1;
  h_.sounds.playDramaticBonus();
  bonusDelay_->reset();
  bonusDelay_->addListener("showBonus", [this] { showBonus(); });
  bonusDelay_->start();
}

void BonusDispatch::showBonus() {
  // This pause lasts through the whole game and its result notice, until removeBonusNotifier()
  // lifts it.
  flow_.pauseWinDisplay(true);
  // One timer serves successive bonuses, so its own tick stops it, resets it and takes the
  // listener off again.
  bonusDelay_->stop();
  bonusDelay_->reset();
  bonusDelay_->removeListener("showBonus");
  switch (rules::drawBonusKind(pf_.random.game())) {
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

// Payment hangs on the end callback alone: a game whose callback does not reach endBonus() is
// played but adds nothing to the bank here.
void BonusDispatch::startGame(BonusKind kind, const rules::BonusStart& start, Callback end) {
  ++gamesStarted_;
  switch (kind) {
    case BonusKind::ChooseTillCollect:
      return playChooseTillCollect(start, std::move(end));
    case BonusKind::WheelSpin:
      return playWheelSpin(start, std::move(end));
    case BonusKind::LetItRide:
      return playLetItRide(start, std::move(end));
    case BonusKind::GameBoard:
      return playGameBoard(start, std::move(end));
  }
}

rules::BonusStart BonusDispatch::startOf(BonusKind kind) {
  h_.sounds.playMusic02(false);
  const auto start = rules::bonusStart(kind, s_.spin.bonusMultiplier, pf_.random.game());
  // Stored back so that the next bonus builds on this multiplier; the same value scales the prizes
  // of the game about to start.
  s_.spin.bonusMultiplier = start.multiplier;
  return start;
}

void BonusDispatch::initiateBonus_ChooseTillCollect() {
  startGame(BonusKind::ChooseTillCollect, startOf(BonusKind::ChooseTillCollect),
            [this] { chooseTillCollect_endBonus(); });
}

// A template because the games' Callbacks are separate types that share these member names. The
// lambdas hold this, so the game must not outlive the dispatcher, whose destructor drops it.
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

// Points the one shared roller at the die of the screen in play. The tip is optional: let-it-ride
// passes its textBox, the game board passes none.
void BonusDispatch::bindDie(platform::Element& screen, std::function<void(int)> result,
                            platform::Element* tip) {
  RollingDice::DiceArgs d;
  d.die.dice = ptr(*screen.child("dice"));
  d.calls.result = std::move(result);
  d.calls.playDiceRoll = [this] { h_.sounds.playDiceRoll(); };
  if (tip != nullptr) d.calls.textBox = ptr(*tip);
  roller_.initializeDice(std::move(d));
}

void BonusDispatch::playChooseTillCollect(const rules::BonusStart& start, Callback end) {
  const rules::Credits m = start.multiplier;
  const auto& screen = view_.screens.chooseTillCollect;
  Bonus_ChooseTillCollect::BonusArgs a;
  // The multiplier scales the range and not the step: with m = 2 the range is 20 to 40 in steps
  // worth 5, so prizes run from 100 to 200 credits.
  a.numbers = {rules::kCollectItems, 10 * m, 20 * m,           5,
               start.startTotal,     screen, &pf_.stage.root()};
  a.elements.items = numbered<rules::kPickItems>(*screen, "item");
  a.callbacks.addExplosion = [this](const std::vector<std::string>& colours,
                                    const platform::Element* target, int minScale, int maxScale,
                                    platform::Element*, const double* point) {
    h_.particles.addExplosion(colours, target, minScale, maxScale, point);
  };
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.playPoof = [this] { h_.sounds.playPoof(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  // Copied before the record is moved into the game, since the chili frames are set afterwards.
  const auto items = a.elements.items;
  // The old game must go before the new one is built. Its destructor removes the "chooseItem"
  // listeners from these same items, and run later, by the assignment below, it would strip the
  // new game's listeners and leave the boxes dead.
  dropGame();
  bonusGame_ = std::make_unique<Bonus_ChooseTillCollect>(pf_, std::move(a));
  // Each item's decoration: one of its four looks (only a picture).
  for (const auto& item : items) {
    auto& chili = part(*item, "chili");
    // Taken from the cosmetic stream, so the picture uses up no game draw. With 4 frames, a draw
    // of 0.6 gives 2.4, cut to 2, plus 1: frame 3.
    chili.gotoAndStop(static_cast<int>(pf_.random.cosmetic().next() * chili.totalFrames()) + 1);
  }
}

void BonusDispatch::initiateBonus_WheelSpin() {
  startGame(BonusKind::WheelSpin, startOf(BonusKind::WheelSpin), [this] { spinWheel_endBonus(); });
}

void BonusDispatch::playWheelSpin(const rules::BonusStart& start, Callback end) {
  const rules::Credits m = start.multiplier;
  const auto& screen = view_.screens.spinWheel;
  auto& wheel = part(*screen, "wheel");
  Bonus_WheelSpin::BonusArgs a;
  a.numbers = {10 * m, 20 * m, 5, start.startTotal};
  a.elements.screen = screen;
  // The segments are named s1, s2 and so on without a leading zero, so numbered() would not find
  // them.
  for (int i = 0; i < rules::kWheelSegments; ++i)
    a.elements.segments[static_cast<std::size_t>(i)] =
        ptr(part(wheel, "s" + std::to_string(i + 1)));
  a.elements.wheel = ptr(wheel);
  a.elements.root = &pf_.stage.root();
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.playWheelSnds = [this] { h_.sounds.playWheelSnds(); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  bonusGame_ = std::make_unique<Bonus_WheelSpin>(pf_, std::move(a));
}

void BonusDispatch::initiateBonus_LetItRide() {
  startGame(BonusKind::LetItRide, startOf(BonusKind::LetItRide), [this] { letItRide_endBonus(); });
}

void BonusDispatch::playLetItRide(const rules::BonusStart& start, Callback end) {
  const auto& screen = view_.screens.letItRide;
  auto& pyramid = part(*screen, "pyramid");
  Bonus_LetItRide::BonusArgs a;
  // One more game draw, made after those of startOf(): the rung step is fixed before the game is
  // built.
  a.numbers.k0 = rules::drawRungStep(start.multiplier, pf_.random.game());
  a.numbers.factor = rules::kRungFactor;
  a.numbers.startTotal = start.startTotal;
  a.numbers.screen = screen;
  a.elements.boxes = numbered<rules::kRungs>(pyramid, "box");
  a.elements.gameToken = ptr(part(pyramid, "gameToken"));
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.diceListeners = [this](bool on) { roller_.diceListeners(on); };
  a.callbacks.diceRolling = [this] { return roller_.rolling(); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  auto game = std::make_unique<Bonus_LetItRide>(pf_, std::move(a));
  // Borrowed by the dice callback below; bonusGame_ keeps the ownership.
  auto* g = game.get();
  bonusGame_ = std::move(game);
  bindDie(*screen, [g](int face) { g->tweenToken(face); }, screen->child("textBox"));
}

void BonusDispatch::initiateBonus_GameBoard() {
  startGame(BonusKind::GameBoard, startOf(BonusKind::GameBoard), [this] { gameBoard_endBonus(); });
}

void BonusDispatch::playGameBoard(const rules::BonusStart& start, Callback end) {
  const rules::Credits m = start.multiplier;
  const auto& screen = view_.screens.gameBoard;
  Bonus_GameBoard::BonusArgs a;
  a.numbers = {10 * m, 20 * m, 5, start.startTotal, screen, true};
  a.elements.spaces = numbered<rules::kBoardSpaces>(*screen, "sp");
  a.elements.gameToken = ptr(part(*screen, "gameToken"));
  commonCallbacks(a.callbacks, std::move(end));
  a.callbacks.diceListeners = [this](bool on) { roller_.diceListeners(on); };
  a.callbacks.playRegister = [this] { h_.sounds.playRegister(); };
  a.callbacks.playAww = [this] { h_.sounds.playAww(); };
  dropGame();
  auto game = std::make_unique<Bonus_GameBoard>(pf_, std::move(a));
  auto* g = game.get();
  bonusGame_ = std::move(game);
  bindDie(*screen, [g](int face) { g->tweenToken(face); });
}

// Counts each ending, but pays only while a game is held and not yet paid. The game is left in
// place and not reset here, because this call comes from inside the game's own end callback;
// dropGame() frees it later.
void BonusDispatch::endBonus() {
  ++gamesEnded_;
  if (!bonusGame_ || paid_) return;
  paid_ = true;
  endBonusNotifier(bonusGame_->winTotal);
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

// Money and statistics are booked before the player closes the notice, so the payout does not wait
// for that press. total stays in credits for the best win and the notice, while cash and totalWon
// take its worth at the current credit value through addCapped.
void BonusDispatch::endBonusNotifier(rules::Credits total) {
  h_.sounds.stopMusic02();
  h_.sounds.playApplause();
  s_.bank.cash = rules::addCapped(s_.bank.cash, rules::worth(total, s_.bank.creditValue));
  flow_.pushCashCredits();
  if (s_.stats.bestBonusWin < total) s_.stats.bestBonusWin = total;
  flow_.addBonusToWin(total);
  s_.stats.totalWon =
      rules::addCapped(s_.stats.totalWon, rules::worth(total, s_.bank.creditValue));
  h_.notices.showResultNotice(2, "YOU WON " + h_.global.addCommas(static_cast<double>(total)) + "!",
                              "removeBonusNotifier", [this] { removeBonusNotifier(); });
  flow_.checkProgression();
  // The record on storage gets the paid total now, not only the arrays: a game that is lost
  // before its next save still has its bonus.
  flow_.saveGame();
  flow_.flush();
}

// Runs when the result notice is closed and hands on to exactly one follow-up.
void BonusDispatch::removeBonusNotifier() {
  flow_.tallyGames(true);
  h_.sounds.playBtn();
  flow_.pauseWinDisplay(false);
  h_.notices.closeResultNotice("removeBonusNotifier");
  // Free spins go ahead of the trophy: with trophyTrigger set and freeSpins.total at 5, the free
  // spins start and the achievement is not shown here. Input comes back directly only when neither
  // is due.
  if (s_.spin.trophyTrigger && s_.freeSpins.total == 0)
    flow_.showAchievement();
  else if (s_.freeSpins.total > 0)
    flow_.activateFreeSpins(false);
  else
    flow_.takeInput();
}

}  // namespace zestrel::bonus
