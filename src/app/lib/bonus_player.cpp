/*
 * Picks the move from whichever bonus screen is visible, checked in a fixed order, and sends it as
 * a stage press, so true means a press was delivered.
 */
#include "app/lib/bonus_player.hpp"

namespace zestrel::app {

bool playBonusMove(game::SlotGame& game) {
  const auto& s = game.view().screens;
  auto& stage = game.pf.stage;
  // The listener stands for readiness: an element missing it, or no element at all, gets no press.
  auto tryPress = [&](platform::Element* e, const char* key) {
    if (e == nullptr || !e->hasPressListener(key)) return false;
    stage.press(*e);
    return true;
  };
  if (s.chooseTillCollect->visibleOnStage()) {
    for (const auto& item : s.chooseTillCollect->children())
      if (item->name.rfind("item", 0) == 0 && tryPress(item.get(), "chooseItem")) return true;
    return false;
  }
  if (s.spinWheel->visibleOnStage()) return tryPress(s.spinWheel->child("wheel"), "spinWheel");
  for (const auto* screen : {&s.gameBoard, &s.letItRide}) {
    if ((*screen)->visibleOnStage())
      return tryPress((*screen)->child("dice")->child("dice"), "rollDice");
  }
  return false;
}

}  // namespace zestrel::app
