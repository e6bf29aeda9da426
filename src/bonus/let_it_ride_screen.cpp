// The ladder: nine rungs in a stepped pyramid, each 42 wider than the one above, the stone turning
// to gold towards the top; beside it the winnings, the bad numbers, the die and COLLECT.
#include "bonus/bonus_screens.hpp"
#include "bonus/screen_parts.hpp"

namespace zestrel::bonus {

using namespace layout;

void buildLetItRideScreen(platform::Stage& stage, platform::Element& screen) {
  scene(stage, screen, "bonus_ride_bg");
  auto pyramid = add(stage, screen, "pyramid", 40, 66, 520, 462);
  for (int k = 0; k < 9; ++k) {  // box01 (top) .. box09 (bottom)
    const double w = 184 + 42 * k;
    const std::string n = std::to_string(k + 1);
    auto rung = text(stage, *pyramid, "box0" + n, 260 - w / 2, 52 * k, w, 46, 22, kValue);
    rung->artId = "ride_rung_" + n;
    rung->ignoresPresses = true;
  }
  auto token = add(stage, *pyramid, "gameToken", 0, 416, 0, 0);
  // The pawn at the rung's left end, its foot on the rung's floor, its head above the stone.
  decor(stage, *token, "piece", 6, -12, 40, 56, "game_token");
  title(stage, screen, 615, 64, "LET IT RIDE");
  valueBox(stage, screen, "winningsPanel", "caption", "WINNINGS", "winningsBox", 665, 130);
  valueBox(stage, screen, "badRollPanel", "caption", "BAD ROLLS", "badRollBox", 665, 226, 200,
           "bonus_box_alert", 28, 0xFF8A8A);
  // The die and COLLECT side by side above where the machine's SPIN is (776, 428, 168 x 100): a
  // tap there that went on after the pause before the game reaches only the tip.
  buildDie(stage, screen, 588, 318);
  auto tipText =
      label(stage, screen, "textBox", 590, 446, 354, 84, 16, kWhite,
            "TAP THE DIE OR SHAKE TO ROLL. A BAD ROLL STEPS DOWN AND ENDS THE GAME.", true);
  tipText->visible = false;  // shown while the die waits for a roll
  auto collect = add(stage, screen, "collectBtn", 722, 340, 220, 72, "btn_collect", 3);
  label(stage, *collect, "textBox", 0, 0, 220, 66, 28, kWhite, "COLLECT");
  guard(stage, screen);
}

}  // namespace zestrel::bonus
