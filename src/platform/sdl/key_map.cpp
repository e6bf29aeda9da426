/*
 * Turns an SDL key code into a key name through one fixed table and leaves finding the binding to
 * the platform's lookup by name.
 */
#include "platform/sdl/key_map.hpp"

namespace zestrel::platform::sdl {

namespace {

constexpr SdlKey kKeys[] = {
    {SDLK_SPACE, "Space"}, {SDLK_UP, "Up"},   {SDLK_LEFT, "Left"},    {SDLK_RIGHT, "Right"},
    {SDLK_b, "B"},         {SDLK_l, "L"},     {SDLK_c, "C"},          {SDLK_ESCAPE, "Esc"},
    {SDLK_a, "A"},         {SDLK_q, "Q"},     {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"},
    {SDLK_s, "S"},         {SDLK_F11, "F11"},
};

}  // namespace

std::span<const SdlKey> sdlKeys() {
  return kKeys;
}

const KeyBinding* bindingFor(SDL_Keycode key) {
  // Return and keypad Enter share a name, so both get the same binding. Without the platform::
  // qualifier, this function would hide the lookup by name.
  for (const SdlKey& k : kKeys)
    if (k.key == key) return platform::bindingFor(k.keyName);
  return nullptr;
}

}  // namespace zestrel::platform::sdl
