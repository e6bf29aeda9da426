#include "platform/sdl/key_map.hpp"

namespace zestrel::platform::sdl {

namespace {

constexpr KeyBinding kBindings[] = {
    {SDLK_SPACE, "Space", KeyAction::Swipe, 0, +1, nullptr, nullptr, "spin (a down swipe)"},
    {SDLK_UP, "Up", KeyAction::Swipe, 0, -1, nullptr, nullptr, "up swipe"},
    {SDLK_LEFT, "Left", KeyAction::Swipe, -1, 0, nullptr, nullptr, "left swipe"},
    {SDLK_RIGHT, "Right", KeyAction::Swipe, +1, 0, nullptr, nullptr, "right swipe"},
    {SDLK_b, "B", KeyAction::Press, 0, 0, "betBtn", nullptr, "press BET"},
    {SDLK_l, "L", KeyAction::Press, 0, 0, "linesBtn", nullptr, "press LINES"},
    {SDLK_c, "C", KeyAction::Press, 0, 0, "creditBtn", nullptr, "press the credit display"},
    {SDLK_ESCAPE, "Esc", KeyAction::Press, 0, 0, "closeBtn", nullptr,
     "close the open window (or an ad)"},
    {SDLK_RETURN, "Enter", KeyAction::PressInside, 0, 0, "bonusNotifier", "btn",
     "press the button of a waiting bonus notice"},
    {SDLK_KP_ENTER, "Keypad Enter", KeyAction::PressInside, 0, 0, "bonusNotifier", "btn",
     "the same as Enter"},
    {SDLK_s, "S", KeyAction::Shake, 0, 0, nullptr, nullptr, "shake the device"},
    {SDLK_F11, "F11", KeyAction::FullScreen, 0, 0, nullptr, nullptr, "toggle full screen"},
};

Element* topmost(const Element& e, const std::string& name) {
  if (!e.visible) return nullptr;
  const auto& kids = e.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Element* hit = topmost(**it, name)) return hit;
  }
  if (e.name == name && e.visibleOnStage()) return const_cast<Element*>(&e);
  return nullptr;
}

}  // namespace

std::span<const KeyBinding> keyBindings() {
  return kBindings;
}

const KeyBinding* bindingFor(SDL_Keycode key) {
  for (const KeyBinding& b : kBindings) {
    if (b.key == key) return &b;
  }
  return nullptr;
}

Element* findTopmostVisible(const Element& root, const std::string& name) {
  return topmost(root, name);
}

}  // namespace zestrel::platform::sdl
