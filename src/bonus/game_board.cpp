/*
 * Plays the board game on its screen, showing what the model behind play_ decides. A landed roll
 * starts step(), which slides the token one space; checkMove() then reports the arrival to the
 * model and either steps again, opens the die for another roll or starts the end. The end goes
 * through a one-shot timer to endBonus(), which hides the screen and calls back. Position and
 * steps left live in the model, so a newly built object can carry on an interrupted move.
 */
#include "bonus/game_board.hpp"

namespace zestrel::bonus {

using rules::SpaceKind;

Bonus_GameBoard::Bonus_GameBoard(platform::Platform& pf, machine::Play& play, BonusArgs args)
    : BonusGame(play), pf_(pf), a_(std::move(args)) {
  auto& screen = *a_.numbers.screen;
  winningsBox_ = &part(screen, "winningsBox");
  creditsBox_ = &part(screen, "creditsBox");
  multiplierBox_ = &part(screen, "multiplierBox");
  // The token is moved to a space's position; its pawn stands where the screen placed it.
  auto& token = *a_.elements.gameToken;
  // A tween still running on the token would overwrite the position set below.
  pf_.tweens.killTweensOf(token);
  for (int i = 0; i < rules::kBoardSpaces; ++i) {
    auto& s = *a_.elements.spaces[static_cast<std::size_t>(i)];
    spacePos[static_cast<std::size_t>(i)] = {s.x, s.y};
    const SpaceKind kind = game().board[static_cast<std::size_t>(i)].kind;
    // Position is tested before kind, so the first and last spaces keep their own looks whatever
    // kind the board gives them.
    s.gotoAndStop(i == 0                          ? kStartLook
                  : i == rules::kBoardSpaces - 1  ? kFinishLook
                  : kind == SpaceKind::Collect    ? kCollectLook
                  : kind == SpaceKind::Multiplier ? kMultiplierLook
                                                  : kSpaceLook);
  }
  part(*a_.elements.spaces[0], "textBox").setText("");
  token.x = spacePos[static_cast<std::size_t>(game().at)][0];
  token.y = spacePos[static_cast<std::size_t>(game().at)][1];
  part(screen, "box01").setText("CREDITS");
  part(screen, "box02").setText("MULTIPLIER");
  part(screen, "box03").setText("X");
  showBoxes();
  writeSpaces();
  screen.visible = true;
  // The interrupted step is replayed from the last space reached.
  if (game().stepsLeft > 0 && !game().ended) step();
}

void Bonus_GameBoard::writeSpaces() {
  const auto& board = game().board;
  for (int i = 1; i < rules::kBoardSpaces; ++i) {
    const auto& b = board[static_cast<std::size_t>(i)];
    auto& text = part(*a_.elements.spaces[static_cast<std::size_t>(i)], "textBox");
    switch (b.kind) {
      case SpaceKind::Multiplier:
        text.setText("x1");
        break;
      case SpaceKind::Collect:
        text.setText("COLLECT");
        break;
      default:
        text.setText(a_.callbacks.addCommas(b.prize));
    }
  }
}

Bonus_GameBoard::~Bonus_GameBoard() {
  // The token belongs to the screen and outlives this object, while the tween's callback holds
  // this.
  pf_.tweens.killTweensOf(*a_.elements.gameToken);
}

void Bonus_GameBoard::showBoxes() {
  const auto& g = game();
  multiplierBox_->setText(a_.callbacks.addCommas(g.multiplier));
  creditsBox_->setText(a_.callbacks.addCommas(g.credits));
  winningsBox_->setText(a_.callbacks.addCommas(g.total));
}

// The rolled number is ignored here: the model already has the roll and keeps the count of steps.
void Bonus_GameBoard::tweenToken(int) {
  if (ended_) return;
  const state::Events r = play_.rollLanded();
  if (r.has(state::Events::Moved)) step();
}

void Bonus_GameBoard::step() {
  // The model still holds the space being left until checkMove() reports the arrival: with at = 4
  // the token heads for spacePos[5].
  const auto& to = spacePos[static_cast<std::size_t>(game().at + 1)];
  platform::TweenProps p;
  p.x = to[0];
  p.y = to[1];
  pf_.tweens.to(a_.elements.gameToken, p, kStepSeconds, kStepDelay, "easeInOutSine",
                [this] { checkMove(); });
}

void Bonus_GameBoard::checkMove() {
  const state::Events r = play_.boardStepped();
  if (r.has(state::Events::Refused)) return;
  const auto& g = game();
  const auto kind = g.board[static_cast<std::size_t>(g.at)].kind;
  // Tested before the steps left, because another step() from space 18 would read spacePos[19],
  // past the last entry.
  if (g.at == rules::kBoardSpaces - 1) {
    // The finish: its prize, and the end; steps still left are dropped.
    a_.callbacks.playRegister();
    showBoxes();
    a_.callbacks.jump({creditsBox_->shared_from_this()}, 0.25);
    activateEndBonus();
    return;
  }
  if (g.stepsLeft > 0) return step();  // passed over: no effect
  switch (kind) {
    case SpaceKind::Collect:
      a_.callbacks.playAww();
      activateEndBonus();
      break;
    case SpaceKind::Multiplier:
      a_.callbacks.playRegister();
      a_.callbacks.jump({multiplierBox_->shared_from_this()}, 0.25);
      a_.callbacks.diceListeners(true);
      break;
    default:
      a_.callbacks.playRegister();
      a_.callbacks.jump({creditsBox_->shared_from_this()}, 0.25);
      a_.callbacks.diceListeners(true);
  }
  // Reached only where the token stops; spaces passed over return earlier and the finish refreshes
  // the boxes itself.
  showBoxes();
}

void Bonus_GameBoard::activateEndBonus() {
  // A repeated call must not replace the running timer, which would put off the end.
  if (ended_) return;
  ended_ = true;
  a_.callbacks.diceListeners(false);
  endBonusTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kEndBonusDelayMs, 1);
  endBonusTimer_->addListener("endBonus", [this] { endBonus(); });
  endBonusTimer_->start();
}

void Bonus_GameBoard::endBonus() {
  endBonusTimer_->stop();
  a_.numbers.screen->visible = false;
  if (a_.callbacks.endBonus) a_.callbacks.endBonus();
}

}  // namespace zestrel::bonus
