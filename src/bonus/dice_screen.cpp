// The die: a felt tray holding a window of one face; the blur strips slide through the window
// sideways, from position 2 (right) through 1 (the window) to 0 (left), and the window clips them.
#include "bonus/bonus_screens.hpp"
#include "bonus/screen_parts.hpp"

namespace zestrel::bonus {

using namespace layout;

platform::ElementPtr buildDie(platform::Stage& stage, platform::Element& parent, double x,
                              double y) {
  auto tray = add(stage, parent, "dice", x, y, 120, 120, "die_tray");
  auto window = add(stage, *tray, "dice", 12, 12, 96, 96);
  window->clipsChildren = true;
  auto face = add(stage, *window, "mc1", 0, 0, 96, 96, "die_face", 6);
  face->ignoresPresses = true;
  const double at[3] = {-96, 0, 96};
  for (int i = 0; i < 3; ++i) {
    auto strip = add(stage, *window, "blur" + std::to_string(i), at[i], 0, 96, 96, "die_blur", 6);
    strip->ignoresPresses = true;
    strip->visible = false;
  }
  return tray;
}

}  // namespace zestrel::bonus
