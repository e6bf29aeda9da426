/*
 * Builds the help panel once and then swaps its text as the player pages through it. The
 * constructor lays out the frame, the page art and two empty text elements; showing a page sets
 * the art's frame and copies one entry of a constant table into those elements. Opening and
 * closing only change the container's visibility and tell the host, so the current page is not
 * stored in the code here.
 */
#include "screens/help_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

// Entry n - 1 belongs to frame n of the page art, so reordering the texts means reordering the
// art. The figures are typed by hand and must follow the rules tables: 25 credits a line is
// kMaxBetBase 20 + kMaxBetBonus 5, 60 trophies are 36 + 24, and $50 is kDefaultCash. The cent sign
// is written as its two UTF-8 bytes; a hex escape takes in every hex digit after it, so \xA2 must
// not be followed directly by a digit or a letter from a to f.
const std::array<HelpPage, 7> HelpWindow::kPages = {{
    {"HOW TO PLAY",
     "Choose what a credit is worth with the credit button, 1\xC2\xA2 to $20. LINES adds a "
     "payline, up to 15; BET adds a credit on every line, up to 25 (the shop raises it). A spin "
     "costs bet x lines credits: tap SPIN. Every line pays left to right and, as Reverse, right "
     "to left: three, four or five of a symbol in a row from the first reel pay the line bet "
     "times the pays table; the 9 and the wild pay for two as well. An empty purse is filled "
     "up to $50."},
    {"SWIPES AND KEYS",
     "Swipe up for the highest bet on every line. Swipe down to spin, and down again to stop "
     "the reels. Swipe left or right to change the credit value. On a desktop: Space spins and "
     "stops, Up sets the highest bet, Left and Right change the credit value, B, L and C press "
     "BET, LINES and the credit button, Esc closes a window, Enter presses a notice's button, "
     "S shakes the die and F11 switches full screen."},
    {"WILDS AND FREE SPINS",
     "The wild stands in for every symbol but the free-spin and bonus symbols and multiplies "
     "the win by 2 for each wild it uses: two wilds x4. Now and then a whole reel turns wild. "
     "Three or more free-spin symbols anywhere on a line win 5, 8 or 11 free spins, more with "
     "the shop: tap START and they play by themselves, counted on their own panel with what the "
     "series has won so far. Once the shop sells respins, a spin that wins nothing may earn a "
     "free respin."},
    {"BONUS GAMES",
     "Three or more bonus symbols on a line start a bonus game, more symbols for bigger prizes; "
     "a spin may also start one at random. PICK A CRATE: open crates until a COLLECT. "
     "WHEEL SPIN: tap or swipe the wheel; prizes add up until it stops on X. GAME BOARD: roll "
     "the die round the board for prizes and multipliers. LET IT RIDE: roll to climb the rungs "
     "and COLLECT before a bad roll. Roll with a tap or a shake."},
    {"TROPHIES, SHOP AND REWARDS",
     "Earn 60 trophies: five, four and three of every symbol, and goals for winnings, streaks, "
     "big wins, bonuses and free spins. The shop sells 28 features one after another: bigger "
     "bets and credit values, extra symbols and better chances; they stay even after a reset. "
     "Play on consecutive days for $5, $10, $25 and $50, then the 25\xC2\xA2 credit (later "
     "$100); miss a day and the run starts again."},
    {"AUTOPLAY AND QUICK SPIN",
     "AUTO (or A) plays 10, 25, 50 or 100 spins for you, the spins left shown on the spin "
     "button. It can stop on any bonus game or free spins, on a win of 10, 25 or 50 times the "
     "total bet, or when the cash falls below an amount; it always stops before a bonus game, "
     "when the cash is short, and at any tap, swipe or window. QUICK (or Q) stops the reels "
     "together and shortens the win display: the same spins and wins, sooner."},
    {"BIG WINS, OPTIONS AND ODDS",
     "A win of 15 times the total bet is a BIG WIN, 30 times SUPER and 60 times MEGA: the "
     "amount counts up, coins fly; tap the banner to skip. Bonus games and free-spin series "
     "count by the same measure. OPTIONS sets the volumes, reduced motion (no shakes or "
     "bursts), quick spin and vibration. HISTORY in the menu shows your last ten games. The "
     "last page of PAYS shows the exact odds of your machine: return, hit frequency, chances "
     "of free spins and bonus games, volatility; the shop shows what the next item does to the "
     "return."},
}};

HelpWindow::HelpWindow(platform::ElementPtr container, WindowHost& host)
    : Window(std::move(container)), host_(host) {
  // The parameter has been moved into the base class, so the layout goes through container_.
  auto& c = *container_;
  ui::frame(c, "HELP");
  // The frame count comes from the table's size, and pageCount() reads the count back from this
  // element.
  contents_ = ui::contents(c, "help_page", static_cast<int>(kPages.size()));
  ui::text(*contents_, "heading", 424, 18, 432, 34, 22, ui::kGold, "", platform::TextAlign::Left);
  ui::paragraph(*contents_, "body", 424, 62, 432, 262, 17, ui::kWhite);
  ui::controls(c, true);
}

// Passes the host the same name as close() does; the two calls form a pair.
void HelpWindow::open() {
  auto& c = *container_;
  c.visible = true;
  host_.wire(*this, "toggleHelp");
}

void HelpWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this, "toggleHelp");
}

void HelpWindow::showPage(int page) {
  // Pages count from 1. Page 0 or 8 returns here, before the table is indexed, and leaves the
  // shown page as it was.
  if (page < 1 || page > static_cast<int>(kPages.size())) return;
  const HelpPage& h = kPages[static_cast<std::size_t>(page - 1)];
  // Page 3 shows frame 3 with the text of kPages[2].
  contents_->gotoAndStop(page);
  contents_->child("heading")->setText(h.heading);
  contents_->child("body")->setText(h.body);
}

}  // namespace zestrel::screens
