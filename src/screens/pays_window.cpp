#include "screens/pays_window.hpp"

#include "fx/global_functions.hpp"
#include "rules/pay_table.hpp"
#include "rules/shop.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

constexpr const char* kPageTitles[PaysWindow::kPages] = {
    "PAYS", "PAYLINES", "FREE SPINS", "BONUS GAMES", "LINES 11 TO 15"};

/// The shop item that opens each of lines 11 to 15.
constexpr int kLineItems[5] = {0, 4, 9, 14, 21};

std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

platform::ElementPtr symbolPicture(platform::Element& parent, const std::string& name, int code,
                                   double x, double y, double w, double h) {
  auto s = ui::box(parent, name, x, y, w, h, "symbol");
  s->setTotalFrames(rules::kSymbolCodes);
  s->gotoAndStop(code);
  s->ignoresPresses = true;
  return s;
}

platform::ElementPtr linePicture(platform::Element& parent, int line, double x, double y,
                                 double scale) {
  const std::string name = "line" + two(line);
  auto l = ui::box(parent, name, x, y, 680, 312, name);
  l->scaleX = l->scaleY = scale;
  l->ignoresPresses = true;
  return l;
}

void buildPays(platform::Element& page) {
  ui::text(page, "heading", 0, 0, ui::kPageW, 30, 18, ui::kCream,
           "A line pays its bet times these, left to right and right to left");
  for (int b = 1; b <= 10; ++b) {
    const int code = 11 - b;
    const double x = 176 * ((b - 1) % 5), y = 38 + 178 * ((b - 1) / 5);
    symbolPicture(page, "symbol" + two(b), code, x + 28, y, 120, 98);
    ui::paragraph(page, "textBox" + two(b), x + 8, y + 100, 160, 78, 16, ui::kGold, "",
                  platform::TextAlign::Center);
  }
}

void buildLines(platform::Element& page) {
  ui::text(page, "heading", 0, 0, ui::kPageW, 30, 18, ui::kCream,
           "Fifteen paylines, each read both ways");
  for (int i = 0; i < 15; ++i) {
    const double x = 8 + 176 * (i % 5), y = 38 + 118 * (i / 5);
    auto cell = ui::box(page, "shape" + two(i + 1), x, y, 160, 108, "reel_window");
    cell->ignoresPresses = true;
    linePicture(*cell, i + 1, 10, 12, 140.0 / 680.0);
    ui::text(*cell, "number", 0, 84, 160, 22, 16, ui::kCream, "LINE " + std::to_string(i + 1));
  }
}

void buildFreeSpins(platform::Element& page) {
  ui::paragraph(page, "heading", 40, 0, 800, 60, 18, ui::kCream,
                "Three or more FREE SPIN symbols anywhere on a line in play, counted left to "
                "right, win free spins. They play by themselves at the same bet.",
                platform::TextAlign::Center);
  for (int n = 3; n <= 5; ++n) {
    const double y = 76 + 100 * (n - 3);
    for (int i = 0; i < n; ++i)
      symbolPicture(page, "fs" + std::to_string(n) + std::to_string(i), rules::kFreeSpin,
                    120 + 84 * i, y, 80, 65);
  }
  // One box of three lines, the counts for three, four and five symbols.
  auto t = ui::paragraph(page, "textBox01", 580, 76, 280, 300, 26, ui::kGold, "",
                         platform::TextAlign::Left);
  t->textStyle.bold = true;
  ui::paragraph(page, "note", 40, 370, 800, 26, 16, ui::kCream,
                "No bonus symbols show during free spins; an award during free spins adds to them.",
                platform::TextAlign::Center);
}

void buildBonus(platform::Element& page) {
  for (int i = 0; i < 3; ++i) symbolPicture(page, "bonus" + std::to_string(i), rules::kBonus, 260 + 124 * i, 0, 110, 89);
  ui::paragraph(
      page, "textBox", 30, 100, 820, 290, 17, ui::kCream,
      "Three, four or five BONUS symbols anywhere on a line start one of four bonus games; "
      "more symbols make its prizes bigger. Now and then a spin starts a bonus by itself.\n"
      "CHOOSE TILL COLLECT: open crates for prizes until one says COLLECT.\n"
      "WHEEL SPIN: tap or swipe the wheel; every prize adds up until the light stops on X.\n"
      "GAME BOARD: roll the die to move round the board, collecting prizes and multipliers.\n"
      "LET IT RIDE: roll the die to climb the rungs, and COLLECT before a bad roll drops you.\n"
      "Roll the die with a tap, or shake the phone.",
      platform::TextAlign::Left);
}

