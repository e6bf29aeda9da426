// Every window and every page as the window backend lays out its lettering: no text under 14 px,
// every line inside its box (none clipped, none running over), everything inside the window's
// panel and clear of the banner ad, and no two buttons on top of each other.
#include <SDL_ttf.h>

#include <functional>

#include "app/lib/script_runner.hpp"
#include "game/slot_game.hpp"
#include "platform/sdl/text_cache.hpp"
#include "screens/reward_window.hpp"
#include "sdl_fixture.hpp"
#include "support/history_games.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

struct Box {
  double x0, y0, x1, y1;
};

Box onCanvas(const Element& e) {
  Box b{};
  e.localToStage(0, 0, b.x0, b.y0);
  e.localToStage(e.width, e.height, b.x1, b.y1);
  return b;
}

bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
}

bool inside(const Box& in, const Box& out) {
  return in.x0 >= out.x0 - 0.5 && in.y0 >= out.y0 - 0.5 && in.x1 <= out.x1 + 0.5 &&
         in.y1 <= out.y1 + 0.5;
}

void visibleUnder(const Element& e, std::vector<const Element*>& out) {
  for (const auto& c : e.children()) {
    if (!c->visible || c->alpha <= 0) continue;
    out.push_back(c.get());
    visibleUnder(*c, out);
  }
}

class WindowLayout : public ::testing::Test {
 protected:
  WindowLayout() {
    SdlOptions o = testOptions(dir.path());
    o.assetDir = "";  // the game's own art and maker's data
    sp = std::make_unique<SdlPlatform>(o);
    game = std::make_unique<game::SlotGame>(sp->platform());
    for (int i = 0; i < 1000 && !game->started(); ++i) sp->scheduler().advance(10);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 540, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    text = std::make_unique<TextCache>(renderer, findFonts(""));
  }
  ~WindowLayout() override {
    text.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    game.reset();
  }

  void press(const std::string& path) {
    auto* e = app::ScriptRunner::resolve(sp->stage().root(), path);
    ASSERT_NE(e, nullptr) << path;
    ASSERT_TRUE(e->visibleOnStage()) << path;
    sp->stage().press(*e);
    sp->scheduler().advance(50);
  }

  /// Checks what shows of a window now; `where` names the page for the messages.
  void check(const std::string& window, const std::string& where) {
    SCOPED_TRACE(where);
    auto* w = app::ScriptRunner::resolve(sp->stage().root(), window);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->visibleOnStage());
    sp->stage().prepare();
    const Box panel{16, 58, 944, 532}, banner{320, 0, 640, 50};
    std::vector<const Element*> shown;
    visibleUnder(*w, shown);
    std::vector<const Element*> buttons;
    for (const Element* e : shown) {
      const Box b = onCanvas(*e);
      if (e->name != "frame" && (e->hasText() || !e->artId.empty())) {
        EXPECT_TRUE(inside(b, panel)) << e->name << " leaves the panel";
        EXPECT_FALSE(overlap(b, banner)) << e->name << " is under the banner ad";
      }
      if (e->hasPressListeners()) buttons.push_back(e);
      if (!e->hasText() || e->text().empty()) continue;
      const double scale = (b.x1 - b.x0) / (e->width > 0 ? e->width : 1);
      const TextStyle& st = e->textStyle;
      EXPECT_GE(st.size * scale, 14) << e->name << " \"" << e->text() << "\"";
      const int px = static_cast<int>(std::lround(st.size * scale));
      const int boxW = static_cast<int>(std::lround(b.x1 - b.x0));
      const auto* layout =
          text->layout(e->text(), px, st.bold, st.align, st.multiline, boxW, 0, 0xFFFFFF, 0);
      ASSERT_NE(layout, nullptr) << "no font";
      // A line too wide for its box would be set smaller to fit: window texts fit as designed.
      EXPECT_EQ(layout->px, px) << e->name << " is too wide for its box: \"" << e->text() << "\"";
      for (const auto& p : layout->pieces) {
        EXPECT_GE(p.x, 0) << e->name << " runs over its box: \"" << e->text() << "\"";
        EXPECT_LE(p.x + p.w, boxW + 1) << e->name << " runs over its box: \"" << e->text() << "\"";
      }
      if (st.multiline)
        EXPECT_LE(layout->height, (b.y1 - b.y0) + 2)
            << e->name << " wraps past its box: \"" << e->text() << "\"";
      else
        EXPECT_EQ(layout->lines, 1) << e->name;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(overlap(onCanvas(*buttons[i]), onCanvas(*buttons[j])))
            << buttons[i]->name << " and " << buttons[j]->name << " overlap";
  }
  /// Checks each page of a paged window from the first to the last.
  void checkPages(const std::string& window, int pages) {
    for (int p = 1; p <= pages; ++p) {
      check(window, window + " page " + std::to_string(p));
      if (p < pages) press(window + ".nextBtn");
    }
    press(window + ".closeBtn");
  }
  state::GameState& st() { return game->model().setUp(); }

