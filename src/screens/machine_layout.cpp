// Layout of the machine screen, the notices and the window frames, for the 960 x 540 canvas.
#include "screens/machine_layout.hpp"

#include <algorithm>

#include "rules/pay_table.hpp"
#include "rules/strips.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

using platform::ElementPtr;
using platform::TextAlign;

constexpr platform::Rgb kGold = 0xFFD766;
constexpr platform::Rgb kCaption = 0xFFF1CF;
constexpr double kReelX = 140, kReelY = 65, kCellW = 128, kCellH = 104, kReelStep = 136;
/// The side columns (menu and free spins; pays, auto and quick) and the line tabs between them and
/// the reel window.
constexpr double kColumnL = 16, kColumnR = 856, kColumnW = 88;
constexpr double kTabL = 106, kTabR = 830, kTabW = 24, kTabH = 19, kTabPitch = 312.0 / 15;
constexpr platform::Rgb kTabDim = 0x8C93B0;
/// The side buttons are 60 high in rows 72 apart; each takes presses 3 units above and below it.
constexpr platform::Box kSideTouch{0, -3, kColumnW, 66};

// Shorthand for making an element and hanging it on its parent in one step. Positions count from
// the parent's corner, and a later child lies over an earlier one, so the order of the calls in
// the functions below is also the stacking order.
struct Builder {
  platform::Stage& stage;

  // The parent holds the new element too, so a caller that needs it no more may drop the returned
  // pointer, as many calls below do after setting one property.
  ElementPtr box(platform::Element& parent, const std::string& name, double x, double y, double w,
                 double h, const std::string& art = "") {
    auto e = stage.make(name, x, y, w, h, art);
    parent.addChild(e);
    return e;
  }
  // A text is a box without art. It takes presses like any other element unless the caller sets
  // ignoresPresses, which matters for a label lying on a button.
  ElementPtr text(platform::Element& parent, const std::string& name, double x, double y, double w,
                  double h, double size, platform::Rgb colour, const std::string& value = "",
                  TextAlign align = TextAlign::Center) {
    auto e = box(parent, name, x, y, w, h);
    e->setText(value);
    e->textColor = colour;
    e->textStyle.size = size;
    e->textStyle.align = align;
    return e;
  }
  /// A button: art with three looks (normal, pressed, disabled).
  ElementPtr button(platform::Element& parent, const std::string& name, double x, double y,
                    double w, double h, const std::string& art) {
    auto e = box(parent, name, x, y, w, h, art);
    e->setTotalFrames(3);
    e->gotoAndStop(1);
    return e;
  }
  /// A caption that never takes presses.
  void caption(platform::Element& parent, double x, double y, double w, const std::string& s) {
    // Captions share one name. The machine has two of them (TOTAL BET and PAID), so a lookup by
    // name cannot tell those apart.
    auto c = text(parent, "caption", x, y, w, 20, 14, kCaption, s);
    c->ignoresPresses = true;
  }
};

void buildLineTabs(machine::MachineView& g, Builder& b, platform::Element& machine);
void buildWinCells(machine::MachineView& g, Builder& b, platform::Element& machine);
void buildAutoplay(machine::MachineView& g, Builder& b, platform::Element& machine);

// Builds each reel as a clipped column holding two sets of cells, the symbols and the spinners,
// with a shade on top, and stores it in the view by its place from the left.
void buildReels(machine::MachineView& g, Builder& b, platform::Element& machine) {
  for (int k = 0; k < 5; ++k) {
    const std::string name = "reel0" + std::to_string(k + 1);
    auto reel = b.box(machine, name, kReelX + kReelStep * k, kReelY, kCellW, 3 * kCellH);
    // Needed because both sets of cells reach beyond the window; without clipping the spare cells
    // would show above and below the reel.
    reel->clipsChildren = true;
    // Cell 0 sits one row above the window at y -104, and cells 1 to 3 are the visible rows at 0,
    // 104 and 208. Code that reads a visible row must therefore skip cell 0.
    for (int i = 0; i < 4; ++i) {
      auto cell = b.box(*reel, "symbol0" + std::to_string(i), 0, (i - 1) * kCellH, kCellW, kCellH,
                        "symbol");
      // One frame for each symbol code, so a cell changes its symbol by changing frame. The frames
      // set next, 1 to 4, are only starting looks.
      cell->setTotalFrames(rules::kSymbolCodes);
      cell->gotoAndStop(i + 1);
    }
    // Five cells from y -104 to 312: the three visible rows with a spare one above and one below.
    // They get no art here.
    for (int i = 0; i < 5; ++i)
      b.box(*reel, "spinner0" + std::to_string(i), 0, (i - 1) * kCellH, kCellW, kCellH);
    // Added last so that it lies over the symbols and the spinners.
    auto shade = b.box(*reel, "shade", 0, 0, kCellW, 3 * kCellH, "reel_shade");
    shade->ignoresPresses = true;
    g.reels[static_cast<std::size_t>(k)] = reel;
  }
}

