// The menu and the windows opened from it and from the pays button.
#include "engine/slot_game.hpp"

namespace zestrel::engine {

// The menu and its windows are built with the progression screens; until then the menu press opens
// nothing, and the pays press saves the game (as every pays or menu-button press does).
void SlotGame::gotoMenu() {}

void SlotGame::goTo(const std::string&) {
  saveGame();
}

}  // namespace zestrel::engine
