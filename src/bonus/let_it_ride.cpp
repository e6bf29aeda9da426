/*
 * Plays the ladder bonus, where one index, space, selects both the token's position and the value
 * paid. A die result goes to tweenToken, which changes space and starts the move; checkMove
 * settles the winnings on arrival and then ends the game or opens the die for another roll. A
 * press on COLLECT ends the game directly when nothing is under way, and otherwise leaves a flag
 * that checkMove reads. ended_ keeps these routes from finishing the game twice.
 */
#include "bonus/let_it_ride.hpp"

#include <algorithm>

namespace zestrel::bonus {

namespace {
constexpr const char* kCollectKey = "collect";
constexpr int kButtonLook = 1, kButtonOffLook = 3;
constexpr int kTopRung = rules::kRungs - 1;
}  // namespace

Bonus_LetItRide::Bonus_LetItRide(platform::Platform& pf, BonusArgs args)
    : pf_(pf), a_(std::move(args)) {
  auto& screen = *a_.numbers.screen;
  winningsBox_ = &part(screen, "winningsBox");
  badRollBox_ = &part(screen, "badRollBox");
  collectBtn_ = &part(screen, "collectBtn");
  space = 0;
  part(*collectBtn_, "textBox").setText("COLLECT");
  collectBtn_->gotoAndStop(kButtonLook);
  collectBtn_->addPressListener(kCollectKey, [this](const platform::PressEvent&) { collect(); });
  badRolls.clear();
  diceValues = {1, 2, 3, 4, 5, 6};
  // Needs space, badRolls and diceValues in their starting state, since the draw works from all
  // three.
  chooseBadRoll();
  winTotal = a_.numbers.startTotal;
  // The record lists the rungs top first; the ladder counts from the bottom.
  for (int i = 0; i < rules::kRungs; ++i)
    rungs_[static_cast<std::size_t>(i)] = a_.elements.boxes[static_cast<std::size_t>(kTopRung - i)];
  // Writes through rung(), so the reversed rungs_ must be filled first.
  getBoardValues();
  // The token's resting point on a rung: the rung's position plus half the token's size.
  auto& token = *a_.elements.gameToken;
  pf_.tweens.killTweensOf(token);
  for (int i = 0; i < rules::kRungs; ++i) {
    const auto& r = rung(i);
    ladderPos[static_cast<std::size_t>(i)] = {r.x + token.width / 2, r.y + token.height / 2};
  }
  token.x = ladderPos[0][0];
  token.y = ladderPos[0][1];
  winningsBox_->setText(a_.callbacks.addCommas(winTotal));
  screen.visible = true;
}

Bonus_LetItRide::~Bonus_LetItRide() {
  pf_.tweens.killTweensOf(*a_.elements.gameToken);
  // The listener captures this game, while the button belongs to the screen and can outlive it.
  collectBtn_->removePressListener(kCollectKey);
}

void Bonus_LetItRide::getBoardValues() {
  rungValues = rules::ladderValues(a_.numbers.startTotal, a_.numbers.k0, a_.numbers.factor);
  rung(0).setText(std::to_string(rungValues[0]));  // plain text
  for (int i = 1; i < rules::kRungs; ++i)
    rung(i).setText(a_.callbacks.addCommas(rungValues[static_cast<std::size_t>(i)]));
}

void Bonus_LetItRide::chooseBadRoll() {
  // When the rule reports no new number, the box keeps its text; otherwise the whole list is
  // rewritten, so 4 followed by 2 reads "4, 2".
  if (!rules::chooseBadRoll(space, diceValues, badRolls, pf_.random.game())) return;
  std::string shown;
  for (std::size_t i = 0; i < badRolls.size(); ++i) {
    if (i > 0) shown += ", ";
    shown += std::to_string(badRolls[i]);
  }
  badRollBox_->setText(std::move(shown));
}

void Bonus_LetItRide::tweenToken(int roll) {
  if (ended_) return;
  if (std::find(badRolls.begin(), badRolls.end(), roll) == badRolls.end()) {
    // space names the destination as soon as the move starts, while winTotal keeps the old rung's
    // value until checkMove. From rung 3 a good roll leads to rungValues[4], a bad one to
    // rungValues[2].
    space += 1;
    moveToken(true);
    return;
  }
  if (space > 0) {
    space -= 1;
    moveToken(false);
    return;
  }
  activateEndBonus();  // a bad roll on the bottom rung: the start total, without a sound
}

void Bonus_LetItRide::moveToken(bool up) {
  const auto& to = ladderPos[static_cast<std::size_t>(space)];
  platform::TweenProps p;
  p.x = to[0];
  p.y = to[1];
  moving_ = true;
  pf_.tweens.to(a_.elements.gameToken, p, kStepSeconds, kStepDelay, "easeInOutSine", [this, up] {
    moving_ = false;
    checkMove(up);
  });
}

void Bonus_LetItRide::checkMove(bool up) {
  // Set before either ending below, because the end callback pays from winTotal.
  winTotal = rungValues[static_cast<std::size_t>(space)];
  winningsBox_->setText(a_.callbacks.addCommas(winTotal));
  a_.callbacks.jump({winningsBox_->shared_from_this()}, 0.25);
  // A bad roll is handled before the pending COLLECT, so an early press does not save the higher
  // rung.
  if (!up) {
    a_.callbacks.playAww();
    activateEndBonus();
    return;
  }
  a_.callbacks.playRegister();
  if (space == kTopRung) {
    // The top rung ends the game at once, without the end delay.
    ended_ = true;
    closeInputs();
    if (a_.callbacks.endBonus) a_.callbacks.endBonus();
    a_.numbers.screen->visible = false;
    return;
  }
  // The die is still closed from the roll and stays so; a press made on rung 4 during a good roll
  // collects rung 5.
  if (collectPending_) {
    activateEndBonus();
    return;
  }
  a_.callbacks.diceListeners(true);
  chooseBadRoll();
}

void Bonus_LetItRide::collect() {
  if (ended_ || collectPending_) return;
  // The die stops counting as rolling just before it hands over its result, and tweenToken sets
  // moving_ within that same call, so no press can fall between the two. Without a diceRolling
  // callback only the move is considered.
  if (moving_ || (a_.callbacks.diceRolling && a_.callbacks.diceRolling())) {
    collectPending_ = true;
    // Only the button is shut here; the roll or move must carry on to reach checkMove, which ends
    // the game.
    collectBtn_->removePressListener(kCollectKey);
    collectBtn_->gotoAndStop(kButtonOffLook);
    return;
  }
  activateEndBonus();
}

void Bonus_LetItRide::closeInputs() {
  collectBtn_->removePressListener(kCollectKey);
  collectBtn_->gotoAndStop(kButtonOffLook);
  a_.callbacks.diceListeners(false);
}

void Bonus_LetItRide::activateEndBonus() {
  if (ended_) return;
  // Blocks further rolls and presses during the delay, so winTotal cannot change before it is
  // paid.
  ended_ = true;
  closeInputs();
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