/// The tall wild of a wild reel, then the veils and frames of the win display's cells.
void buildWinCells(machine::MachineView& g, Builder& b, platform::Element& machine) {
  g.wildReel = b.box(machine, "wildReel", kReelX, kReelY, kCellW, 3 * kCellH, "wild_reel");
  g.wildReel->ignoresPresses = true;
  g.wildReel->visible = false;
  auto& w = g.winCells;
  w.root = b.box(machine, "winCells", kReelX, kReelY, 5 * kReelStep, 3 * kCellH);
  w.root->childrenIgnorePresses = true;
  w.root->ignoresPresses = true;
  for (const char* kind : {"dim", "mark"}) {
    const bool dim = kind[0] == 'd';
    for (std::size_t k = 0; k < 5; ++k) {
      for (std::size_t r = 0; r < 3; ++r) {
        const std::string name = kind + std::to_string(k + 1) + std::to_string(r + 1);
        auto e =
            b.box(*w.root, name, kReelStep * static_cast<double>(k),
                  kCellH * static_cast<double>(r), kCellW, kCellH, dim ? "cell_dim" : "win_cell");
        e->visible = false;
        (dim ? w.dims : w.marks)[k * 3 + r] = e;
      }
    }
  }
}

void buildMachine(machine::MachineView& g, Builder& b, platform::Element& parent) {
  auto machine = b.box(parent, "machine", 0, 0, 960, 540);
  g.machine = machine;
  auto& m = *machine;
  auto bg = b.box(m, "background", 0, 0, 960, 540, "machine_bg");
  bg->ignoresPresses = true;
  bg->setTotalFrames(2);  // 2: a free-spin series plays
  // Beside the canvas in a wider (or taller) window: the backdrop without the columns' plates.
  bg->bleed = platform::Bleed::Mirror;
  bg->bleedArt = "machine_backdrop";
  b.box(m, "reelWindow", 130, 56, 700, 330, "reel_window")->ignoresPresses = true;
  buildReels(g, b, m);
  buildWinCells(g, b, m);
  for (int i = 1; i <= 15; ++i) {
    const std::string name = i < 10 ? "line0" + std::to_string(i) : "line" + std::to_string(i);
    auto l = b.box(m, name, kReelX, kReelY, 680, 312, name);
    l->ignoresPresses = true;
    g.lines[static_cast<std::size_t>(i - 1)] = l;
  }
  // Message bar.
  auto bar = b.box(m, "winnerBar", 140, 384, 680, 36, "winner_bar");
  bar->ignoresPresses = true;
  bar->setTotalFrames(2);
  g.freeSpinLook.looks = {bg, bar};
  g.meters.winnerBox =
      b.text(m, "winnerBox", 150, 384, 660, 36, 18, machine::kWinnerTextColor, "GOOD LUCK!");
  g.meters.winnerBox->ignoresPresses = true;
  // Top: cash and credits.
  b.box(m, "cashPanel", 16, 6, 200, 44, "panel")->ignoresPresses = true;
  b.text(m, "cashCaption", 24, 6, 60, 44, 14, kCaption, "CASH", TextAlign::Left)->ignoresPresses =
      true;
  g.meters.cashBox = b.text(m, "cashBox", 76, 6, 132, 44, 22, kGold, "", TextAlign::Right);
  b.box(m, "creditsPanel", 744, 6, 200, 44, "panel")->ignoresPresses = true;
  b.text(m, "creditsCaption", 752, 6, 80, 44, 14, kCaption, "CREDITS", TextAlign::Left)
      ->ignoresPresses = true;
  g.meters.creditsBox = b.text(m, "creditsBox", 820, 6, 116, 44, 22, kGold, "", TextAlign::Right);
  // Left column: menu and the free-spin counter; right column: pays, autoplay and quick spin.
  g.controls.menuBtn = b.button(m, "menuBtn", kColumnL, 62, kColumnW, 60, "btn_side");
  g.controls.menuBtn->hit = kSideTouch;
  b.text(*g.controls.menuBtn, "textBox", 0, 0, kColumnW, 60, 20, 0xFFFFFF, "MENU")->ignoresPresses =
      true;
  g.controls.freeSpinBtn = b.box(m, "freeSpinBtn", kColumnL, 172, kColumnW, kColumnW, "free_badge");
  auto freeCaption =
      b.text(*g.controls.freeSpinBtn, "caption", 0, -40, kColumnW, 36, 14, 0xFFFFFF, "FREE SPINS");
  freeCaption->textStyle.multiline = true;
  freeCaption->ignoresPresses = true;
  b.text(*g.controls.freeSpinBtn, "textBox", 0, 22, kColumnW, 44, 32, kGold, "0")->ignoresPresses =
      true;
  g.controls.paysBtn = b.button(m, "paysBtn", kColumnR, 62, kColumnW, 60, "btn_side");
  g.controls.paysBtn->hit = kSideTouch;
  b.text(*g.controls.paysBtn, "textBox", 0, 0, kColumnW, 60, 20, 0xFFFFFF, "PAYS")->ignoresPresses =
      true;
  g.controls.quickBtn = b.box(m, "quickBtn", kColumnR, 206, kColumnW, 60, "btn_switch_side");
  g.controls.quickBtn->setTotalFrames(2);
  g.controls.quickBtn->hit = kSideTouch;
  b.text(*g.controls.quickBtn, "textBox", 0, 0, kColumnW, 60, 20, 0xFFFFFF, "QUICK")
      ->ignoresPresses = true;
  buildLineTabs(g, b, m);
  // Bottom row.
  const double by = 432;
  g.controls.creditBtn = b.button(m, "creditBtn", 16, by, 130, 92, "btn_value");
  b.caption(*g.controls.creditBtn, 0, 8, 130, "CREDIT");
  b.text(*g.controls.creditBtn, "textBox", 0, 30, 130, 52, 30, 0xFFFFFF, "1\xC2\xA2")
      ->ignoresPresses = true;
  g.controls.linesBtn = b.button(m, "linesBtn", 156, by, 130, 92, "btn_value");
  b.caption(*g.controls.linesBtn, 0, 8, 130, "LINES");
  g.meters.linesBox = b.text(m, "linesBox", 156, by + 30, 130, 52, 30, 0xFFFFFF, "0");
  g.controls.betBtn = b.button(m, "betBtn", 296, by, 130, 92, "btn_value");
  b.caption(*g.controls.betBtn, 0, 8, 130, "BET");
  g.meters.betBox = b.text(m, "betBox", 296, by + 30, 130, 52, 30, 0xFFFFFF, "0");
  b.box(m, "totalBetPanel", 436, by, 140, 92, "panel_tall")->ignoresPresses = true;
  b.caption(m, 436, by + 8, 140, "TOTAL BET");
  g.meters.totalBetBox = b.text(m, "totalBetBox", 436, by + 30, 140, 52, 30, kGold, "0");
  b.box(m, "paidPanel", 586, by, 140, 92, "panel_tall")->ignoresPresses = true;
  b.caption(m, 586, by + 8, 140, "PAID");
  g.meters.paidBox = b.text(m, "paidBox", 586, by + 30, 140, 52, 30, kGold, "0");
  g.controls.spinBtn = b.button(m, "spinBtn", 776, by - 4, 168, 100, "btn_spin");
  g.controls.spinBox = b.text(m, "spinBox", 776, by - 4, 168, 100, 34, 0xFFFFFF, "SPIN");
  g.controls.autoLeftBox = b.text(m, "autoLeftBox", 776, by + 62, 168, 24, 15, kGold, "");
  g.controls.autoLeftBox->ignoresPresses = true;
  // A free-spin series' panel over CREDIT, LINES and BET (which do nothing while it plays); it
  // takes the taps there.
  auto& f = g.freeSpinLook;
  f.panel = b.box(m, "freeSpinPanel", 16, by, 410, 92, "free_panel");
  f.panel->visible = false;
  f.counter = b.text(*f.panel, "counter", 10, 8, 390, 42, 26, kGold, "");
  f.counter->ignoresPresses = true;
  f.seriesWin = b.text(*f.panel, "seriesWin", 24, 52, 362, 28, 17, 0xFFFFFF, "");
  f.seriesWin->ignoresPresses = true;
  buildAutoplay(g, b, m);
}

