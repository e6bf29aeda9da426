/*
 * Saves the game on a goTo call, whatever its target.
 */
#include "screens/windows.hpp"

namespace zestrel::screens {

void Windows::goTo(const std::string&) {
  flow_.saveGame();
}

}  // namespace zestrel::screens
