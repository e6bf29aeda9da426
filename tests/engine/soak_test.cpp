// Random input in any order: taps, presses (the machine's and the windows' buttons), swipes,
// shakes, focus changes and clock jumps. The game must keep working: cash on whole cents and never
// negative, counters sound, and the machine back to idle once the input stops. An EXIT ends the
// app as a phone would, and the player starts it again.
#include <gtest/gtest.h>

#include <cmath>

#include "fx/global_functions.hpp"
#include "game_fixture.hpp"
#include "screens/window_host.hpp"

namespace zestrel::testing {
namespace {

class Soak : public GameTest {
 protected:
  Soak() : GameTest(31) {}
};

TEST_F(Soak, RandomInputNeverBreaksTheMachine) {
  platform::Xoshiro256 rng(77);
  auto pick = [&rng](int n) { return static_cast<int>(rng.next() * n); };
  // The machine's buttons, what a player presses to carry a bonus game on, and the windows'.
  const char* const names[] = {"spinBtn",
                               "betBtn",
                               "linesBtn",
                               "creditBtn",
                               "paysBtn",
                               "menuBtn",
                               "bonusNotifier.btn",
                               "freeSpinBtn",
                               "spinWheel.wheel",
                               "gameBoard.dice.dice",
                               "letItRide.dice.dice",
                               "collectBtn",
                               "item01",
                               "item08",
                               "item15",
                               "closeBtn",
                               "nextBtn",
                               "prevBtn",
                               "btn01",
                               "btn02",
                               "btn03",
                               "btn04",
                               "btn05",
                               "btn06",
                               "btn07",
                               "fbBtn",
                               "audioBtn"};
  const int nameCount = static_cast<int>(std::size(names));
  int exits = 0;
  for (int i = 0; i < 20000; ++i) {
    switch (pick(9)) {
      case 0:
      case 1: {
        auto* e = app::ScriptRunner::resolve(hp().stage().root(), names[pick(nameCount)]);
        if (e && e->visibleOnStage()) hp().stage().press(*e);
        break;
      }
      case 2: {
        // One draw a statement: the order of a call's arguments is the compiler's choice.
        const double x0 = rng.next() * 960, y0 = rng.next() * 540;
        const double x1 = rng.next() * 960, y1 = rng.next() * 540;
        hp().input().pointerDown(x0, y0);
        hp().input().pointerUp(x1, y1);
        break;
      }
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
        // An interstitial closes in the end, as a player closes it.
        if (ads.showing && pick(4) == 0) ads.dismiss();
    }
    if (host->takeExit()) {
      ++exits;
      host->startGame();
    }
    ASSERT_GE(st().bank.cash, 0_cents);
    // Over the machine, the cash box always shows the cash, to the cent (the shop shows its own
    // until it closes).
    if (g().windows().openWindow() == nullptr) {
      ASSERT_EQ(v().meters.cashBox->text(),
                fx::GlobalFunctions::format(st().bank.cash.decimalText(), true, true));
    }
    ASSERT_GE(st().freeSpins.total, 0);
    ASSERT_LE(st().bank.bet, st().bank.maxBet);
    ASSERT_LE(st().bank.lines, 15);
  }
  // Back to idle: come to the foreground, close the ad, let everything run out, dismiss any
  // notice.
  hp().input().focusGained();
  ads.dismiss();
  if (auto* w = g().windows().openWindow()) hp().stage().press(*w->container().child("closeBtn"));
  toIdle(400);
  EXPECT_TRUE(idle());
  // Back in the foreground the game is no longer held silent (the options may have switched the
  // sound itself).
  EXPECT_FALSE(st().audio.appInactive);
  EXPECT_GT(st().stats.wins + st().stats.losses, 100);  // it really played
  EXPECT_GT(exits, 0);                                  // and went through the menu
  // And it still saves and restores.
  const Cents cash = st().bank.cash;
  host->restart();
  EXPECT_EQ(st().bank.cash, cash);
}

}  // namespace
}  // namespace zestrel::testing