/// The big-win celebration, over the whole machine: the veil dims the machine (beside the canvas
/// too) and lets taps through, the coins fly in their layer under the banner, and the banner takes
/// the taps that end the count and then the celebration (its texts take none).
void buildBigWin(machine::MachineView& g, Builder& b, platform::Element& parent) {
  auto& w = g.bigWin;
  w.root = b.box(parent, "bigWin", 0, 0, 960, 540);
  w.root->visible = false;
  w.root->ignoresPresses = true;
  w.veil = b.box(*w.root, "veil", 0, 0, 960, 540, "big_win_veil");
  w.veil->ignoresPresses = true;
  w.veil->bleed = platform::Bleed::Fill;
  w.veil->bleedColor = 0x02040E;
  w.veil->bleedAlpha = 0.62;
  w.coins = b.box(*w.root, "coins", 0, 0, 960, 540);
  w.coins->ignoresPresses = true;
  w.coins->childrenIgnorePresses = true;
  w.banner = b.box(*w.root, "banner", 200, 106, 560, 230, "big_win_banner");
  w.banner->setTotalFrames(3);
  w.title = b.text(*w.banner, "title", 40, 36, 480, 70, 54, 0xFFF3B0, "BIG WIN");
  w.title->ignoresPresses = true;
  w.amount = b.text(*w.banner, "amount", 60, 124, 440, 64, 46, kGold, "0");
  w.amount->ignoresPresses = true;
}