void buildLocks(platform::Element& page) {
  ui::paragraph(page, "heading", 40, 0, 800, 50, 18, ui::kCream,
                "Lines 11 to 15 are open on every machine: play up to fifteen lines.",
                platform::TextAlign::Center);
  for (int i = 0; i < 5; ++i) {
    const double x = 8 + 176 * i, y = 90;
    auto cell = ui::box(page, "shape" + two(i + 11), x, y, 160, 108, "reel_window");
    cell->ignoresPresses = true;
    linePicture(*cell, i + 11, 10, 12, 140.0 / 680.0);
    ui::text(*cell, "number", 0, 84, 160, 22, 16, ui::kCream, "LINE " + std::to_string(i + 11));
    auto lock = ui::box(page, "lock" + two(i + 1), x + 56, y + 130, 48, 56, "lock");
    lock->ignoresPresses = true;
  }
}

}  // namespace

PaysWindow::PaysWindow(platform::ElementPtr container, WindowHost& host, const state::Shop& shop)
    : Window(std::move(container)), host_(host), shop_(shop) {
  auto& c = *container_;
  auto frame = ui::frame(c, "PAYS", true);
  contents_ = ui::box(c, "contents", ui::kPageX, ui::kPageY, ui::kPageW, ui::kPageH);
  contents_->setTotalFrames(kPages);
  contents_->ignoresPresses = true;
  void (*const builders[kPages])(platform::Element&) = {buildPays, buildLines, buildFreeSpins,
                                                        buildBonus, buildLocks};
  for (int p = 0; p < kPages; ++p) {
    auto page = ui::box(*contents_, "page" + std::to_string(p + 1), 0, 0, ui::kPageW, ui::kPageH);
    page->childrenIgnorePresses = true;
    builders[p](*page);
    pages_.push_back(page);
  }
}

std::string PaysWindow::payText(int code) {
  std::string text;
  for (int j = 0; j < 4; ++j) {
    const int pay = rules::payTableEntry(code, j);
    if (pay <= 0) continue;
    if (!text.empty()) text += "\n";
    text += "x" + std::to_string(5 - j) + " - x" +
            fx::GlobalFunctions::format(static_cast<double>(pay), false, false);
  }
  return text;
}

std::string PaysWindow::freeSpinsText(const rules::ShopLevels& levels) {
  std::string text;
  for (int n = 3; n <= 5; ++n) {
    if (!text.empty()) text += "\n";
    text += std::to_string(rules::freeSpinsAwarded(n, levels)) + " FREE SPINS";
    if (n < 5) text += " ";
  }
  return text;
}

void PaysWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
  for (auto* b : {nextBtn(), prevBtn()})
    b->addPressListener("togglePays", [this](const PressEvent& e) { host_.turnPage(*this, e); });
}

void PaysWindow::close() {
  auto& c = *container_;
  c.visible = false;
  c.child("closeBtn")->removePressListener("closeWindow");
  for (auto* b : {nextBtn(), prevBtn()}) b->removePressListener("togglePays");
}

void PaysWindow::showPage(int page) {
  contents_->gotoAndStop(page);
  container_->child("title")->setText(kPageTitles[page - 1]);
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i]->visible = static_cast<int>(i) == page - 1;
  checkPays(page);
}

void PaysWindow::checkPays(int page) {
  if (page < 1 || page > kPages) return;
  auto& p = *pages_[static_cast<std::size_t>(page - 1)];
  if (page == 1) {
    for (int b = 1; b <= 10; ++b) p.child("textBox" + two(b))->setText(payText(11 - b));
  } else if (page == 3) {
    p.child("textBox01")->setText(freeSpinsText(shop_.levels));
  } else if (page == 5) {
    for (int i = 0; i < 5; ++i)
      p.child("lock" + two(i + 1))->visible =
          shop_.items[static_cast<std::size_t>(kLineItems[i])] != rules::kOwned;
  }
}

}  // namespace zestrel::screens
