// The board bonus: the layout from the draws, moves of one space per 0.7 s, spaces passed over
// without effect, prizes, "x1", COLLECT and the finish.
#include <gtest/gtest.h>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

class GameBoard : public BonusTest {
 protected:
  std::string sp(int i) { return (i < 10 ? "gameBoard.sp0" : "gameBoard.sp") + std::to_string(i); }
  bonus::Bonus_GameBoard& board() { return gameAs<bonus::Bonus_GameBoard>(); }
  /// Rolls `face` by a tap and runs the clock to the end of the move (d + 240 ms, then 0.7 s a
  /// space).
  void roll(int face, int ms = 1000) {
    push(rollDraws(face, ms));
    tapDie("gameBoard");
    wait(ms + 240 + 700 * face);
  }
};

TEST_F(GameBoard, LaysOutTheTrackFromTheDraws) {
  // Runs of 2, 3, 2, 4 and 2 spaces between the COLLECTs; every prize the lowest of its range.
  openBonus(kBoard, boardDraws("PMCPPPCPPCPPPPCPP"));
  EXPECT_TRUE(v().screens.gameBoard->visibleOnStage());
  const char* const texts[] = {"",        "50",      "x1",  "COLLECT", "75",  "75",  "75",
                               "COLLECT", "100",     "100", "COLLECT", "125", "125", "125",
                               "125",     "COLLECT", "150", "150",     "200"};
  for (int i = 1; i <= 19; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text(sp(i)), texts[i - 1]);
    // Each space looks like what it does: start, prize, finish, COLLECT, "x1".
    const std::string t = texts[i - 1];
    const int look = i == 1 ? 1 : i == 19 ? 3 : t == "COLLECT" ? 4 : t == "x1" ? 5 : 2;
    EXPECT_EQ(el(sp(i)).currentFrame(), look);
  }
  EXPECT_EQ(text("gameBoard.box01"), "CREDITS");
  EXPECT_EQ(text("gameBoard.box02"), "MULTIPLIER");
  EXPECT_EQ(text("gameBoard.box03"), "X");
  EXPECT_EQ(text("gameBoard.creditsBox"), "250");
  EXPECT_EQ(text("gameBoard.multiplierBox"), "1");
  EXPECT_EQ(text("gameBoard.winningsBox"), "250");
  EXPECT_EQ(el("gameBoard.gameToken").x, el(sp(1)).x);
  EXPECT_EQ(el("gameBoard.gameToken").y, el(sp(1)).y);
}

TEST_F(GameBoard, ARollMovesSpaceBySpaceAndPassesOverACollect) {
  openBonus(kBoard, boardDraws("PPPCPPPCPPCPPCPPP"));
  soundNames();
  push(rollDraws(6, 1500));
  tapDie("gameBoard");
  EXPECT_EQ(soundNames(), std::vector<std::string>{"DiceRolling"});
  const platform::TimeMs t0 = hp().scheduler().now();
  EXPECT_EQ(board().spaces()[1], 0);
  hp().scheduler().runUntil(t0 + 1740);  // the result
  EXPECT_EQ(board().spaces(), (std::array<int, 2>{0, 6}));
  auto& token = el("gameBoard.gameToken");
  hp().scheduler().runUntil(t0 + 1740 + 200);
  EXPECT_EQ(token.y, el(sp(1)).y);  // the step waits 0.2 s, then takes 0.5 s
  hp().scheduler().runUntil(t0 + 1740 + 700);
  EXPECT_EQ(token.y, el(sp(2)).y);
  EXPECT_EQ(board().spaces(), (std::array<int, 2>{1, 5}));
  hp().scheduler().runUntil(t0 + 1740 + 4 * 700);
  EXPECT_EQ(board().spaces(), (std::array<int, 2>{4, 2}));  // on the COLLECT, passing over it
  EXPECT_FALSE(game()->ended());
  EXPECT_TRUE(soundNames().empty());
  hp().scheduler().runUntil(t0 + 1740 + 6 * 700);
  EXPECT_EQ(token.x, el(sp(7)).x);
  EXPECT_EQ(token.y, el(sp(7)).y);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Register"});
  EXPECT_EQ(board().credits(), 250 + 75);
  EXPECT_EQ(text("gameBoard.creditsBox"), "325");
  EXPECT_EQ(text("gameBoard.winningsBox"), "325");
  EXPECT_TRUE(el("gameBoard.dice.dice").hasPressListener("rollDice"));
}

TEST_F(GameBoard, ARollPastTheFinishStopsOnItAndEndsTheGame) {
  openBonus(kBoard, boardDraws("PPPCPPPCPPCPPCPPP"));
  roll(3);  // 50
  roll(4);  // 75
  roll(2);  // 100
  roll(4);  // 125
  EXPECT_EQ(board().spaces()[0], 13);
  EXPECT_EQ(board().credits(), 600);
  soundNames();
  roll(6);
  EXPECT_EQ(board().spaces(), (std::array<int, 2>{18, 1}));  // the sixth step is dropped
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"DiceRolling", "Register"}));
  EXPECT_EQ(board().credits(), 600 + 200);
  EXPECT_EQ(text("gameBoard.creditsBox"), "800");
  EXPECT_TRUE(game()->ended());
  EXPECT_FALSE(el("gameBoard.dice.dice").hasPressListener("rollDice"));
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 800!");
}

TEST_F(GameBoard, MultipliersApplyToAllCreditsAndCollectPaysThemUnchanged) {
  // m 2 after a reel bonus: start credits 10 x 2 x k (k 3: 60), prizes from 5 x 20.
  st().spin.bonusMultiplier = 2;
  Draws d{pick(2, 5)};
  const Draws layout = boardDraws("MMCPPPCPPCPPCPPCP", 21);
  d.insert(d.end(), layout.begin(), layout.end());
  openBonus(kBoard, d);
  EXPECT_EQ(text("gameBoard.creditsBox"), "60");
  roll(1);
  EXPECT_EQ(board().multiplier(), 2);
  EXPECT_EQ(text("gameBoard.multiplierBox"), "2");
  EXPECT_EQ(text("gameBoard.winningsBox"), "120");
  roll(1);
  EXPECT_EQ(board().multiplier(), 3);
  EXPECT_EQ(game()->winTotal(), 180);
  soundNames();
  roll(1);  // COLLECT
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"DiceRolling", "Aww"}));
  EXPECT_TRUE(game()->ended());
  EXPECT_EQ(game()->winTotal(), 180);
  EXPECT_EQ(text("gameBoard.winningsBox"), "180");
  // The ending takes no roll.
  tapDie("gameBoard");
  hp().input().accelerometer({2, 2, 0});
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 180!");
  EXPECT_EQ(g().bonus().roller().rollCount, 3);
}

}  // namespace
}  // namespace zestrel::testing
