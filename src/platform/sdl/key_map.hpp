#pragma once
// SDL key codes -> the game's key names (platform/keys.hpp). Key codes follow the keyboard layout,
// so letters are where the player's keyboard has them. Held-down repeats and keys with Ctrl, Alt
// or the system key are ignored by the event router.
#include <SDL.h>

#include <span>

#include "platform/keys.hpp"

namespace zestrel::platform::sdl {

struct SdlKey {
  SDL_Keycode key;
  const char* keyName;
};

std::span<const SdlKey> sdlKeys();
/// The binding of an SDL key, or nullptr.
const KeyBinding* bindingFor(SDL_Keycode key);

}  // namespace zestrel::platform::sdl
