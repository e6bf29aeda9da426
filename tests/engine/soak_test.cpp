// Random input in any order: taps, presses, swipes, shakes, focus changes and clock jumps. The game
// must keep working: cash on whole cents and never negative, counters sound, and the machine back
// to idle once the input stops.
#include <gtest/gtest.h>

#include <cmath>

#include "fx/global_functions.hpp"
#include "game_fixture.hpp"

namespace zestrel::testing {
namespace {

class Soak : public GameTest {
 protected:
  Soak() : GameTest(31) {}
};

TEST_F(Soak, RandomInputNeverBreaksTheMachine) {
  platform::Xoshiro256 rng(77);
  auto pick = [&rng](int n) { return static_cast<int>(rng.next() * n); };
  const char* const names[] = {"spinBtn", "betBtn",  "linesBtn",          "creditBtn",
                               "paysBtn", "menuBtn", "bonusNotifier.btn", "freeSpinBtn"};
  for (int i = 0; i < 20000; ++i) {
    switch (pick(9)) {
      case 0:
      case 1: {
        auto* e = app::ScriptRunner::resolve(hp().stage().root(), names[pick(8)]);
        if (e && e->visibleOnStage()) hp().stage().press(*e);
        break;
      }
      case 2:
        hp().input().pointerDown(rng.next() * 960, rng.next() * 540);
        hp().input().pointerUp(rng.next() * 960, rng.next() * 540);
        break;
      case 3: {
        const int d = pick(4);
        hp().input().swipe(d == 0 ? -1 : d == 1 ? 1 : 0, d == 2 ? -1 : d == 3 ? 1 : 0);
        break;
      }
      case 4:
        hp().input().accelerometer({rng.next() * 4 - 2, rng.next() * 4 - 2, 1});
        break;
      case 5:
        if (pick(2) == 0)
          hp().input().focusLost();
        else
          hp().input().focusGained();
        break;
      case 6:
        wait(pick(20) == 0 ? 3600000 : pick(3000));  // now and then an hour at once
        break;
      default:
        wait(pick(400));
    }
    ASSERT_GE(st().bank.cash, 0_cents);
    // The cash box always shows the cash, to the cent.
    ASSERT_EQ(text("cashBox"),
              fx::GlobalFunctions::format(st().bank.cash.decimalText(), true, true));
    ASSERT_GE(st().freeSpins.total, 0);
    ASSERT_LE(st().bank.bet, st().bank.maxBet);
    ASSERT_LE(st().bank.lines, 15);
  }
  // Back to idle: come to the foreground, let everything run out, dismiss any notice.
  hp().input().focusGained();
  toIdle(400);
  EXPECT_TRUE(idle());
  EXPECT_TRUE(st().audio.music);
  EXPECT_GT(st().stats.wins + st().stats.losses, 100);  // it really played
  // And it still saves and restores.
  const Cents cash = st().bank.cash;
  host->restart();
  EXPECT_EQ(st().bank.cash, cash);
}

}  // namespace
}  // namespace zestrel::testing
