/*
 * Shows the player's statistics on one set of nine caption and value boxes that all three pages
 * share. The constructor makes the boxes empty; opening the window only shows and wires it, and
 * the host's showPage call that follows fills them. The numbers are read through a reference each
 * time a page is shown, so a page has the values of that moment and does not follow later changes
 * by itself.
 */
#include "screens/statistics_window.hpp"

#include <array>

#include "fx/global_functions.hpp"
#include "rules/statistics.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

/// The captions of each page's rows (part of the page's look, written once per page).
constexpr std::array<std::array<const char*, 9>, 3> kCaptions = {{
    {"WINS", "LOSSES", "WIN RATIO", "TOTAL WON", "TOTAL STAKED", "LONGEST WINNING STREAK",
     "LONGEST LOSING STREAK", "BONUS GAMES PLAYED", "FREE SPINS WON"},
    {"BEST WIN AT 1\xC2\xA2", "BEST WIN AT 2\xC2\xA2", "BEST WIN AT 5\xC2\xA2",
     "BEST WIN AT 10\xC2\xA2", "BEST WIN AT 25\xC2\xA2", "BEST WIN AT 50\xC2\xA2", "BEST WIN AT $1",
     "BEST WIN AT $2", "BEST WIN AT $3"},
    {"BEST WIN AT $5", "BEST WIN AT $10", "BEST WIN AT $20", "BEST FREE-SPIN RUN (CREDITS)",
     "BEST BONUS GAME (CREDITS)", "BEST SPIN (CREDITS)", "", "", ""},
}};

std::string count(std::int64_t n) {
  return fx::GlobalFunctions::format(static_cast<double>(n), false, false);
}

// Formats the decimal text of the cents, so the amount is not turned into a double here.
std::string dollars(rules::Cents c) {
  return fx::GlobalFunctions::format(c.decimalText(), true, true);
}

// Row 0 is textBox01 and row 8 is textBox09. The fixed zero suits nine rows; a tenth would be
// named textBox010.
std::string rowName(int i) {
  return "textBox0" + std::to_string(i + 1);
}

}  // namespace

StatisticsWindow::StatisticsWindow(platform::ElementPtr container, WindowHost& host,
                                   const state::Statistics& stats)
    : Window(std::move(container)), host_(host), stats_(stats) {
  auto& c = *container_;
  ui::frame(c, "STATISTICS");
  contents_ = ui::contents(c, "stats_page", kPages);
  for (int i = 0; i < kRows; ++i) {
    const double y = 38 * i;
    ui::text(*contents_, "caption0" + std::to_string(i + 1), 34, y, 520, 34, 17, ui::kCream, "",
             platform::TextAlign::Left);
    ui::text(*contents_, rowName(i), 568, y, 292, 34, 20, ui::kGold, "",
             platform::TextAlign::Right);
  }
  ui::controls(c, true);
}

void StatisticsWindow::open() {
  auto& c = *container_;
  c.visible = true;
  host_.wire(*this, "toggleStats");
}

void StatisticsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this, "toggleStats");
}

// Pages count from 1 here, so the page number is also the frame number, with no offset as in the
// shop.
void StatisticsWindow::showPage(int page) {
  loadStats(page);
  contents_->gotoAndStop(page);
}

void StatisticsWindow::loadStats(int page) {
  // Keeps the caption index page - 1 within 0..2; for any other page the boxes keep their texts.
  if (page < 1 || page > kPages) return;
  const auto& s = stats_;
  std::array<std::string, kRows> rows;
  if (page == 1) {
    // The order must match the first row of kCaptions, since value and caption are paired by
    // position alone.
    rows = {count(s.wins),       count(s.losses),        rules::winRatioText(s.wins, s.losses),
            dollars(s.totalWon), dollars(s.totalLost),   count(s.winStreak),
            count(s.lossStreak), count(s.bonusesPlayed), count(s.freeSpinsWon)};
  } else if (page == 2) {
    // The twelve credit values are split over two pages: indexes 0 to 8 here, 9 to 11 at the top
    // of page 3.
    for (std::size_t i = 0; i < 9; ++i) rows[i] = dollars(s.bestWin[i]);
  } else {
    rows = {dollars(s.bestWin[9]),
            dollars(s.bestWin[10]),
            dollars(s.bestWin[11]),
            count(s.bestFreeSpinWin),
            count(s.bestBonusWin),
            count(s.bestOverallWin),
            "",
            "",
            ""};
  }
  // Every box is written on every page, blanks included; otherwise the last three rows of page 3
  // would keep the texts of the page shown before.
  for (int i = 0; i < kRows; ++i) {
    contents_->child(rowName(i))->setText(rows[static_cast<std::size_t>(i)]);
    contents_->child("caption0" + std::to_string(i + 1))
        ->setText(kCaptions[static_cast<std::size_t>(page - 1)][static_cast<std::size_t>(i)]);
  }
}

}  // namespace zestrel::screens
