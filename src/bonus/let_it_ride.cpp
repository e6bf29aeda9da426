/*
 * Plays the ladder game on its screen, with the model deciding whether a roll is good and what the
 * game pays. tweenToken() takes the landed roll and moveToken() slides the token to the model's
 * new rung; checkMove() then reports the arrival and reopens the die or ends the game. collect()
 * ends it from a press, at once or after the move under way. Endings pass through a one-shot
 * timer, except on the top rung, and ended_ keeps later rolls and presses out.
 */
#include "bonus/let_it_ride.hpp"

namespace zestrel::bonus {

namespace {
constexpr const char* kCollectKey = "collect";
constexpr int kButtonLook = 1, kButtonOffLook = 3;
constexpr int kTopRung = rules::kRungs - 1;
}  // namespace

Bonus_LetItRide::Bonus_LetItRide(platform::Platform& pf, machine::Play& play, BonusArgs args)
    : BonusGame(play), pf_(pf), a_(std::move(args)) {
  const auto& g = game();
  auto& screen = *a_.numbers.screen;
  winningsBox_ = &part(screen, "winningsBox");
  badRollBox_ = &part(screen, "badRollBox");
  collectBtn_ = &part(screen, "collectBtn");
  part(*collectBtn_, "textBox").setText("COLLECT");
  // A COLLECT accepted before this object was built still counts, so the button starts dimmed and
  // without a listener.
  if (g.collectPending) {
    collectBtn_->gotoAndStop(kButtonOffLook);
  } else {
    collectBtn_->gotoAndStop(kButtonLook);
    collectBtn_->addPressListener(kCollectKey, [this](const platform::PressEvent&) { collect(); });
  }
  showBadRolls();
  // The record lists the rungs top first; the ladder counts from the bottom.
  for (int i = 0; i < rules::kRungs; ++i)
    rungs_[static_cast<std::size_t>(i)] = a_.elements.boxes[static_cast<std::size_t>(kTopRung - i)];
  rung(0).setText(std::to_string(g.rungs[0]));  // plain text
  for (int i = 1; i < rules::kRungs; ++i)
    rung(i).setText(a_.callbacks.addCommas(g.rungs[static_cast<std::size_t>(i)]));
  // The token's resting point on a rung: the rung's position plus half the token's size.
  auto& token = *a_.elements.gameToken;
  pf_.tweens.killTweensOf(token);
  for (int i = 0; i < rules::kRungs; ++i) {
    const auto& r = rung(i);
    ladderPos[static_cast<std::size_t>(i)] = {r.x + token.width / 2, r.y + token.height / 2};
  }
  // Where the token stands (a move under way starts from the rung it left).
  const int from = g.moving ? g.rung + (g.movingUp ? -1 : 1) : g.rung;
  token.x = ladderPos[static_cast<std::size_t>(from)][0];
  token.y = ladderPos[static_cast<std::size_t>(from)][1];
  winningsBox_->setText(a_.callbacks.addCommas(g.total));
  screen.visible = true;
  if (g.moving) moveToken();
}

Bonus_LetItRide::~Bonus_LetItRide() {
  pf_.tweens.killTweensOf(*a_.elements.gameToken);
  // The button stays on the screen after this object, and the next ladder game listens under the
  // same key.
  collectBtn_->removePressListener(kCollectKey);
}

std::vector<int> Bonus_LetItRide::diceValues() const {
  const auto& g = game();
  // Only the first goodCount entries of the array are in use.
  return {g.good.begin(), g.good.begin() + g.goodCount};
}

void Bonus_LetItRide::showBadRolls() {
  const auto& g = game();
  if (g.badCount == 0) return;
  std::string shown;
  for (int i = 0; i < g.badCount; ++i) {
    if (i > 0) shown += ", ";
    shown += std::to_string(g.bad[static_cast<std::size_t>(i)]);
  }
  badRollBox_->setText(std::move(shown));
}

void Bonus_LetItRide::tweenToken(int) {
  if (ended_) return;
  const state::Events r = play_.rollLanded();
  if (r.has(state::Events::Refused)) return;
  // A roll that moves the token is judged on arrival, in checkMove(), so the end never overtakes
  // the slide.
  if (r.has(state::Events::Moved)) return moveToken();
  if (r.has(state::Events::BonusEnded)) activateEndBonus();  // the bottom rung: without a sound
}

void Bonus_LetItRide::moveToken() {
  // Unlike the board's token, this one goes to the model's current rung, which changed when the
  // roll landed.
  const auto& to = ladderPos[static_cast<std::size_t>(game().rung)];
  platform::TweenProps p;
  p.x = to[0];
  p.y = to[1];
  pf_.tweens.to(a_.elements.gameToken, p, kStepSeconds, kStepDelay, "easeInOutSine",
                [this] { checkMove(); });
}

void Bonus_LetItRide::checkMove() {
  // Taken before the model handles the arrival, which may add bad numbers; the list is rewritten
  // only if the count changed.
  const int before = game().badCount;
  const state::Events r = play_.ladderArrived();
  if (r.has(state::Events::Refused)) return;
  winningsBox_->setText(a_.callbacks.addCommas(game().total));
  a_.callbacks.jump({winningsBox_->shared_from_this()}, 0.25);
  if (r.has(state::Events::Lost)) {
    a_.callbacks.playAww();
    activateEndBonus();
    return;
  }
  a_.callbacks.playRegister();
  // This path skips activateEndBonus(), so it has to set ended_ and close the inputs itself. A
  // COLLECT pressed on the way to the top also ends here.
  if (r.has(state::Events::BonusEnded) && game().rung == kTopRung) {
    // The top rung ends the game at once, without the end delay.
    ended_ = true;
    closeInputs();
    if (a_.callbacks.endBonus) a_.callbacks.endBonus();
    a_.numbers.screen->visible = false;
    return;
  }
  if (r.has(state::Events::BonusEnded)) {
    activateEndBonus();  // COLLECT was pressed on the way
    return;
  }
  a_.callbacks.diceListeners(true);
  if (game().badCount != before) showBadRolls();
}

void Bonus_LetItRide::collect() {
  if (ended_ || game().collectPending) return;
  const state::Events r = play_.collect();
  if (r.has(state::Events::Refused)) return;
  // With a roll or move under way the press is only recorded: the button goes dead, the game plays
  // on, and the model reports the end once the result is in.
  if (game().collectPending) {
    collectBtn_->removePressListener(kCollectKey);
    collectBtn_->gotoAndStop(kButtonOffLook);
    return;
  }
  activateEndBonus();
}

// Shared by both ways of ending. After a pending COLLECT the listener is already gone when this
// runs.
void Bonus_LetItRide::closeInputs() {
  collectBtn_->removePressListener(kCollectKey);
  collectBtn_->gotoAndStop(kButtonOffLook);
  a_.callbacks.diceListeners(false);
}

void Bonus_LetItRide::activateEndBonus() {
  if (ended_) return;
  ended_ = true;
  closeInputs();
  // Held as a member so that the timer lives until it fires; endBonus() relies on it being set.
  endBonusTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kEndBonusDelayMs, 1);
  endBonusTimer_->addListener("endBonus", [this] { endBonus(); });
  endBonusTimer_->start();
}

void Bonus_LetItRide::endBonus() {
  endBonusTimer_->stop();
  a_.numbers.screen->visible = false;
  if (a_.callbacks.endBonus) a_.callbacks.endBonus();
}

}  // namespace zestrel::bonus
