// The pays window filled from the live pay table and the shop's extra free spins, and the help
// pages.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"
#include "rules/shop.hpp"
#include "screens/help_window.hpp"

namespace zestrel::testing {
namespace {

// Pages are reached the way a player reaches them, through the pays button and then the next
// button. toPage only moves forward: with the window open past page p it presses nothing, so a
// test that needs an earlier page, or a window opened anew after a change of state, must close the
// window first.
class Pays : public WindowTest {
 protected:
  void toPage(int p) {
    if (!shows("paytable")) press("paysBtn");
    while (g().windows().page() < p) press("paytable.nextBtn");
  }
};

TEST_F(Pays, PageOneShowsEveryPayOfTheLiveTable) {
  toPage(1);
  const char* expected[10] = {
      "x5 - x100\nx4 - x40\nx3 - x20\nx2 - x3",  // the wild
      "x5 - x75\nx4 - x30\nx3 - x15\nx2 - x2",   // the seven pays for two as well
      "x5 - x60\nx4 - x25\nx3 - x12",
      "x5 - x50\nx4 - x22\nx3 - x10",
      "x5 - x40\nx4 - x18\nx3 - x8",
      "x5 - x30\nx4 - x15\nx3 - x6",
      "x5 - x25\nx4 - x12\nx3 - x5",
      "x5 - x20\nx4 - x8\nx3 - x3",
      "x5 - x15\nx4 - x6\nx3 - x2",
      "x5 - x10\nx4 - x4\nx3 - x1",  // cherries
  };
  for (int b = 1; b <= 10; ++b) {
    // Box names carry two digits: box 1 is textBox01, box 10 is textBox10, and the text expected
    // for box b sits at index b - 1.
    const std::string box =
        "paytable.page1.textBox" + std::string(b < 10 ? "0" : "") + std::to_string(b);
    EXPECT_EQ(text(box), expected[b - 1]) << box;
  }
}

TEST_F(Pays, FreeSpinsPageFollowsTheShop) {
  // Going from 11 to 12 and from 12 to 23 adds one spin to all three counts, so 5, 8, 11 become 6,
  // 9, 12 and then 7, 10, 13.
  const struct {
    int boughtThrough;
    const char* text;
  } cases[] = {
      {11, "5 FREE SPINS \n8 FREE SPINS \n11 FREE SPINS"},
      {12, "6 FREE SPINS \n9 FREE SPINS \n12 FREE SPINS"},
      {23, "7 FREE SPINS \n10 FREE SPINS \n13 FREE SPINS"},
  };
  for (const auto& c : cases) {
    // The levels are set while the window is closed, and the close at the end of the pass makes
    // the next toPage open it again with the new levels.
    st().shop.levels = rules::levelsThrough(c.boughtThrough);
    toPage(3);
    EXPECT_EQ(text("paytable.page3.textBox01"), c.text) << c.boughtThrough;
    press("paytable.closeBtn");
  }
}

TEST_F(Pays, LocksShowOnlyOnLockedLines) {
  toPage(5);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(shows("paytable.lock0" + std::to_string(k))) << k;
  press("paytable.closeBtn");
  st().shop.items[21] = 1;  // line 15's item, were it not owned
  toPage(5);
  EXPECT_TRUE(shows("paytable.lock05"));
  // The neighbouring lock is the control: one item not owned must not bring up the others.
  EXPECT_FALSE(shows("paytable.lock04"));
}

TEST_F(Pays, OnlyThePageShownShowsItsTexts) {
  toPage(2);
  EXPECT_TRUE(shows("paytable.page2.heading"));
  EXPECT_FALSE(shows("paytable.page1.textBox01"));
  EXPECT_FALSE(shows("paytable.page3.textBox01"));
}

using Help = WindowTest;

TEST_F(Help, PagesTeachTheWholeGame) {
  openFromMenu("HELP");
  const int pages = g().windows().pageCount();
  EXPECT_EQ(pages, 7);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    // The next button is pressed on all pages but the last, so the loop ends on page 7, where that
    // button has to be gone.
    EXPECT_EQ(frame("help.contents"), p);
    EXPECT_FALSE(text("help.contents.heading").empty());
    EXPECT_GT(text("help.contents.body").size(), 150u);
    // The spaces keep the last word of one text from running into the first of the next. The
    // search below is case-sensitive, so BET has to appear in capitals and credit in small
    // letters.
    all += text("help.contents.heading") + " " + text("help.contents.body") + " ";
    if (p < pages) press("help.nextBtn");
  }
  EXPECT_FALSE(shows("help.nextBtn"));
  // Every part of the game is told somewhere.
  for (const char* topic : {"BET",         "LINES",
                            "credit",      "right to left",
                            "wild",        "multiplies",
                            "whole reel",  "respin",
                            "free spins",  "CHOOSE TILL COLLECT",
                            "WHEEL SPIN",  "GAME BOARD",
                            "LET IT RIDE", "shake",
                            "shop",        "consecutive days",
                            "Swipe up",    "Swipe down",
                            "Space",       "Esc",
                            "F11",         "trophies",
                            "AUTO",        "QUICK",
                            "MEGA",        "volumes",
                            "reduced motion", "odds"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
}

}  // namespace
}  // namespace zestrel::testing
