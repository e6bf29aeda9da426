// The pick-a-box screen: fifteen crates, five to a row, under the winnings.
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
    auto item = add(stage, screen, name, 65 + 170 * c, 156 + 128 * r, 150, 116, "pick_item", 2);
    // Shown with the open look only: text draws over the art.
    auto t = label(stage, *item, "textBox", 16, 46, 118, 48, 22, kValue, "");
    t->visible = false;
    auto chili = decor(stage, *item, "chili", -8, -10, 40, 52, "chili");
    chili->setTotalFrames(4);
    chili->gotoAndStop(1);
  }
}

}  // namespace zestrel::bonus