  TempDir dir;
  std::unique_ptr<SdlPlatform> sp;
  std::unique_ptr<game::SlotGame> game;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<TextCache> text;
};

TEST_F(WindowLayout, EveryWindowAndPageFits) {
  // The longest numbers each window can show.
  auto& s = st().stats;
  s.wins = s.losses = 999999999;
  s.totalWon = s.totalLost = rules::Cents(99999999999);
  for (auto& b : s.bestWin) b = rules::Cents(9999999999);
  s.winStreak = s.lossStreak = s.bonusesPlayed = s.freeSpinsWon = 99999999;
  s.bestFreeSpinWin = s.bestBonusWin = s.bestOverallWin = 999999999;
  st().bank.cash = rules::Cents(99999999999);

  press("menuBtn");
  check("menu", "menu");
  press("menu.btn01");
  checkPages("achievements", 4);
  st().stats = state::Statistics{};  // and the longest texts below the targets
  st().stats.totalWon = rules::Cents(99999999);
  st().trophies = state::Trophies{};
  press("menuBtn");
  press("menu.btn01");
  checkPages("achievements", 4);
  press("menuBtn");
  press("menu.btn02");
  check("options", "options page");
  press("options.btn01");
  check("options", "confirmation page");
  press("options.btn02");
  press("options.closeBtn");
  press("menuBtn");
  press("menu.btn03");
  checkPages("help", 7);
  s.wins = 999999999;
  s.losses = 7;
  press("menuBtn");
  press("menu.btn04");
  checkPages("statistics", 3);
  // The shop with every look: owned, buyable and locked cards on the first pages, every
  // description and price on the way.
  press("menuBtn");
  press("menu.btn05");
  checkPages("shop", 7);
  press("menuBtn");
  press("menu.btn06");
  check("moreApps", "more apps");
  press("moreApps.closeBtn");
  // The history: none yet, then every kind of game, then the longest amounts.
  press("menuBtn");
  press("menu.btn08");
  check("history", "history with no games");
  press("history.closeBtn");
  st().history = zestrel::testing::variedHistory();
  press("menuBtn");
  press("menu.btn08");
  checkPages("history", 10);
  auto longest = zestrel::testing::variedGames().front();
  longest.stake = longest.win = longest.bonusTotal = 999999999;
  longest.bonusGame = 0;  // PICK A CRATE
  longest.cashBefore = longest.cashAfter = rules::Cents(99999999999);
  longest.linesWon = 0x7FFF;
  st().history.push(longest);
  press("menuBtn");
  press("menu.btn08");
  check("history", "history, the longest amounts");
  press("history.closeBtn");
  press("paysBtn");
  checkPages("paytable", 6);
}

TEST_F(WindowLayout, TheRewardWindowFits) {
  // Day five while 25¢ is locked, the longest reward text, shown as a start would show it.
  st().daily.consecutive = 5;
  game->windowSet().rewards->labelDays();
  game->windowSet().rewards->showReward();
  check("rewards", "rewards");
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
