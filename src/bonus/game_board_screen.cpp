// The board: nineteen spaces round the felt, a lap from the start at the bottom left, up, across
// the top, down the right and back along the bottom to the finish beside the start; in the middle
// the sum CREDITS x MULTIPLIER = WINNINGS, the die and its tip.
#include "bonus/bonus_screens.hpp"
#include "bonus/screen_parts.hpp"

namespace zestrel::bonus {

using namespace layout;

namespace {
/// Top-left corners of sp01 .. sp19 on the track of the scene.
constexpr double kSpaces[19][2] = {
    {24, 446},  {24, 318},  {24, 190},  {24, 62},   {157, 62},  {290, 62},  {423, 62},
    {556, 62},  {689, 62},  {822, 62},  {822, 158}, {822, 254}, {822, 350}, {822, 446},
    {689, 446}, {556, 446}, {423, 446}, {290, 446}, {157, 446},
};
}  // namespace

void buildGameBoardScreen(platform::Stage& stage, platform::Element& screen) {
  scene(stage, screen, "bonus_board_bg");
  for (int i = 0; i < 19; ++i) {
    const std::string n = std::to_string(i + 1);
    auto sp = add(stage, screen, i + 1 < 10 ? "sp0" + n : "sp" + n, kSpaces[i][0], kSpaces[i][1],
                  112, 84, "board_space", 5);
    sp->gotoAndStop(i == 0 ? 1 : i == 18 ? 3 : 2);
    sp->ignoresPresses = true;
    label(stage, *sp, "textBox", 9, 44, 94, 30, 18, kValue, "");
  }
  title(stage, screen, 330, 160, "GAME BOARD");
  valueBox(stage, screen, "creditsPanel", "box01", "CREDITS", "creditsBox", 170, 234);
  label(stage, screen, "box03", 370, 264, 40, 48, 30, kWhite, "X");
  valueBox(stage, screen, "multiplierPanel", "box02", "MULTIPLIER", "multiplierBox", 410, 234, 140,
           "bonus_box_small");
  label(stage, screen, "equals", 550, 264, 40, 48, 30, kWhite, "=");
  valueBox(stage, screen, "winningsPanel", "caption", "WINNINGS", "winningsBox", 590, 234);
  buildDie(stage, screen, 258, 328);
  tip(stage, screen, 400, 356, "TAP THE DIE OR SHAKE THE PHONE TO ROLL");
  auto token = add(stage, screen, "gameToken", kSpaces[0][0], kSpaces[0][1], 0, 0);
  decor(stage, *token, "piece", 36, -12, 40, 56, "game_token");
  guard(stage, screen);
}

}  // namespace zestrel::bonus
