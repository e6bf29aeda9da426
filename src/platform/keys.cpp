/*
 * Turns key names into game actions through one constant table, and finds the element that a press
 * key should land on. A caller looks up a row with bindingFor, then for press rows can pass its
 * target to findTopmostVisible. Nothing here dispatches input or keeps state.
 */
#include "platform/keys.hpp"

#include <cctype>

namespace zestrel::platform {

namespace {

// The lookup takes the first matching row, so each name should appear once. Swipe rows count down
// as +1: Space is (0, +1), Up is (0, -1).
constexpr KeyBinding kBindings[] = {
    {"Space", KeyAction::Swipe, 0, +1, nullptr, nullptr, "spin (a down swipe)"},
    {"Up", KeyAction::Swipe, 0, -1, nullptr, nullptr, "up swipe"},
    {"Left", KeyAction::Swipe, -1, 0, nullptr, nullptr, "left swipe"},
    {"Right", KeyAction::Swipe, +1, 0, nullptr, nullptr, "right swipe"},
    {"B", KeyAction::Press, 0, 0, "betBtn", nullptr, "press BET"},
    {"L", KeyAction::Press, 0, 0, "linesBtn", nullptr, "press LINES"},
    {"C", KeyAction::Press, 0, 0, "creditBtn", nullptr, "press the credit display"},
    {"A", KeyAction::Press, 0, 0, "autoBtn", nullptr,
     "press AUTO (autoplay; stops it when it runs)"},
    {"Q", KeyAction::Press, 0, 0, "quickBtn", nullptr, "press QUICK (quick spin on or off)"},
    {"Esc", KeyAction::Press, 0, 0, "closeBtn", nullptr, "close the open window (or an ad)"},
    {"Enter", KeyAction::PressInside, 0, 0, "bonusNotifier", "btn",
     "press the button of a waiting bonus notice"},
    {"S", KeyAction::Shake, 0, 0, nullptr, nullptr, "shake the device"},
    {"F11", KeyAction::FullScreen, 0, 0, nullptr, nullptr, "toggle full screen"},
};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for a negative char.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

Element* topmost(const Element& e, const std::string& name) {
  // A hidden element rules out its whole subtree.
  if (!e.visible) return nullptr;
  const auto& kids = e.children();
  // Walks last child first, depth first, so the first hit is the one on top.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Element* hit = topmost(**it, name)) return hit;
  }
  // Tested after the children, which lie above their parent.
  if (e.name == name && e.visibleOnStage()) return const_cast<Element*>(&e);
  return nullptr;
}

}  // namespace

std::span<const KeyBinding> keyBindings() {
  return kBindings;
}

const KeyBinding* bindingFor(std::string_view keyName) {
  for (const KeyBinding& b : kBindings)
    if (sameName(b.keyName, keyName)) return &b;
  return nullptr;
}

Element* findTopmostVisible(const Element& root, const std::string& name) {
  return topmost(root, name);
}

}  // namespace zestrel::platform