/// AUTO, last on the machine so that its panel lies over everything else there: the veil over
/// the whole canvas that closes the panel, and the panel over the reels with its choices.
void buildAutoplay(machine::MachineView& g, Builder& b, platform::Element& machine) {
  constexpr double ax = kColumnR, ay = 134;
  auto btn = b.box(machine, "autoBtn", ax, ay, kColumnW, 60, "btn_switch_side");
  btn->setTotalFrames(2);
  btn->hit = kSideTouch;
  g.controls.autoBtn = btn;
  b.text(*btn, "textBox", 0, 0, kColumnW, 60, 20, 0xFFFFFF, "AUTO")->ignoresPresses = true;
  auto& a = g.autoplay;
  a.veil = b.box(*btn, "veil", -ax, -ay, 960, 540);
  a.veil->visible = false;
  // The panel, in canvas units from its corner at (170, 54): four rows 76 apart, each a plate 68
  // high whose choices take presses over its whole height, and START below them.
  constexpr double px = 170, py = 54, rowY[4] = {58, 134, 210, 286}, col0 = 236, colStep = 92;
  a.panel = b.box(*btn, "panel", px - ax, py - ay, 620, 452, "auto_panel");
  a.panel->visible = false;
  auto& p = *a.panel;
  b.text(p, "title", 170, 8, 280, 40, 24, kGold, "AUTOPLAY");
  auto row = [&](double y, const std::string& name, const std::string& caption) {
    b.text(p, name, 24, y, 208, 68, 16, kCaption, caption, TextAlign::Left)->ignoresPresses = true;
  };
  auto choice = [&](const std::string& name, double x, double y, const std::string& label) {
    // The face is the art's top 50 units (a shadow below it): centred on the plate.
    auto c = b.box(p, name, x, y + 9, 84, 56, "btn_choice");
    c->setTotalFrames(2);
    c->hit = platform::Box{-2, -9, 88, 68};
    b.text(*c, "textBox", 0, 0, 84, 50, 20, 0xFFFFFF, label)->ignoresPresses = true;
    return c;
  };
  row(rowY[0], "spinsCaption", "SPINS");
  const char* spins[4] = {"10", "25", "50", "100"};
  for (std::size_t i = 0; i < 4; ++i)
    a.spins[i] = choice(std::string("spins") + spins[i], col0 + colStep * static_cast<double>(i),
                        rowY[0], spins[i]);
  row(rowY[1], "featureCaption", "STOP ON A FEATURE");
  a.feature = choice("feature", col0, rowY[1], "ON");
  // Two lines of 14 px (33 units) in the middle of the plate.
  a.featureNote = b.text(p, "featureNote", col0 + colStep, rowY[1] + 17, 260, 40, 14, kCaption, "",
                         TextAlign::Left);
  a.featureNote->textStyle.multiline = true;
  a.featureNote->ignoresPresses = true;
  row(rowY[2], "winCaption", "STOP ON A WIN OF");
  const char* wins[4] = {"winOff", "win10", "win25", "win50"};
  const char* winLabels[4] = {"OFF", "10x", "25x", "50x"};
  for (std::size_t i = 0; i < 4; ++i)
    a.win[i] = choice(wins[i], col0 + colStep * static_cast<double>(i), rowY[2], winLabels[i]);
  row(rowY[3], "cashCaption", "STOP IF CASH BELOW");
  a.cashDown = b.box(p, "cashDown", col0, rowY[3] + 6, 56, 56, "btn_page_prev");
  a.cashDown->setTotalFrames(3);
  a.cashDown->hit = platform::Box{-5, -6, 66, 68};
  a.cashBox = b.text(p, "cashBox", col0 + 62, rowY[3] + 6, 174, 56, 20, kGold, "OFF");
  a.cashBox->ignoresPresses = true;
  a.cashUp = b.box(p, "cashUp", col0 + 242, rowY[3] + 6, 56, 56, "btn_page_next");
  a.cashUp->setTotalFrames(3);
  a.cashUp->hit = platform::Box{-5, -6, 66, 68};
  a.startBtn = b.box(p, "startBtn", 210, 370, 200, 64, "btn_yes");
  a.startBtn->setTotalFrames(3);
  a.startBtn->hit = platform::Box{0, -2, 200, 68};
  b.text(*a.startBtn, "textBox", 0, 0, 200, 58, 24, 0xFFFFFF, "START")->ignoresPresses = true;
  a.closeBtn = b.box(p, "closeBtn", 562, 6, 52, 52, "btn_close");
  a.closeBtn->setTotalFrames(3);
  // Up over the panel's rim rather than down over the first row's choices.
  a.closeBtn->hit = platform::Box{-7, -14, 66, 66};
}

