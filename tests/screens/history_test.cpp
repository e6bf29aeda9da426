// The history window: the last games one to a page, newest first, every field of each, its
// paging, what it says with no games, and that it reads the history afresh at every opening.
#include <gtest/gtest.h>

#include "progress/progress_fixture.hpp"
#include "screens/history_window.hpp"
#include "support/history_games.hpp"

namespace zestrel::testing {
namespace {

// Drives the window as a player would: a test fills the history in the game state, opens the
// window from the menu, and reads back what the named elements under "history" show. The helpers
// turn one page into plain values (row texts, symbol codes, a bit mask of lines) that can be
// compared with the stored game. They read whatever page is showing, so a test has to open the
// window and page to the game before calling them.
class History : public WindowTest {
 protected:
  /// The texts of the page that shows, in the order of its rows.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    // This order has to match the row texts in the table of expected pages. The heading and the
    // winning lines are separate boxes and are checked on their own.
    for (const char* r : {"play", "stake", "win", "bonus", "bonusTotal", "cashBefore", "cashAfter"})
      out.push_back(text("history.entry." + std::string(r) + "Box"));
    return out;
  }
  /// The codes the small reels show, reel by reel, top to bottom (0 for a cell that is hidden).
  std::array<std::array<int, 3>, 5> cells() {
    std::array<std::array<int, 3>, 5> out{};
    for (int k = 0; k < 5; ++k)
      for (int r = 0; r < 3; ++r) {
        // Element names count reels and rows from 1, so k = 4, r = 2 reads "cell53", the bottom
        // cell of the last reel.
        const std::string name =
            "history.entry.cell" + std::to_string(k + 1) + std::to_string(r + 1);
        // The frame number is the symbol code. A hidden cell gives 0, so a stale frame behind it
        // cannot pass for a symbol.
        out[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] =
            shows(name) ? frame(name) : 0;
      }
    return out;
  }
  /// The bits of the line marks that show over the small reels.
  unsigned marks() {
    unsigned bits = 0;
    for (int i = 1; i <= 15; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      if (shows("history.entry.mark" + n)) bits |= 1u << (i - 1);
    }
    return bits;
  }
};

TEST_F(History, WithNoGamesItSaysSoOnOnePage) {
  openFromMenu("HISTORY");
  EXPECT_TRUE(shows("history"));
  EXPECT_FALSE(idle());
  // An empty history still counts as one page, so there is a page to carry the message.
  EXPECT_EQ(g().windows().pageCount(), 1);
  EXPECT_TRUE(shows("history.contents.empty"));
  EXPECT_EQ(text("history.contents.empty"), screens::HistoryWindow::kEmptyText);
  EXPECT_FALSE(shows("history.entry"));
  // Frame 2 of the contents is the empty page; a page with a game on it is frame 1.
  EXPECT_EQ(frame("history.contents"), 2);
  EXPECT_FALSE(shows("history.nextBtn"));
  EXPECT_FALSE(shows("history.prevBtn"));
  EXPECT_EQ(text("history.pageBox"), "");
}

TEST_F(History, EveryGameShowsEveryFieldNewestFirst) {
  st().history = variedHistory();
  openFromMenu("HISTORY");
  ASSERT_EQ(g().windows().pageCount(), 10);
  EXPECT_FALSE(shows("history.contents.empty"));
  // The cash figures form a chain: what a game started with is what the next older one ended with,
  // as in $1,346.51 on pages 1 and 2. A credit is one cent here, so page 1 gains 2,500 - 125 =
  // 2,375 credits, or $23.75. Changing one game's stake or win shifts the cash of all newer pages.
  const struct {
    const char* heading;
    std::vector<std::string> rows;
    const char* lines;
  } pages[] = {
      {"GAME 1 OF 10, THE LATEST",
       {"PAID SPIN", "125 CREDITS", "2,500 CREDITS", "NONE", "-", "$1,346.51", "$1,370.26"},
       "1, 4, 7"},
      {"GAME 2 OF 10",
       {"FREE SPIN", "0 CREDITS", "900 CREDITS", "PICK A CRATE", "900 CREDITS", "$1,337.51",
        "$1,346.51"},
       "1"},
      {"GAME 3 OF 10",
       {"FREE SPIN", "0 CREDITS", "123,456 CREDITS", "NONE", "-", "$102.95", "$1,337.51"},
       "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"},
      {"GAME 4 OF 10",
       {"RANDOM BONUS", "0 CREDITS", "480 CREDITS", "LET IT RIDE", "480 CREDITS", "$98.15",
        "$102.95"},
       "NONE"},
      {"GAME 5 OF 10",
       {"RANDOM BONUS", "0 CREDITS", "3,600 CREDITS", "GAME BOARD", "3,600 CREDITS", "$62.15",
        "$98.15"},
       "NONE"},
      {"GAME 6 OF 10",
       {"RESPIN", "0 CREDITS", "40 CREDITS", "NONE", "-", "$61.75", "$62.15"},
       "2, 11"},
      {"GAME 7 OF 10",
       {"RESPIN", "0 CREDITS", "0 CREDITS", "NONE", "-", "$61.75", "$61.75"},
       "NONE"},
      {"GAME 8 OF 10",
       {"PAID SPIN", "75 CREDITS", "1,250 CREDITS", "WHEEL SPIN", "1,250 CREDITS", "$50.00",
        "$61.75"},
       "6"},
      {"GAME 9 OF 10",
       {"PAID SPIN", "75 CREDITS", "0 CREDITS", "NONE", "-", "$50.75", "$50.00"},
       "NONE"},
      {"GAME 10 OF 10",
       {"PAID SPIN", "525 CREDITS", "600 CREDITS", "NONE", "-", "$50.00", "$50.75"},
       "15"},
  };
  const auto& h = st().history;
  for (int p = 1; p <= 10; ++p) {
    SCOPED_TRACE(p);
    const auto& expected = pages[p - 1];
    // Pages count from 1 and the history from 0 with the newest first, so page 1 is h.at(0).
    const state::PlayedGame& game = h.at(p - 1);
    EXPECT_EQ(g().windows().page(), p);
    EXPECT_EQ(frame("history.contents"), 1);
    EXPECT_EQ(text("history.entry.heading"), expected.heading);
    EXPECT_EQ(rows(), expected.rows);
    EXPECT_EQ(text("history.entry.linesBox"), expected.lines);
    EXPECT_EQ(marks(), game.linesWon);
    // Rebuilt in the type cells() returns, so that the two grids compare directly.
    std::array<std::array<int, 3>, 5> grid{};
    for (std::size_t k = 0; k < 5; ++k)
      for (std::size_t r = 0; r < 3; ++r) grid[k][r] = game.grid[k][r];
    EXPECT_EQ(cells(), grid);
    EXPECT_EQ(text("history.pageBox"), std::to_string(p) + " / 10");
    EXPECT_EQ(shows("history.prevBtn"), p > 1);
    EXPECT_EQ(shows("history.nextBtn"), p < 10);
    // The last page has no next button to press, so the loop ends on page 10 and the way back
    // takes nine presses.
    if (p < 10) press("history.nextBtn");
  }
  // And back again to the newest.
  for (int p = 9; p >= 1; --p) press("history.prevBtn");
  EXPECT_EQ(text("history.entry.heading"), "GAME 1 OF 10, THE LATEST");
  EXPECT_EQ(marks(), (1u << 0) | (1u << 3) | (1u << 6));
  // Closing goes back to the machine.
  soundNames();
  press("history.closeBtn");
  // Only the close press may be heard: the soundNames() call before it has taken the sounds of the
  // paging.
  EXPECT_EQ(soundNames(), std::vector<std::string>{"Btn"});
  EXPECT_FALSE(shows("history"));
  EXPECT_TRUE(idle());
}

TEST_F(History, EveryOpeningReadsTheGamesAfresh) {
  auto games = variedGames();
  for (std::size_t i = 0; i < 2; ++i) st().history.push(games[i]);
  openFromMenu("HISTORY");
  EXPECT_EQ(g().windows().pageCount(), 2);
  // Leaves the window on page 2 before closing, so that page 1 at the next opening shows the page
  // was reset and not merely never moved.
  press("history.nextBtn");
  press("history.closeBtn");
  st().history.push(games[2]);  // the wheel, played since
  openFromMenu("HISTORY");
  EXPECT_EQ(g().windows().pageCount(), 3);
  EXPECT_EQ(g().windows().page(), 1);
  EXPECT_EQ(text("history.entry.bonusBox"), "WHEEL SPIN");
  EXPECT_EQ(text("history.pageBox"), "1 / 3");
  // From games back to none (a reset, say): the page says so again.
  press("history.closeBtn");
  st().history.clear();
  // The entry was showing at the last opening, so this one has to hide it again as well as bring
  // up the message.
  openFromMenu("HISTORY");
  EXPECT_TRUE(shows("history.contents.empty"));
  EXPECT_FALSE(shows("history.entry"));
}

TEST_F(History, BonusGamesAreNamedAsTheirScreensTitleThem) {
  // In rules::BonusKind order.
  const platform::ElementPtr* screens[] = {&v().screens.chooseTillCollect, &v().screens.spinWheel,
                                           &v().screens.letItRide, &v().screens.gameBoard};
  for (int k = 0; k < 4; ++k) {
    state::PlayedGame game;
    game.bonusGame = k;
    // Compares with the title text on each bonus screen itself, so renaming a screen without
    // renaming it in the history fails here. bonusText needs no open window.
    EXPECT_EQ(screens::HistoryWindow::bonusText(game),
              (*screens[k])->child("title")->child("textBox")->text())
        << k;
  }
}

TEST_F(History, ADamagedEntryShowsNoWrongSymbolOrBonus) {
  // Starts from a sound game and spoils single fields, so what the page shows differently comes
  // from those fields.
  state::PlayedGame game = variedGames().back();
  game.grid[0] = {0, 13, 255};  // codes the reels never show
  // 12 is the highest code the reels show, so this cell must stay visible while 13 in the first
  // reel is hidden.
  game.grid[4][2] = 12;
  // Valid kinds run from 0 to 3, so 4 is the first one past the end. The total of 99 must then
  // give way to "-", as it would belong to no named bonus.
  game.bonusGame = 4;  // no such bonus game
  game.bonusTotal = 99;
  game.linesWon = 0xFFFF;  // a bit past line 15
  st().history.push(game);
  openFromMenu("HISTORY");
  const auto c = cells();
  EXPECT_EQ(c[0], (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(c[4][2], 12);
  EXPECT_EQ(text("history.entry.bonusBox"), "NONE");
  EXPECT_EQ(text("history.entry.bonusTotalBox"), "-");
  EXPECT_EQ(text("history.entry.linesBox"), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15");
}

TEST_F(History, ItsButtonsAreFingerSized) {
  st().history = variedHistory();
  openFromMenu("HISTORY");
  // Page 2 of 10 is needed because the previous button is hidden on page 1 and the next button on
  // the last page.
  press("history.nextBtn");
  for (const char* b : {"history.closeBtn", "history.prevBtn", "history.nextBtn"}) {
    auto& e = el(b);
    ASSERT_TRUE(e.visibleOnStage()) << b;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    e.localToStage(0, 0, x0, y0);
    // Both corners are converted to stage coordinates, so any scaling by the parents counts: the
    // limit of 66 applies to the size on the stage, not to the element's own width and height.
    e.localToStage(e.width, e.height, x1, y1);
    EXPECT_GE(x1 - x0, 66) << b;
    EXPECT_GE(y1 - y0, 66) << b;
  }
}

}  // namespace
}  // namespace zestrel::testing
