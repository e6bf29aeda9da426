// A tap storm on SPIN through the pause before a bonus game (tests/data/tap_storm.txt): whichever
// game opens, it is left open and unplayed, its total untouched.
#include <fstream>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

using TapStorm = BonusTest;

TEST_F(TapStorm, ThroughTheBonusPauseLeavesEveryBonusGameOpenAndUnplayed) {
  struct Case {
    Game game;
    const char* screen;
  };
  const Case cases[] = {{kChoose, "chooseTillCollect"},
                        {kWheel, "spinWheel"},
                        {kRide, "letItRide"},
                        {kBoard, "gameBoard"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    restartIdle();
    achieveAllTrophies();
    setBetLines(1, 1);
    push(Draws{0.0, pick(c.game, 4)});  // the first tap's random bonus, and its game
    std::ifstream script(ZESTREL_TEST_DATA_DIR "/tap_storm.txt");
    ASSERT_TRUE(script);
    std::ostringstream out;
    app::ScriptRunner runner(*host, out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
    const auto& b = g().play().bonus();
    ASSERT_EQ(g().play().inPlay().await, state::Await::BonusPlay) << "the game is open";
    EXPECT_TRUE(el(c.screen).visibleOnStage());
    EXPECT_FALSE(b.ended);
    EXPECT_EQ(b.total, b.start.startTotal) << "nothing won or lost";
    EXPECT_EQ(b.opened, 0) << "no crate opened";
    EXPECT_EQ(b.spinCount, 0);
    EXPECT_FALSE(b.wheelTurning) << "the wheel never spun";
    EXPECT_FALSE(b.die.rolling) << "the die never rolled";
    EXPECT_EQ(b.rung, 0);
    EXPECT_FALSE(b.collectPending);
    EXPECT_EQ(b.at, 0) << "the pawn never moved";
    EXPECT_EQ(b.stepsLeft, 0);
  }
}

// The guard: for 600 ms a tap anywhere on a screen just opened does nothing; then it plays.
TEST_F(TapStorm, AScreenTakesNoPressInItsFirst600Ms) {
  setBetLines(1, 1);
  openBonus(kChoose, prizesFirst());
  auto& item = el("item01");
  double x = 0, y = 0;
  item.localToStage(item.width / 2, item.height / 2, x, y);
  wait(bonus::BonusDispatch::kGuardMs - 50);
  tapAt(x, y);
  EXPECT_EQ(g().play().bonus().opened, 0);
  wait(50);
  tapAt(x, y);
  EXPECT_EQ(g().play().bonus().opened, 1);
}

}  // namespace
}  // namespace zestrel::testing
