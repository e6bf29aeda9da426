// The prize wheel: nine segments, each drawn in its place on the rim (not rotated, so their
// values stay upright), s1 at the top and the others clockwise, the way the light runs.
#include "bonus/bonus_screens.hpp"
#include "bonus/screen_parts.hpp"

namespace zestrel::bonus {

using namespace layout;

namespace {
struct SegmentBox {
  double x, y, w, h;  ///< on the wheel
  double tx, ty;      ///< the value's box (60 x 40) on the segment, centred on its medallion
};
constexpr SegmentBox kSegments[9] = {
    {150, 22, 140, 148, 40, 48},  {237, 33, 155, 161, 37, 67},  {266, 120, 152, 137, 52, 57},
    {253, 227, 163, 146, 50, 38}, {218, 260, 130, 158, 16, 62}, {92, 260, 130, 158, 54, 62},
    {24, 227, 163, 146, 53, 38},  {22, 119, 152, 138, 40, 58},  {48, 33, 155, 161, 58, 67},
};
}  // namespace

void buildWheelSpinScreen(platform::Stage& stage, platform::Element& screen) {
  scene(stage, screen, "bonus_wheel_bg");
  // The wheel on the stage's left, the plaques on its right: where the machine's SPIN is (776,
  // 428, 168 x 100) only the scene lies, so that a tap there that went on after the pause before
  // the game spins nothing.
  title(stage, screen, 572, 84, "WHEEL SPIN");
  valueBox(stage, screen, "winningsPanel", "caption", "WINNINGS", "winningsBox", 622, 186);
  tip(stage, screen, 572, 316, "TAP THE WHEEL OR SWIPE TO SPIN");
  auto wheel = add(stage, screen, "wheel", 116, 62, 440, 440, "wheel_rim");
  for (int i = 0; i < 9; ++i) {
    const auto& b = kSegments[i];
    const std::string n = std::to_string(i + 1);
    auto s = add(stage, *wheel, "s" + n, b.x, b.y, b.w, b.h, "wheel_segment_" + n, 3);
    s->ignoresPresses = true;  // the wheel takes the presses
    label(stage, *s, "textBox", b.tx, b.ty, 60, 40, 22, kWhite, "");
  }
  decor(stage, *wheel, "hub", 164, 164, 112, 112, "wheel_hub");
  guard(stage, screen);
}

}  // namespace zestrel::bonus
