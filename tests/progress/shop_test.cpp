// The shop: its first opening, buying in order with too little and exactly enough cash, locked
// and owned items, the cash box's answers, paging from page 0, and every item's effect on the next
// spin: its strips, chances and limits.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"
#include "progress/shop.hpp"
#include "rules/shop.hpp"

namespace zestrel::testing {
namespace {

constexpr platform::Rgb kWhite = 0xFFFFFF, kRed = 0xFF0000;

class Shop : public WindowTest {
 protected:
  platform::Element& cashBox() { return el("shop.cashBox"); }
  /// Opens the shop and pages forward to the page of item k; returns its button.
  std::string toItem(int k) {
    if (!shows("shop")) openFromMenu("SHOP");
    while (g().windows().page() < k / 4) press("shop.nextBtn");
    while (g().windows().page() > k / 4) press("shop.prevBtn");
    return "shop.btn0" + std::to_string(k % 4 + 1);
  }
  /// Buys item k through its button with exactly its cost in hand.
  void buyWithExactCash(int k) {
    const std::string b = toItem(k);
    setCash(rules::kShopCosts[static_cast<std::size_t>(k)]);
    press(b);
  }
};

TEST_F(Shop, FirstOpeningShowsPageZero) {
  openFromMenu("SHOP");
  EXPECT_FALSE(shows("menu"));
  EXPECT_FALSE(idle());
  EXPECT_EQ(g().windows().page(), 0);
  EXPECT_EQ(g().windows().pageCount(), 7);
  EXPECT_EQ(frame("shop.contents"), 1);
  EXPECT_EQ(text("shop.cashBox"), "Cash: $50.00");
  EXPECT_EQ(cashBox().textColor, kWhite);
  EXPECT_FALSE(shows("shop.prevBtn"));
  EXPECT_TRUE(shows("shop.nextBtn"));
  struct Slot {
    int look;
    const char* price;
    int icon;
  };
  // Item 0 owned, item 1 buyable, item 2 locked (its picture dimmed), item 3 owned.
  const Slot slots[] = {{2, "", 1}, {1, "$5,000", 2}, {3, "$15,000", 31}, {2, "", 4}};
  for (int i = 0; i < 4; ++i) {
    const std::string b = "shop.btn0" + std::to_string(i + 1);
    SCOPED_TRACE(b);
    EXPECT_EQ(frame(b), slots[i].look);
    EXPECT_EQ(text(b), slots[i].price);
    EXPECT_EQ(frame(b + ".icon"), slots[i].icon);
    EXPECT_TRUE(el(b + ".textBox").ignoresPresses);
  }
  EXPECT_EQ(text("shop.btn02.desc"), "MAX BET 26");
}

TEST_F(Shop, TooLittleCashFlashesAndThumpsExactlyEnoughBuysDownToZero) {
  const std::string b = toItem(1);
  setCash(Cents(499999));
  soundNames();
  press(b);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Thump"});
  EXPECT_EQ(st().shop.items[1], 1);
  EXPECT_EQ(st().bank.cash, Cents(499999));
  wait(200);
  EXPECT_EQ(cashBox().textColor, kRed);
  wait(1000);
  EXPECT_EQ(cashBox().textColor, kWhite);  // twice red in 0.8 s, then as before

  setCash(5000_dollars);
  press(b);
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Register"});
  EXPECT_EQ(st().shop.items[1], 2);
  EXPECT_TRUE(st().shop.levels.maxBetSteps[0]);
  EXPECT_EQ(st().bank.cash, 0_cents);
  EXPECT_EQ(frame(b), 2);
  EXPECT_EQ(text(b), "");
  EXPECT_EQ(text("shop.cashBox"), "Cash: $0.00");
  EXPECT_EQ(frame("shop.btn03"), 1);  // the next item not owned is buyable now
  // Saved at once: the purchase and the cash.
  EXPECT_EQ(saved("cash"), 0);
  EXPECT_TRUE(std::get<bool>(*g().savedGame().store().read("unlockMax1")));
  // The machine's boxes show the new cash once the shop closes.
  EXPECT_EQ(v().meters.cashBox->text(), "$5,000.00");
  press("shop.closeBtn");
  EXPECT_EQ(text("cashBox"), "$0.00");
  EXPECT_EQ(text("creditsBox"), "0");
  EXPECT_TRUE(idle());
  EXPECT_FALSE(shows("menu"));
}

TEST_F(Shop, LockedAndOwnedItemsRefuseWhateverTheCash) {
  toItem(0);
  setCash(1000000_dollars);
  soundNames();
  for (const char* b : {"shop.btn03", "shop.btn01", "shop.btn04"}) {  // locked, owned, owned
    SCOPED_TRACE(b);
    press(b);
    EXPECT_EQ(soundNames(), std::vector<std::string>{"Thump"});
    EXPECT_EQ(cashBox().textColor, kWhite);
  }
  EXPECT_EQ(st().shop.items[2], 1);
  EXPECT_EQ(st().bank.cash, 1000000_dollars);
  EXPECT_EQ(st().shop.levels, rules::ShopLevels{});
}

// Found by hand: two short presses within the flash left the cash box red for good (the second
// flash took red for the colour to return to).
TEST_F(Shop, QuickShortPressesLeaveTheCashBoxWhite) {
  const std::string b = toItem(1);
  press(b);
  wait(100);
  press(b);
  wait(100);
  press(b);
  wait(2000);
  EXPECT_EQ(cashBox().textColor, kWhite);
}

TEST_F(Shop, ItemsAreBoughtInOrder) {
  buyWithExactCash(1);
  buyWithExactCash(2);
  // Items 3 and 4 were always owned: item 5 is the buyable one, item 6 locked.
  toItem(5);
  EXPECT_EQ(frame("shop.btn01"), 2);
  EXPECT_EQ(frame("shop.btn02"), 1);
  EXPECT_EQ(frame("shop.btn03"), 3);
  EXPECT_EQ(text("shop.btn02"), "$25,000");
  // Skipping ahead is refused even with the cash for it.
  setCash(30000_dollars);
  press("shop.btn03");
  EXPECT_EQ(st().shop.items[6], 1);
  EXPECT_EQ(st().bank.cash, 30000_dollars);
}

TEST_F(Shop, PagesCountFromZeroToSix) {
  openFromMenu("SHOP");
  for (int p = 1; p <= 6; ++p) {
    press("shop.nextBtn");
    EXPECT_EQ(g().windows().page(), p);
    EXPECT_EQ(frame("shop.contents"), p + 1);
    EXPECT_TRUE(shows("shop.prevBtn"));
    EXPECT_EQ(shows("shop.nextBtn"), p < 6);
    EXPECT_EQ(cashBox().textColor, kWhite);
  }
  // Slot i of page p is item i + 4p: the last is item 27.
  EXPECT_EQ(text("shop.btn04"), "$2,000,000");
  EXPECT_EQ(text("shop.btn04.desc"), "RANDOM BONUS 13 IN 200");
  for (int p = 5; p >= 0; --p) press("shop.prevBtn");
  EXPECT_EQ(g().windows().page(), 0);
  EXPECT_FALSE(shows("shop.prevBtn"));
  EXPECT_EQ(text("shop.btn02"), "$5,000");
}

TEST_F(Shop, WhenEverythingIsOwnedEveryPressThumps) {
  st().shop.items.fill(2);
  openFromMenu("SHOP");
  setCash(10000000_dollars);
  for (int p = 0; p < 7; ++p) {
    for (int i = 1; i <= 4; ++i) {
      const std::string b = "shop.btn0" + std::to_string(i);
      EXPECT_EQ(frame(b), 2) << p << b;
      EXPECT_EQ(text(b), "") << p << b;
      soundNames();
      press(b);
      EXPECT_EQ(soundNames(), std::vector<std::string>{"Thump"});
    }
    if (p < 6) press("shop.nextBtn");
  }
  EXPECT_EQ(st().bank.cash, 10000000_dollars);
}

TEST_F(Shop, ItemTwentyFourRaisesWildsAndBonusSymbolsToThreeAtOnce) {
  st().shop.items.fill(2);
  st().shop.items[24] = 1;
  st().shop.items[25] = st().shop.items[26] = st().shop.items[27] = 1;
  st().shop.levels = rules::levelsThrough(23);
  const auto before = rules::buildStrips(st().shop.levels.symbols, false);
  buyWithExactCash(24);
  EXPECT_EQ(st().shop.levels.symbols.wilds, 3);
  EXPECT_EQ(st().shop.levels.symbols.bonuses, 3);
  EXPECT_EQ(st().shop.levels.symbols.freeSpins, 2);
  const auto after = rules::buildStrips(st().shop.levels.symbols, false);
  auto count = [](const rules::Strip& s, int code) { return std::count(s.begin(), s.end(), code); };
  for (std::size_t k = 0; k < 5; ++k) {
    // Level 2 had reels 1 and 2: reel 3 gains one wild and one bonus symbol, the others none.
    EXPECT_EQ(count(after[k], 10) - count(before[k], 10), k == 2 ? 1 : 0) << k;
    EXPECT_EQ(count(after[k], 12) - count(before[k], 12), k == 2 ? 1 : 0) << k;
  }
}

TEST_F(Shop, ItemTwentyThreeAfterTwelveGivesTwoExtraFreeSpinsNotThreeAndThePaysShowThem) {
  st().shop.items.fill(2);
  for (int k = 12; k < 28; ++k) st().shop.items[static_cast<std::size_t>(k)] = 1;
  for (int k : {14, 21}) st().shop.items[static_cast<std::size_t>(k)] = 2;
  st().shop.levels = rules::levelsThrough(11);
  auto paysPageThree = [this] {
    press("paysBtn");
    press("paytable.nextBtn");
    press("paytable.nextBtn");
    const std::string t = text("paytable.page3.textBox01");
    press("paytable.closeBtn");
    return t;
  };
  buyWithExactCash(12);
  EXPECT_EQ(st().shop.levels.extraFreeSpins, 1);
  press("shop.closeBtn");
  EXPECT_EQ(paysPageThree(), "6 FREE SPINS \n9 FREE SPINS \n12 FREE SPINS");
  for (int k = 13; k <= 23; ++k)
    if (st().shop.items[static_cast<std::size_t>(k)] == 1) buyWithExactCash(k);
  EXPECT_EQ(st().shop.levels.extraFreeSpins, 2);
  press("shop.closeBtn");
  EXPECT_EQ(paysPageThree(), "7 FREE SPINS \n10 FREE SPINS \n13 FREE SPINS");
  // Each award now carries three extra free spins: 4 + 2 + 1 for three symbols on a line.
  achieveAllTrophies();
  setBetLines(1, 1);
  spinWith({{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}});
  EXPECT_EQ(st().freeSpins.total, 7);
}

// --- every item, in order, through the machine ---

/// What the machine does after items 0..item are bought. Credit values beyond 1¢, 2¢, 5¢, 10¢ and
/// $20, in order; extra-symbol levels; chances in 200 (wild reel, random bonus) and 100 (respin,
/// 0 while off); free spins for three free-spin symbols.
struct Expected {
  int item;
  int maxBet;
  std::vector<std::string> credits;
  int wilds, freeSyms, bonusSyms;
  int wildIn, randomIn, respinIn;
  int freeFor3;
};

const std::vector<Expected> kAfterEachItem = {
    {0, 25, {}, 0, 0, 0, 5, 7, 0, 5},
    {1, 26, {}, 0, 0, 0, 5, 7, 0, 5},
    {2, 26, {}, 1, 0, 0, 5, 7, 0, 5},
    {3, 26, {}, 1, 0, 0, 5, 7, 0, 5},
    {4, 26, {}, 1, 0, 0, 5, 7, 0, 5},
    {5, 26, {"50\xC2\xA2"}, 1, 1, 0, 5, 7, 0, 5},
    {6, 26, {"50\xC2\xA2"}, 1, 1, 0, 6, 7, 0, 5},
    {7, 27, {"50\xC2\xA2"}, 1, 1, 0, 6, 8, 0, 5},
    {8, 27, {"50\xC2\xA2", "$1"}, 1, 1, 1, 6, 8, 0, 5},
    {9, 27, {"50\xC2\xA2", "$1"}, 1, 1, 1, 6, 8, 0, 5},
    {10, 28, {"50\xC2\xA2", "$1"}, 1, 1, 1, 6, 8, 3, 5},
    {11, 28, {"50\xC2\xA2", "$1", "$2"}, 1, 1, 1, 6, 8, 3, 5},
    {12, 28, {"50\xC2\xA2", "$1", "$2"}, 1, 1, 1, 6, 8, 3, 6},
    {13, 28, {"50\xC2\xA2", "$1", "$2"}, 1, 1, 1, 6, 9, 3, 6},
    {14, 28, {"50\xC2\xA2", "$1", "$2"}, 1, 1, 1, 6, 9, 3, 6},
    {15, 29, {"50\xC2\xA2", "$1", "$2"}, 1, 1, 1, 6, 9, 4, 6},
    {16, 29, {"50\xC2\xA2", "$1", "$2", "$3"}, 1, 1, 1, 6, 9, 4, 6},
    {17, 29, {"50\xC2\xA2", "$1", "$2", "$3"}, 2, 1, 1, 6, 9, 4, 6},
    {18, 31, {"50\xC2\xA2", "$1", "$2", "$3"}, 2, 1, 1, 7, 9, 4, 6},
    {19, 31, {"50\xC2\xA2", "$1", "$2", "$3"}, 2, 2, 1, 7, 9, 4, 6},
    {20, 31, {"50\xC2\xA2", "$1", "$2", "$3"}, 2, 2, 2, 7, 9, 5, 6},
    {21, 31, {"50\xC2\xA2", "$1", "$2", "$3"}, 2, 2, 2, 7, 9, 5, 6},
    {22, 31, {"50\xC2\xA2", "$1", "$2", "$3", "$5"}, 2, 2, 2, 7, 11, 5, 6},
    {23, 33, {"50\xC2\xA2", "$1", "$2", "$3", "$5"}, 2, 2, 2, 7, 11, 5, 7},
    {24, 33, {"50\xC2\xA2", "$1", "$2", "$3", "$5"}, 3, 2, 3, 7, 11, 5, 7},
    {25, 33, {"50\xC2\xA2", "$1", "$2", "$3", "$5", "$10"}, 3, 2, 3, 7, 11, 5, 7},
    {26, 35, {"50\xC2\xA2", "$1", "$2", "$3", "$5", "$10"}, 3, 2, 3, 7, 11, 5, 7},
    {27, 35, {"50\xC2\xA2", "$1", "$2", "$3", "$5", "$10"}, 3, 2, 3, 7, 13, 5, 7},
};

class ShopItems : public Shop {
 protected:
  /// Per reel, how many wilds, free-spin and bonus symbols the next spin's strips hold: a spin
  /// whose every draw takes a strip's first symbol (a 1), counted from what is left of the strips.
  std::array<std::array<long, 3>, 5> nextStrips() {
    push({0.999, 0.999});  // no random bonus, no wild reel
    for (int i = 0; i < 15; ++i) push({0});
    push({0, 0, 0, 0, 0});
    press("spinBtn");
    std::array<std::array<long, 3>, 5> counts{};
    const auto& strips = g().model().strips(false);
    for (std::size_t k = 0; k < 5; ++k)
      for (std::size_t c = 0; c < 3; ++c)
        counts[k][c] = std::count(strips[k].begin(), strips[k].end(), 10 + static_cast<int>(c));
    toSpinEnd();
    return counts;
  }
  /// Whether a spin with the wild-reel draw floor(u x 200) = r has a wild reel.
  bool wildReelAt(int r) {
    const bool hit = r < 5 + st().shop.levels.wildReelPoints();  // how many draws to queue
    push({0.999, (r + 0.5) / 200});
    if (hit) push({0.1});
    for (int i = 0; i < (hit ? 12 : 15); ++i) push({0});
    push({0, 0, 0, 0, 0});
    press("spinBtn");
    const bool wild = st().spin.grid.wildReel >= 0;
    toSpinEnd();
    return wild;
  }
  /// Whether a press on SPIN with the random-bonus draw floor(u x 200) = r starts a bonus.
  bool randomBonusAt(int r) {
    const auto bonuses = st().stats.bonusesPlayed;
    push({(r + 0.5) / 200});
    press("spinBtn");
    const bool bonus = st().stats.bonusesPlayed > bonuses;
    settle();
    return bonus;
  }
  /// Whether a losing spin followed by the respin draw floor(u x 100) = r gives a respin.
  bool respinAt(int r) {
    spinWith(losingGrid());
    push({(r + 0.5) / 100});
    toSpinEnd();
    const bool respin = reelsTurning();
    // Without respins the draw is never taken: take it off the queue.
    if (hp().random().game().queued() > 0) hp().random().game().next();
    settle();
    return respin;
  }
  /// The free spins a line of three free-spin symbols awards now; then the series is dropped by
  /// a restart.
  int freeSpinsForThree() {
    spinWith({{{1, 11, 3}, {4, 1, 6}, {1, 11, 3}, {4, 2, 6}, {1, 11, 3}}});
    const int n = st().freeSpins.total;
    restartIdle();
    achieveAllTrophies();
    setBetLines(1, 1);
    return n;
  }
  std::vector<std::string> creditLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < 20; ++i) {
      press("creditBtn");
      if (text("creditBtn") == "1\xC2\xA2") break;
      labels.push_back(text("creditBtn"));
    }
    return labels;
  }
};

