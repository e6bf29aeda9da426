#pragma once
// The keyboard for desktop players, in one table (the README lists it from here). Keys name SDL
// key codes, so letters follow the keyboard layout. Held-down repeats and keys with Ctrl, Alt or
// the system key are ignored.
#include <SDL.h>

#include <span>
#include <string>

#include "platform/display.hpp"

namespace zestrel::platform::sdl {

enum class KeyAction {
  Swipe,        ///< Input::swipe(dx, dy).
  Press,        ///< Stage::press on the top-most visible element named target.
  PressInside,  ///< Stage::press on the visible element named inner inside the visible target.
  Shake,        ///< An accelerometer reading of +/-1.6 g along x, alternating at each press.
  FullScreen,   ///< Toggles full screen.
};

struct KeyBinding {
  SDL_Keycode key;
  const char* keyName;
  KeyAction action;
  int dx, dy;
  const char* target;
  const char* inner;
  const char* what;  ///< For the player.
};

std::span<const KeyBinding> keyBindings();
/// The binding of a key, or nullptr.
const KeyBinding* bindingFor(SDL_Keycode key);

/// The top-most element named name in root's subtree (root included) that is visibleOnStage():
/// later children are above earlier ones and above their parent. nullptr when there is none.
Element* findTopmostVisible(const Element& root, const std::string& name);

}  // namespace zestrel::platform::sdl