/// The numbered tabs of the lines beside the reel window: at each end, the lines in the order of
/// the row where they end (top row first), then by number, one tab every 312 / 15 units.
void buildLineTabs(machine::MachineView& g, Builder& b, platform::Element& machine) {
  for (int side = 0; side < 2; ++side) {
    std::array<int, 15> order{};
    for (int i = 0; i < 15; ++i) order[static_cast<std::size_t>(i)] = i;
    const std::size_t end = side == 0 ? 0 : 4;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      return rules::kPaylines[static_cast<std::size_t>(x)][end] <
             rules::kPaylines[static_cast<std::size_t>(y)][end];
    });
    const double x = side == 0 ? kTabL : kTabR;
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
      const int line = order[slot];
      const std::string n = (line < 9 ? "0" : "") + std::to_string(line + 1);
      auto tab =
          b.box(machine, (side == 0 ? "tabL" : "tabR") + n, x,
                kReelY + kTabPitch * static_cast<double>(slot) + 1, kTabW, kTabH, "line_tab" + n);
      tab->setTotalFrames(3);
      tab->ignoresPresses = true;
      auto label =
          b.text(*tab, "textBox", 0, 0, kTabW, kTabH, 14, kTabDim, std::to_string(line + 1));
      label->ignoresPresses = true;
      g.lineTabs[static_cast<std::size_t>(side)][static_cast<std::size_t>(line)] = tab;
    }
  }
}

void buildResultNotice(machine::MachineView& g, Builder& b, platform::Element& parent) {
  // Each notice's origin is its centre, so that its scale grows it about the middle.
  g.notices.result = b.box(parent, "bonusNotifier", 480, 280, 0, 0);
  auto bn = b.box(*g.notices.result, "notifier", -280, -150, 560, 300, "notice_panel");
  bn->setTotalFrames(2);
  bn->gotoAndStop(1);
  b.text(*bn, "textBox01", 23, 93, 520, 84, 48, 0x301000);
  b.text(*bn, "textBox02", 20, 90, 520, 84, 48, 0xFFE066);
  auto btn = b.box(*bn, "btn", 180, 210, 200, 64, "notice_btn");
  btn->setTotalFrames(2);
  ui::touchArea(*btn, 200, 70);
  b.text(*btn, "textBox", 0, 0, 200, 64, 26, 0xFFFFFF, "START")->ignoresPresses = true;
}

