// The pays window filled from the live pay table and the shop's extra free spins, and the help
// pages.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"
#include "rules/shop.hpp"
#include "screens/help_window.hpp"

namespace zestrel::testing {
namespace {

// Reads the pays table and help windows back as a player sees them, pressing the game's own
// buttons and looking up texts by element path. The pays tests set the shop's state first and open
// the window after, so the page is filled from that state. The help test gathers all its pages
// into one string before it searches for topics.
class Pays : public WindowTest {
 protected:
  // Opens the window only if it is not showing, then moves forward alone: a window already past
  // page p stays where it is.
  void toPage(int p) {
    if (!shows("paytable")) press("paysBtn");
    while (g().windows().page() < p) press("paytable.nextBtn");
  }
};

TEST_F(Pays, PageOneShowsEveryPayOfTheLiveTable) {
  toPage(1);
  const char* expected[10] = {
      "5 PAYS 100\n4 PAYS 40\n3 PAYS 20\n2 PAYS 3",  // the wild
      "5 PAYS 75\n4 PAYS 30\n3 PAYS 15\n2 PAYS 2",   // the seven pays for two as well
      "5 PAYS 60\n4 PAYS 25\n3 PAYS 12",
      "5 PAYS 50\n4 PAYS 22\n3 PAYS 10",
      "5 PAYS 40\n4 PAYS 18\n3 PAYS 8",
      "5 PAYS 30\n4 PAYS 15\n3 PAYS 6",
      "5 PAYS 25\n4 PAYS 12\n3 PAYS 5",
      "5 PAYS 20\n4 PAYS 8\n3 PAYS 3",
      "5 PAYS 15\n4 PAYS 6\n3 PAYS 2",
      "5 PAYS 10\n4 PAYS 4\n3 PAYS 1",  // cherries
  };
  for (int b = 1; b <= 10; ++b) {
    // Box numbers have two digits: 9 gives textBox09, 10 gives textBox10.
    const std::string box =
        "paytable.page1.textBox" + std::string(b < 10 ? "0" : "") + std::to_string(b);
    EXPECT_EQ(text(box), expected[b - 1]) << box;
  }
}

TEST_F(Pays, FreeSpinsPageFollowsTheShop) {
  // Item 12 adds one spin to each of the three counts, and one more has been added by item 23: 5,
  // 8, 11 become 6, 9, 12 and then 7, 10, 13.
  const struct {
    int boughtThrough;
    const char* text;
  } cases[] = {
      {11, "5 FREE SPINS \n8 FREE SPINS \n11 FREE SPINS"},
      {12, "6 FREE SPINS \n9 FREE SPINS \n12 FREE SPINS"},
      {23, "7 FREE SPINS \n10 FREE SPINS \n13 FREE SPINS"},
  };
  for (const auto& c : cases) {
    st().shop.levels = rules::levelsThrough(c.boughtThrough);
    toPage(3);
    EXPECT_EQ(text("paytable.page3.textBox01"), c.text) << c.boughtThrough;
    // Without closing, the next toPage(3) would find page 3 showing and press nothing, so the
    // window would not be opened on the new levels.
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
  // The neighbouring lock stays hidden, so one unowned item locks one line only.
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
    EXPECT_EQ(frame("help.contents"), p);
    EXPECT_FALSE(text("help.contents.heading").empty());
    EXPECT_GT(text("help.contents.body").size(), 150u);
    // The spaces keep the end of one text from joining the start of the next into a false match.
    all += text("help.contents.heading") + " " + text("help.contents.body") + " ";
    if (p < pages) press("help.nextBtn");
  }
  EXPECT_FALSE(shows("help.nextBtn"));
  // Every part of the game is told somewhere.
  for (const char* topic : {"BET",         "LINES",        "credit",         "right to left",
                            "wild",        "multiplies",   "whole reel",     "respin",
                            "free spins",  "PICK A CRATE", "WHEEL SPIN",     "GAME BOARD",
                            "LET IT RIDE", "shake",        "shop",           "consecutive days",
                            "Swipe up",    "Swipe down",   "Space",          "Esc",
                            "F11",         "trophies",     "AUTO",           "QUICK",
                            "MEGA",        "volumes",      "reduced motion", "odds"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  // The bonus games by the names their screens show, and by no other.
  for (const char* screen : {"chooseTillCollect", "spinWheel", "gameBoard", "letItRide"}) {
    const std::string title = text(std::string(screen) + ".title.textBox");
    // An empty title would be found at position 0 of any string, so the search below would pass
    // without proving anything.
    ASSERT_FALSE(title.empty()) << screen;
    EXPECT_NE(all.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(all.find("CHOOSE TILL COLLECT"), std::string::npos);
}

}  // namespace
}  // namespace zestrel::testing
