// The pick-a-box screen: fifteen crates, five to a row, under the winnings, left of where SPIN is.
#include "bonus/bonus_screens.hpp"
#include "bonus/screen_parts.hpp"

namespace zestrel::bonus {

using namespace layout;

void buildChooseTillCollectScreen(platform::Stage& stage, platform::Element& screen) {
  scene(stage, screen, "bonus_pick_bg");
  title(stage, screen, 40, 72, "PICK A CRATE");
  valueBox(stage, screen, "winningsPanel", "caption", "WINNINGS", "winningsBox", 380, 58);
  tip(stage, screen, 620, 68, "OPEN CRATES FOR PRIZES. COLLECT ENDS THE GAME");
  for (int n = 0; n < 15; ++n) {
    const int r = n / 5, c = n % 5;
    const std::string name =
        n + 1 < 10 ? "item0" + std::to_string(n + 1) : "item" + std::to_string(n + 1);
    // Clear of the machine's SPIN (776, 428, 168 x 100): a tap there that went on after the pause
    // before the game must find no crate.
    auto item = add(stage, screen, name, 28 + 148 * c, 156 + 124 * r, 140, 108, "pick_item", 3);
    // Shown with the open looks only: text draws over the art.
    auto t = label(stage, *item, "textBox", 15, 43, 110, 45, 22, kValue, "");
    t->visible = false;
    auto chili = decor(stage, *item, "chili", -8, -10, 40, 52, "chili");
    chili->setTotalFrames(4);
    chili->gotoAndStop(1);
  }
  guard(stage, screen);
}

}  // namespace zestrel::bonus
