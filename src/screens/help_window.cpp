#include "screens/help_window.hpp"

#include "rules/strips.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

const std::array<HelpPage, 9> HelpWindow::kPages = {{
    {"BETS AND CREDITS",
     "BET adds one credit a line (up to 25; the shop raises it). LINES adds a payline, up to 15. "
     "The credit button sets what one credit is worth, from 1\xC2\xA2 to $20. A spin costs the "
     "bet times the lines, in credits. Press SPIN and good luck! When the cash runs out, it is "
     "filled up to $50 again.",
     0},
    {"PAYLINES, BOTH WAYS",
     "Every line in play pays from left to right and, as \"Reverse\", from right to left: three, "
     "four or five of a symbol in a row from the first reel of its reading. Each reading pays "
     "its best win, the bet times the pays table's number. The 9 and the wild pay for two as "
     "well. PAYS shows every pay and line.",
     9},
    {"WILDS",
     "The WILD stands in for any of the nine ordinary symbols. A win that wilds helped to make "
     "is multiplied by 2 for each wild in it: two wilds pay x4, three x6. Wilds in a row on their "
     "own pay as wilds.",
     10},
    {"WILD REEL AND RESPIN",
     "Now and then a whole reel turns WILD for the spin: a banner tells you. Once the shop has "
     "sold respins, a spin that won nothing may give a free RESPIN at the same bet.",
     10},
    {"FREE SPINS",
     "Three or more FREE SPIN symbols anywhere on a line in play win free spins: 5, 8 or 11, "
     "more with the shop. Press START and they play by themselves; the free spins left show on "
     "the left. Free spins won during free spins are added on. No bonus symbols show meanwhile.",
     11},
    {"BONUS GAMES",
     "Three or more BONUS symbols on a line start a bonus game, bigger with more symbols; a spin "
     "may also start one at random. CHOOSE TILL COLLECT: open crates until COLLECT. WHEEL SPIN: "
     "spin until X. GAME BOARD: roll the die round the board. LET IT RIDE: roll to climb, "
     "COLLECT in time. Roll with a tap or a shake.",
     12},
    {"THE SHOP",
     "Spend cash on 28 features, one after another: bigger bets and credit values, extra wilds, "
     "free-spin and bonus symbols, and better chances of a wild reel, a random bonus and a "
     "respin. The next item is lit; the rest wait behind it. Purchases are kept for good, even "
     "after a reset.",
     0},
    {"DAILY REWARD AND TROPHIES",
     "Play on consecutive days for $5, $10, $25 and $50; day five unlocks the 25\xC2\xA2 credit "
     "(later $100). Miss a day and the run starts again. 60 trophies wait: a run of five, four "
     "and three of every symbol, and goals for winnings, streaks, big wins, bonuses and free "
     "spins. STATISTICS keeps your records.",
     0},
    {"SWIPES AND KEYS",
     "Swipe up: the highest bet and lines. Swipe down: spin, and stop turning reels. Swipe left "
     "or right: the credit value. On a desktop: Space spins and stops, Up sets the highest bet, "
     "Left and Right the credit value, B, L and C press BET, LINES and the credit button, Esc "
     "closes a window, Enter presses a notice's button, S shakes the die, F11 full screen.",
     0},
}};

HelpWindow::HelpWindow(platform::ElementPtr container, WindowHost& host)
    : Window(std::move(container)), host_(host) {
  auto& c = *container_;
  ui::frame(c, "HELP", true);
  contents_ = ui::box(c, "contents", ui::kPageX, ui::kPageY, ui::kPageW, ui::kPageH, "help_page");
  contents_->setTotalFrames(static_cast<int>(kPages.size()));
  contents_->ignoresPresses = true;
  ui::text(*contents_, "heading", 60, 8, 760, 40, 26, ui::kGold);
  auto pic = ui::box(*contents_, "picture", 70, 120, 160, 130, "symbol");
  pic->setTotalFrames(rules::kSymbolCodes);
  pic->ignoresPresses = true;
  ui::paragraph(*contents_, "textBox", 60, 64, 760, 320, 20, ui::kCream);
  ui::text(*contents_, "pageNumber", 0, 360, ui::kPageW, 30, 16, ui::kDim);
}

void HelpWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
  for (auto* b : {nextBtn(), prevBtn()})
    b->addPressListener("toggleHelp", [this](const PressEvent& e) { host_.turnPage(*this, e); });
}

void HelpWindow::close() {
  auto& c = *container_;
  c.visible = false;
  c.child("closeBtn")->removePressListener("closeWindow");
  for (auto* b : {nextBtn(), prevBtn()}) b->removePressListener("toggleHelp");
}

void HelpWindow::showPage(int page) {
  if (page < 1 || page > static_cast<int>(kPages.size())) return;
  const HelpPage& h = kPages[static_cast<std::size_t>(page - 1)];
  contents_->gotoAndStop(page);
  contents_->child("heading")->setText(h.title);
  auto* text = contents_->child("textBox");
  auto* pic = contents_->child("picture");
  pic->visible = h.picture > 0;
  if (h.picture > 0) pic->gotoAndStop(h.picture);
  // The text moves aside for a picture.
  text->x = h.picture > 0 ? 260 : 60;
  text->width = h.picture > 0 ? 560 : 760;
  text->setText(h.text);
  contents_->child("pageNumber")
      ->setText(std::to_string(page) + " / " + std::to_string(kPages.size()));
}

}  // namespace zestrel::screens