/// The notices that stand above a celebration: the feature banner, and the achievement notice
/// clear of the big-win banner.
void buildNotices(machine::MachineView& g, Builder& b, platform::Element& parent) {
  g.notices.feature = b.box(parent, "featureNotifier", 480, 220, 0, 0);
  auto fn = b.box(*g.notices.feature, "notifier", -250, -70, 500, 140, "feature_banner");
  b.text(*fn, "textBox01", 3, 33, 500, 80, 56, 0x5A1A00);
  b.text(*fn, "textBox02", 0, 30, 500, 80, 56, 0xFFF3B0);

  // Over the bet controls, which take no presses while it plays: the reels, their win lines, the
  // message bar and the paid box stay in view.
  g.notices.achievement = b.box(parent, "achievementNotifier", 221, 478, 0, 0);
  auto an = b.box(*g.notices.achievement, "banner", -200, -50, 400, 100, "achievement_banner");
  b.text(*an, "title", 90, 15, 300, 36, 19, kGold, "ACHIEVEMENT UNLOCKED!")->ignoresPresses = true;
  b.text(*an, "subtitle", 90, 50, 300, 30, 15, 0xFFFFFF, "See your trophies in the menu")
      ->ignoresPresses = true;
}

/// Windows and bonus screens: hidden frames that their own screens fill.
void buildWindows(machine::MachineView& g, Builder& b, platform::Element& parent) {
  // How soon each may show (aheadLater): the menu's windows only when asked for (2); a bonus
  // game's screen with play, after what a spin shows (1).
  struct Window {
    ElementPtr* field;
    const char* name;
    int aheadLater;
  };
  const Window windows[] = {
      {&g.screens.menu, "menu", 2},
      {&g.screens.paytable, "paytable", 2},
      {&g.screens.help, "help", 2},
      {&g.screens.options, "options", 2},
      {&g.screens.achievements, "achievements", 2},
      {&g.screens.statistics, "statistics", 2},
      {&g.screens.shop, "shop", 2},
      {&g.screens.moreApps, "moreApps", 2},
      {&g.screens.history, "history", 2},
      {&g.screens.rewards, "rewards", 2},
      {&g.screens.chooseTillCollect, "chooseTillCollect", 1},
      {&g.screens.gameBoard, "gameBoard", 1},
      {&g.screens.letItRide, "letItRide", 1},
      {&g.screens.spinWheel, "spinWheel", 1},
  };
  for (const Window& w : windows) {
    *w.field = b.box(parent, w.name, 0, 0, 960, 540);
    (*w.field)->visible = false;
    (*w.field)->aheadLater = w.aheadLater;
  }
}

}  // namespace

machine::MachineView buildScreens(platform::Stage& stage) {
  machine::MachineView g;
  Builder b{stage};
  g.root = stage.make("game", 0, 0, 960, 540);
  stage.addOnTop(g.root);
  buildMachine(g, b, *g.root);
  buildWindows(g, b, *g.root);
  // A celebration lies over the windows' frames (a window opening ends it) and over the result
  // notice, which waits for it; the feature and achievement notices keep showing above it.
  buildResultNotice(g, b, *g.root);
  buildBigWin(g, b, *g.root);
  buildNotices(g, b, *g.root);
  // The opening splash covers the machine until the start-up routine has run, then fades into
  // it (screens/opening.hpp moves it); nothing on it takes presses.
  auto splash = b.box(*g.root, "opening", 0, 0, 960, 540, "machine_bg");
  splash->bleed = platform::Bleed::Mirror;
  splash->bleedArt = "machine_backdrop";
  splash->ignoresPresses = true;
  splash->childrenIgnorePresses = true;
  splash->aheadLater = 2;  // shown from the start, hidden for good once played
  // The rays turn about the logo's middle: their pivot stands there.
  auto pivot = b.box(*splash, "rays", 480, 240, 0, 0);
  b.box(*pivot, "light", -380, -380, 760, 760, "opening_rays");
  auto logo = b.box(*splash, "logo", 180, 150, 600, 180, "logo");
  logo->clipsChildren = true;
  b.box(*logo, "shine", -140, 0, 120, 180, "opening_shine");
  b.text(*splash, "tagline", 180, 350, 600, 40, 22, kGold, "GOOD LUCK!");
  return g;
}

}  // namespace zestrel::screens
