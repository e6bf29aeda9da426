// The pick-a-box bonus: the deal, each opened prize added at once, the first COLLECT ending the
// game after 1500 ms, and presses that must change nothing.
#include <gtest/gtest.h>

#include "bonus_fixture.hpp"

namespace zestrel::testing {
namespace {

using ChooseTillCollect = BonusTest;

// Pads to two digits, so 3 gives "item03" and 12 gives "item12", matching the element names.
std::string item(int n) {
  return (n < 10 ? "item0" : "item") + std::to_string(n);
}

TEST_F(ChooseTillCollect, PrizesAddUpUntilTheFirstCollect) {
  // m = 0 before the bonus: m 1, the fixed start total 250, prizes 50..100.
  openBonus(kChoose, prizesFirst());
  const auto& screen = v().screens.chooseTillCollect;
  ASSERT_TRUE(screen->visibleOnStage());
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "250");
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(item(n));
    auto& e = el(item(n));
    EXPECT_EQ(e.currentFrame(), 1);
    EXPECT_TRUE(e.hasPressListener("chooseItem"));
    EXPECT_FALSE(e.child("textBox")->visibleOnStage());  // the closed look hides the content
    // The text is set at the deal, so it can be read while the box is still closed. Item n holds
    // step n - 1 above the low of 10: item02 is (10 + 1) x 5 = 55.
    EXPECT_EQ(text(item(n)), n <= 10 ? std::to_string((10 + n - 1) * 5) : "COLLECT");
    const int chili = e.child("chili")->currentFrame();
    EXPECT_TRUE(chili >= 1 && chili <= 4);
  }
  // Reading the sound names also empties the log, so the later check sees only the sounds of the
  // presses in between.
  soundNames();
  hp().stage().press(el("item02"), 300, 200);
  EXPECT_EQ(el("item02").currentFrame(), 2);
  EXPECT_TRUE(el("item02.textBox").visibleOnStage());
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "305");
  EXPECT_EQ(gameAs<bonus::Bonus_ChooseTillCollect>().winValue, 55);
  EXPECT_EQ(game()->winTotal(), 305);
  // The explosion: white, at the press point, on top of everything.
  auto burst = g().particles().explosion.lock();
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->x, 300);
  EXPECT_EQ(burst->y, 200);
  EXPECT_TRUE(burst->scaleX == 2 || burst->scaleX == 3);
  EXPECT_EQ(burst->children()[0]->tint, 0xFFFFFFu);
  press("item10");
  // item10 holds (10 + 9) x 5 = 95, on top of 305.
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "400");
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"Poof", "Poof"}));
  press("item12");
  EXPECT_EQ(soundNames(), (std::vector<std::string>{"Poof", "Aww"}));
  EXPECT_TRUE(game()->ended());
  // One millisecond short of the 1500 ms delay, then the last one, pins the exact moment the
  // screen gives way to the notice.
  wait(1499);
  EXPECT_TRUE(screen->visibleOnStage());
  EXPECT_FALSE(noticeShows());
  wait(1);
  EXPECT_FALSE(screen->visible);
  EXPECT_TRUE(noticeShows());
  EXPECT_EQ(text("bonusNotifier.textBox02"), "YOU WON 400!");
  EXPECT_EQ(st().stats.bestBonusWin, 400);
}

TEST_F(ChooseTillCollect, FirstPickCollectPaysTheStartTotal) {
  openBonus(kChoose, collectFirst());
  // With every pick at 0 the five COLLECTs are dealt first, so item03 ends the game before any
  // prize is added.
  press("item03");
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 250!");
}

TEST_F(ChooseTillCollect, AllTenPrizesLeaveOnlyCollectAndThousandsGetSeparators) {
  // m = 5 after a reel bonus of one five-symbol line: start 20 x 5 x k, prizes 250..500.
  st().spin.bonusMultiplier = 5;
  Draws d{pick(4, 5)};  // k = 5: start 500
  // A span of 51 gives steps 0..50 above a low of 50: step 10 is (50 + 10) x 5 = 300, step 50 is
  // 500. The k draw must stay ahead of these, as the game takes it first.
  const Draws deal = dealDraws({0, 10, 20, 30, 40, 50, 20, 20, 20, 20},
                               {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0}, 51);
  d.insert(d.end(), deal.begin(), deal.end());
  openBonus(kChoose, d);
  EXPECT_EQ(st().spin.bonusMultiplier, 5);
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "500");
  EXPECT_EQ(text("item01"), "250");
  EXPECT_EQ(text("item06"), "500");
  rules::Credits total = 500;
  for (int n = 1; n <= 10; ++n) {
    press(item(n));
    // winValue holds only the prize just opened, so it has to be read after each press; winTotal()
    // is the running sum.
    total += gameAs<bonus::Bonus_ChooseTillCollect>().winValue;
  }
  EXPECT_EQ(total, 500 + 250 + 300 + 350 + 400 + 450 + 500 + 4 * 350);
  EXPECT_EQ(text("chooseTillCollect.winningsBox"), "4,150");
  // Running out of prizes does not end the game; a COLLECT still has to be pressed.
  EXPECT_FALSE(game()->ended());
  press("item11");
  EXPECT_TRUE(game()->ended());
  wait(1500);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 4,150!");
}

TEST_F(ChooseTillCollect, OpenedItemsAndTheEndingTakeNoPresses) {
  openBonus(kChoose, prizesFirst());
  press("item01");
  soundNames();
  press("item01");  // already open
  EXPECT_EQ(game()->winTotal(), 300);
  EXPECT_TRUE(soundNames().empty());
  press("item15");  // COLLECT
  soundNames();
  // The ending takes the listener off the unopened boxes too, so item05 must still be closed
  // afterwards.
  for (int n = 1; n <= 15; ++n) {
    EXPECT_FALSE(el(item(n)).hasPressListener("chooseItem"));
    press(item(n));
  }
  tapAt(480, 300);
  EXPECT_TRUE(soundNames().empty());
  EXPECT_EQ(game()->winTotal(), 300);
  EXPECT_EQ(el("item05").currentFrame(), 1);
  wait(1500);
  EXPECT_EQ(applause(), 1);
  wait(5000);
  // The first count emptied the log, so this one would catch a second payment made during the
  // extra 5000 ms.
  EXPECT_EQ(applause(), 0);
  EXPECT_EQ(text("bonusNotifier.textBox01"), "YOU WON 300!");
}

}  // namespace
}  // namespace zestrel::testing
