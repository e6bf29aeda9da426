#pragma once
// The bonus screens as display elements: each builds its game's elements under the screen's
// hidden container (made by the machine layout), with the names the games look up and the art of
// assets/art (layouts in docs/ART.md), and on top of them all its hidden press guard (guard).
// Called once, when the game's screens are made.
#include "platform/display.hpp"

namespace zestrel::bonus {

/// chooseTillCollect: the scene, title, winnings, tip, and item01..item15 with textBox and chili.
void buildChooseTillCollectScreen(platform::Stage& stage, platform::Element& screen);
/// spinWheel: the scene, title, winnings, tip, and the wheel with s1..s9 and the hub.
void buildWheelSpinScreen(platform::Stage& stage, platform::Element& screen);
/// gameBoard: the scene, sp01..sp19, the value boxes and labels, the die, the tip, the token.
void buildGameBoardScreen(platform::Stage& stage, platform::Element& screen);
/// letItRide: the scene, the pyramid of rungs box01..box09 with its token, the value boxes, the
/// die, the tip and COLLECT.
void buildLetItRideScreen(platform::Stage& stage, platform::Element& screen);

/// The die: the tray dice with its window dice, the face mc1 and the strips blur0..blur2.
platform::ElementPtr buildDie(platform::Stage& stage, platform::Element& parent, double x,
                              double y);

}  // namespace zestrel::bonus
