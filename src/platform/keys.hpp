#pragma once
// The keyboard for desktop players, in one table (the README lists it from here): keys by name, so
// that every backend and the script runner's `key NAME` mean the same thing.
#include <span>
#include <string>
#include <string_view>

#include "platform/display.hpp"

namespace zestrel::platform {

enum class KeyAction {
  Swipe,        ///< A swipe (dx, dy).
  Press,        ///< A press on the top-most visible element named target.
  PressInside,  ///< A press on the visible element named inner inside the visible target.
  Shake,        ///< An accelerometer reading of +/-1.6 g along x, alternating at each press.
  FullScreen,   ///< Toggles full screen (window backends).
};

struct KeyBinding {
  const char* keyName;  ///< "Space", "Up", "B", "Esc", ...
  KeyAction action;
  int dx, dy;
  const char* target;
  const char* inner;
  const char* what;  ///< For the player.
};

std::span<const KeyBinding> keyBindings();
/// The binding of a key name (letters in either case), or nullptr.
const KeyBinding* bindingFor(std::string_view keyName);

/// The top-most element named name in root's subtree (root included) that is visibleOnStage():
/// later children are above earlier ones and above their parent. nullptr when there is none.
Element* findTopmostVisible(const Element& root, const std::string& name);

}  // namespace zestrel::platform
