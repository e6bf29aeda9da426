// The menu and the window host: every window from the menu and back to the machine, saving at
// every press, the pays window that leaves the machine its input, one window at a time, EXIT,
// the social page, and the paging rule every paged window shares.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"
#include "screens/pays_window.hpp"

namespace zestrel::testing {
namespace {

using Menu = WindowTest;

TEST_F(Menu, OpensAndDetachesTheMachine) {
  soundNames();
  press("menuBtn");
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
  EXPECT_TRUE(shows("menu"));
  EXPECT_FALSE(idle());
  EXPECT_TRUE(hp().input().hasSwipeListener("onSwipeToStop"));
  EXPECT_FALSE(hp().input().hasSwipeListener("onSwipe"));
  const char* captions[] = {"ACHIEVEMENTS", "OPTIONS",   "HELP", "STATISTICS",
                            "SHOP",         "MORE APPS", "EXIT", "HISTORY"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text("menu.btn0" + std::to_string(i + 1)), captions[i]);
  EXPECT_EQ(text("menu.fbBtn"), "FOLLOW US");
  // Its own close button leads back to the machine.
  press("menu.closeBtn");
  EXPECT_FALSE(shows("menu"));
  EXPECT_TRUE(idle());
  EXPECT_TRUE(hp().input().hasSwipeListener("onSwipe"));
}

TEST_F(Menu, EveryWindowOpensSavingFirstAndClosesBackToTheMachine) {
  const struct {
    const char* caption;
    const char* window;
  } windows[] = {{"ACHIEVEMENTS", "achievements"},
                 {"OPTIONS", "options"},
                 {"HELP", "help"},
                 {"STATISTICS", "statistics"},
                 {"SHOP", "shop"},
                 {"MORE APPS", "moreApps"},
                 {"HISTORY", "history"}};
  int cents = 5000;
  for (const auto& w : windows) {
    SCOPED_TRACE(w.caption);
    setCash(Cents(++cents));  // not saved yet
    openFromMenu(w.caption);
    EXPECT_EQ(saved("cash"), cents / 100.0);
    EXPECT_TRUE(shows(w.window));
    EXPECT_FALSE(shows("menu"));
    EXPECT_FALSE(idle());
    ASSERT_NE(g().windows().openWindow(), nullptr);
    EXPECT_EQ(g().windows().openWindow()->container().name, w.window);
    soundNames();
    press(std::string(w.window) + ".closeBtn");
    EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
    EXPECT_FALSE(shows(w.window));
    EXPECT_FALSE(shows("menu"));  // back to the machine, not to the menu
    EXPECT_TRUE(idle());
    EXPECT_EQ(g().windows().openWindow(), nullptr);
  }
  // The machine works again.
  setBetLines(1, 1);
  spinWith(losingGrid());
  EXPECT_TRUE(reelsTurning());
}

TEST_F(Menu, ThePaysButtonSavesAndLeavesTheMachineItsInput) {
  setCash(Cents(4321));
  press("paysBtn");
  EXPECT_EQ(saved("cash"), 43.21);
  EXPECT_TRUE(shows("paytable"));
  EXPECT_TRUE(idle());
  // A swipe still works the machine under it.
  swipe(0, -1);
  EXPECT_EQ(text("betBox"), "25");
  press("paytable.closeBtn");
  EXPECT_FALSE(shows("paytable"));
  EXPECT_TRUE(idle());
}

// Found by hand: a spin swiped off under the pays window, then its close button, gave the machine
// its controls mid-spin, and a SPIN press started a second spin over the first.
TEST_F(Menu, ClosingThePaysWindowMidSpinLeavesTheSpinItsControls) {
  achieveAllTrophies();
  setBetLines(1, 1);
  press("paysBtn");
  push({0.999});  // no random bonus
  forceOutcome(losingGrid());
  swipe(0, 1);
  ASSERT_TRUE(reelsTurning());
  const Cents cash = st().bank.cash;
  press("paytable.closeBtn");
  EXPECT_FALSE(idle());
  EXPECT_TRUE(v().controls.spinBtn->hasPressListener("stopReels"));
  press("spinBtn");  // STOP, not a second spin
  EXPECT_FALSE(reelsTurning());
  EXPECT_EQ(st().bank.cash, cash);
  EXPECT_TRUE(idle());
}

TEST_F(Menu, OneWindowAtATime) {
  press("paysBtn");
  // The machine's menu button is live over the pays window: the pays window gives way.
  press("menuBtn");
  EXPECT_FALSE(shows("paytable"));
  EXPECT_TRUE(shows("menu"));
  press("menu.btn05");
  EXPECT_TRUE(shows("shop"));
  press("shop.closeBtn");
  EXPECT_EQ(g().windows().openWindow(), nullptr);
  EXPECT_TRUE(idle());
  // A close press with nothing open still gives the machine its input back.
  g().removeMainListeners();
  g().windows().closeWindow();
  EXPECT_TRUE(idle());
}

TEST_F(Menu, ExitSavesWritesTheStoreAndEndsTheApp) {
  setCash(Cents(1234));
  openFromMenu("EXIT");
  EXPECT_TRUE(hp().app().exitRequested);
  EXPECT_EQ(stored()["cash"], 12.34);  // on storage, not only in memory
  // The platform ends it as it ends any app; a later start finds the store.
  ASSERT_TRUE(host->takeExit());
  EXPECT_FALSE(host->running());
  host->startGame();
  EXPECT_EQ(st().bank.cash, 1234_cents);
}

TEST_F(Menu, TheSocialButtonOpensTheMakersPage) {
  press("menuBtn");
  press("menu.fbBtn");
  ASSERT_EQ(hp().links().opened.size(), 1u);
  EXPECT_EQ(hp().links().opened[0], hp().platform().maker.socialPage);
  EXPECT_EQ(hp().links().opened[0].rfind("https://", 0), 0u);
  EXPECT_TRUE(shows("menu"));  // nothing else happens
}

TEST_F(Menu, PagingShowsPreviousFromPageTwoAndHidesNextOnTheLast) {
  press("paysBtn");
  EXPECT_EQ(g().windows().page(), 1);
  constexpr int kLast = screens::PaysWindow::kPages;
  EXPECT_EQ(g().windows().pageCount(), kLast);
  EXPECT_FALSE(shows("paytable.prevBtn"));
  for (int p = 2; p <= kLast; ++p) {
    soundNames();
    press("paytable.nextBtn");
    EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
    EXPECT_EQ(g().windows().page(), p);
    EXPECT_EQ(frame("paytable.contents"), p);
    EXPECT_TRUE(shows("paytable.prevBtn"));
    EXPECT_EQ(shows("paytable.nextBtn"), p < kLast);
  }
  for (int p = kLast - 1; p >= 1; --p) {
    press("paytable.prevBtn");
    EXPECT_EQ(g().windows().page(), p);
    EXPECT_EQ(shows("paytable.prevBtn"), p > 1);
    EXPECT_TRUE(shows("paytable.nextBtn"));
  }
  // A window opens again on its first page.
  press("paytable.nextBtn");
  press("paytable.closeBtn");
  press("paysBtn");
  EXPECT_EQ(g().windows().page(), 1);
  EXPECT_EQ(frame("paytable.contents"), 1);
}

TEST_F(Menu, ClosedWindowsTakeNoPresses) {
  openFromMenu("SHOP");
  press("shop.closeBtn");
  setCash(1000000_dollars);
  // Pressed from outside (a script, a test) the closed shop's buttons do nothing.
  hp().stage().press(*v().screens.shop->child("btn02"));
  EXPECT_EQ(st().shop.items[1], 1);
  hp().stage().press(*v().screens.menu->child("btn05"));
  EXPECT_FALSE(shows("shop"));
}

}  // namespace
}  // namespace zestrel::testing
