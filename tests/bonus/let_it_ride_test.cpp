// The ladder bonus: the rungs from the start total and k0, the bad numbers growing with the climb,
// good and bad rolls, the top rung that ends at once, and COLLECT at any moment.
#include <gtest/gtest.h>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

class LetItRide : public BonusTest {
 protected:
  bonus::Bonus_LetItRide& ride() { return gameAs<bonus::Bonus_LetItRide>(); }
  std::string rung(int fromTop) { return "pyramid.box0" + std::to_string(fromTop); }
  /// Opens the ladder at m 1 (start 250): k0 = 1 or 2, the first bad number (an index into 1..6).
  void open(int k0, int firstBad) { openBonus(kRide, {pick(k0 - 1, 2), pick(firstBad, 6)}); }
  /// A roll of `face` and the move that follows it (d 1000: result at 1240, arrival 700 later).
  void roll(int face, const Draws& after = {}) {
    push(rollDraws(face));
    push(after);
    tapDie("letItRide");
    wait(1240 + 700);
  }
};

TEST_F(LetItRide, RungsRiseFromTheStartTotalByTheFirstStep) {
  struct Case {
    int k0;
    const char* rungs[9];  // bottom to top
  };
  const Case cases[] = {
      {1, {"250", "275", "325", "400", "500", "625", "775", "950", "1,150"}},
      {2, {"250", "300", "375", "475", "600", "750", "925", "1,125", "1,350"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k0);
    restartIdle();
    achieveAllTrophies();
    open(c.k0, 3);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(text(rung(9 - i)), c.rungs[i]) << i;
    EXPECT_EQ(text("letItRide.winningsBox"), "250");
    EXPECT_EQ(text("badRollBox"), "4");
    EXPECT_EQ(text("collectBtn"), "COLLECT");
    EXPECT_TRUE(el("collectBtn").hasPressListener("collect"));
    EXPECT_TRUE(el("letItRide.dice.dice").hasPressListener("rollDice"));
    EXPECT_TRUE(el("letItRide.textBox").visibleOnStage());  // the tip while the die waits
    auto& token = el("pyramid.gameToken");
    EXPECT_EQ(token.x, el(rung(9)).x);
    EXPECT_EQ(token.y, el(rung(9)).y);
  }
}

TEST_F(LetItRide, ABadFirstRollOnTheBottomRungPaysTheStartTotalQuietly) {
  open(1, 3);  // 4 is bad
  push(rollDraws(4));
  tapDie("letItRide");
  soundNames();
  wait(1240);
  EXPECT_TRUE(game()->ended());
  EXPECT_TRUE(soundNames().empty());
  EXPECT_FALSE(el("collectBtn").hasPressListener("collect"));
  wait(1499);
  EXPECT_FALSE(noticeShows());
  wait(1);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 250!");
}

TEST_F(LetItRide, AFallFromRungThreePaysRungTwo) {
  open(1, 3);  // 4 is bad
  roll(1);
  EXPECT_EQ(ride().space(), 1);
  EXPECT_EQ(text("letItRide.winningsBox"), "275");
  roll(2, {pick(0, 5)});  // rung 2: a second bad number, 1
  EXPECT_EQ(text("badRollBox"), "4, 1");
  roll(3);
  EXPECT_EQ(ride().space(), 3);
  EXPECT_EQ(game()->winTotal(), 400);
  soundNames();
  roll(1);
  EXPECT_EQ(ride().space(), 2);
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"DiceRolling", "Aww"}));
  EXPECT_EQ(game()->winTotal(), 325);
  EXPECT_EQ(el("pyramid.gameToken").y, el(rung(7)).y);
  EXPECT_TRUE(game()->ended());
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 325!");
}

TEST_F(LetItRide, TheTopRungPaysAtOnceAndFourNumbersAtMostTurnBad) {
  open(1, 3);  // 4
  roll(5);
  roll(5, {pick(0, 5)});  // rung 2: 1
  roll(5);
  roll(5, {pick(0, 4)});  // rung 4: 2
  roll(5, {pick(0, 3)});  // rung 5: 3
  EXPECT_EQ(text("badRollBox"), "4, 1, 2, 3");
  const auto drawn = hp().random().game().drawn();
  roll(6);  // rungs 6 and 7 draw no bad number
  roll(5);
  EXPECT_EQ(hp().random().game().drawn() - drawn, 4u);
  EXPECT_EQ(ride().diceValues(), (std::vector<int>{5, 6}));
  EXPECT_EQ(ride().space(), 7);
  // The last roll: the notice comes on the token's arrival, with no end delay.
  push(rollDraws(6));
  tapDie("letItRide");
  wait(1240 + 699);
  EXPECT_FALSE(noticeShows());
  soundNames();
  wait(1);
  EXPECT_EQ(ride().space(), 8);
  EXPECT_TRUE(game()->ended());
  EXPECT_FALSE(v().screens.letItRide->visible);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 1,150!");
  const auto sounds = soundNames();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Register"), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Applause"), 1);
  EXPECT_FALSE(el("collectBtn").hasPressListener("collect"));
  EXPECT_FALSE(el("letItRide.dice.dice").hasPressListener("rollDice"));
}

TEST_F(LetItRide, CollectBeforeAnyRollPaysTheStartTotal) {
  open(2, 0);
  press("collectBtn");
  EXPECT_TRUE(game()->ended());
  EXPECT_FALSE(el("letItRide.dice.dice").hasPressListener("rollDice"));
  EXPECT_EQ(el("collectBtn").currentFrame(), 3);
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 250!");
}

TEST_F(LetItRide, CollectDuringARollOrAMoveWaitsForItAndPaysOnce) {
  struct Case {
    const char* what;
    int climbFirst;    // good rolls before the one under way
    int face;          // the roll under way (4 is bad)
    int pressAfterMs;  // after the tap: < 1240 during the roll, later during the move
    rules::Credits pays;
  };
  const Case cases[] = {
      {"good roll, pressed while rolling", 0, 2, 300, 275},
      {"good roll, pressed while the token moves", 1, 2, 1500, 325},
      {"bad roll on the bottom rung, pressed while rolling", 0, 4, 1000, 250},
      {"bad roll from rung 1, pressed while the token moves", 1, 4, 1600, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restartIdle();
    achieveAllTrophies();
    open(1, 3);
    for (int i = 0; i < c.climbFirst; ++i) roll(1);
    applause();
    push(rollDraws(c.face));
    tapDie("letItRide");
    wait(c.pressAfterMs);
    press("collectBtn");
    EXPECT_TRUE(ride().collectPending());
    EXPECT_FALSE(el("collectBtn").hasPressListener("collect"));
    EXPECT_FALSE(game()->ended());
    press("collectBtn");
    wait(1240 + 700 - c.pressAfterMs);
    EXPECT_TRUE(game()->ended());
    EXPECT_EQ(game()->winTotal(), c.pays);
    // The die was not opened again, and the game pays once.
    EXPECT_FALSE(el("letItRide.dice.dice").hasPressListener("rollDice"));
    tapDie("letItRide");
    wait(5000);
    EXPECT_EQ(applause(), 1);
    EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON " + std::to_string(c.pays) + "!");
  }
}

}  // namespace
}  // namespace zestrel::testing