TEST_F(ShopItems, EveryItemBoughtInOrderChangesTheNextSpin) {
  achieveAllTrophies();
  setBetLines(1, 1);
  const auto level0 = nextStrips();
  for (const Expected& e : kAfterEachItem) {
    SCOPED_TRACE("item " + std::to_string(e.item));
    if (st().shop.items[static_cast<std::size_t>(e.item)] != 2) {
      buyWithExactCash(e.item);
      ASSERT_EQ(st().shop.items[static_cast<std::size_t>(e.item)], 2);
      EXPECT_EQ(st().bank.cash, 0_cents);
    }
    press("shop.closeBtn");
    setCash(1000000_dollars);
    // Limits: the up swipe sets the highest bet and lines; the credit button steps through the
    // values on offer.
    swipe(0, -1);
    EXPECT_EQ(text("betBox"), std::to_string(e.maxBet));
    EXPECT_EQ(text("linesBox"), "15");
    press("betBtn");  // both wrap round to 1: cheap spins with one line from here on
    press("linesBtn");
    std::vector<std::string> credits = {"2\xC2\xA2", "5\xC2\xA2", "10\xC2\xA2"};
    credits.insert(credits.end(), e.credits.begin(), e.credits.end());
    credits.push_back("$20");
    EXPECT_EQ(creditLabels(), credits);
    // Strips: one more symbol on each of reels 1 to the level.
    const auto strips = nextStrips();
    const int levels[3] = {e.wilds, e.freeSyms, e.bonusSyms};
    for (std::size_t k = 0; k < 5; ++k)
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(strips[k][c] - level0[k][c], static_cast<int>(k) < levels[c] ? 1 : 0)
            << "reel " << k + 1 << " code " << 10 + c;
    // Chances: the last draw that hits, and the first that misses.
    EXPECT_TRUE(wildReelAt(e.wildIn - 1));
    EXPECT_FALSE(wildReelAt(e.wildIn));
    EXPECT_TRUE(randomBonusAt(e.randomIn - 1));
    EXPECT_FALSE(randomBonusAt(e.randomIn));
    if (e.respinIn > 0) {
      EXPECT_TRUE(respinAt(e.respinIn - 1));
      EXPECT_FALSE(respinAt(e.respinIn));
    } else {
      EXPECT_FALSE(respinAt(0));
    }
    EXPECT_EQ(freeSpinsForThree(), e.freeFor3);
    EXPECT_EQ(hp().random().game().queued(), 0u);
    ASSERT_TRUE(idle());
  }
}

}  // namespace
}  // namespace zestrel::testing
