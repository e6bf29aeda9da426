/*
 * Builds two page bodies once and refills them as the player turns pages: one for the symbol
 * trophies, one whose eight stars serve three pages. showPage picks the visible body and has
 * loadAchievements fill it from the current trophies and statistics. open and close change only
 * the visibility and the wiring to the host, and fill nothing.
 */
#include "screens/achievements_window.hpp"

#include <cstdio>

#include "fx/global_functions.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

// The constructor names the trophies with this and loadAchievements finds them by it, so both must
// pass a code of 1 to 12 and a column of 0 to 2: 3 and 1 give "t03b".
std::string trophyName(int code, int column) {
  char name[8];
  std::snprintf(name, sizeof name, "t%02d%c", code, "abc"[column]);
  return name;
}

}  // namespace

// Trophies, statistics and flow are held by reference and must outlive the window.
AchievementsWindow::AchievementsWindow(platform::ElementPtr container, WindowHost& host,
                                       Parts parts, machine::MachineFlow& flow)
    : Window(std::move(container)), host_(host), s_(parts), flow_(flow) {
  auto& c = *container_;
  ui::frame(c, "ACHIEVEMENTS");
  contents_ = ui::contents(c, "achievements_page", 2);
  // Page 1: the cabinet of twelve symbol groups, six to a row, three trophies on each shelf.
  trophyPage_ = ui::box(*contents_, "symbolPage", 0, 0, ui::kPageW, ui::kPageH);
  trophyPage_->childrenIgnorePresses = true;
  for (int g = 0; g < 12; ++g) {
    const double gx = 148 * (g % 6), gy = 176 * (g / 6);
    for (int col = 0; col < 3; ++col) {
      char art[24];
      std::snprintf(art, sizeof art, "trophy_symbol_%02d%c", g + 1, "abc"[col]);
      auto t =
          ui::box(*trophyPage_, trophyName(g + 1, col), gx + 1 + 48 * col, gy + 82, 44, 54, art);
      // Two frames, because loadAchievements uses the stored trophy state directly as the frame
      // number.
      t->setTotalFrames(2);
    }
  }
  // Pages 2 to 4: eight cards, two columns of four, a star on each with its label and progress.
  starPage_ = ui::box(*contents_, "progressPage", 0, 0, ui::kPageW, ui::kPageH);
  starPage_->childrenIgnorePresses = true;
  // Even j fall in the left column, odd in the right: j = 5 puts its star at x 459, y 187.
  for (int j = 0; j < 8; ++j) {
    auto star = ui::box(*starPage_, "star0" + std::to_string(j + 1), 448 * (j % 2) + 11,
                        88 * (j / 2) + 11, 56, 56, "trophy_star");
    star->setTotalFrames(2);
    ui::text(*star, "textBox", 69, -4, 340, 30, 18, ui::kWhite, "", platform::TextAlign::Left);
    ui::text(*star, "textBox2", 69, 30, 340, 26, 16, ui::kGold, "", platform::TextAlign::Left);
  }
  pageBox_ = ui::text(c, "pageBox", 390, 480, 180, 30, 16, ui::kCream);
  ui::controls(c, true);
}

void AchievementsWindow::open() {
  auto& c = *container_;
  c.visible = true;
  host_.wire(*this, "toggleAchievements");
}

void AchievementsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this, "toggleAchievements");
}

void AchievementsWindow::showPage(int page) {
  contents_->gotoAndStop(page == 1 ? 1 : 2);
  pageBox_->setText(std::to_string(page) + " / " + std::to_string(kPages));
  trophyPage_->visible = page == 1;
  starPage_->visible = page != 1;
  loadAchievements(page);
}

// Testing the threshold first caps the display: a streak of 7 on row 9, whose target is 3, reads
// "3/3". Winnings are counted in cents, so their text comes from the money value and not from the
// raw count.
std::string AchievementsWindow::progressText(int row) const {
  const auto& r = rules::kTrophyRows[static_cast<std::size_t>(row)];
  const std::int64_t value = state::trophyProgress(s_.stats, row);
  std::string shown;
  if (value >= r.threshold) {
    shown = r.target;
  } else if (r.measure == rules::Measure::TotalWon) {
    shown = fx::GlobalFunctions::format(s_.stats.totalWon.decimalText(), true, true);
  } else {
    shown = fx::GlobalFunctions::format(static_cast<double>(value), false, false);
  }
  return shown + "/" + r.target;
}

void AchievementsWindow::loadAchievements(int page) {
  if (page == 1) {
    // Three entries per code: i = 4 is code 2, column 1, so "t02b".
    for (int i = 0; i < rules::kSymbolTrophies; ++i) {
      auto* t = trophyPage_->child(trophyName(i / 3 + 1, i % 3));
      t->gotoAndStop(s_.trophies.symbol[static_cast<std::size_t>(i)]);
    }
    return;
  }
  // Must come before the loop, which reads the progress states.
  flow_.checkProgression();
  for (int j = 0; j < 8; ++j) {
    // Pages 2 to 4 cover rows 0 to 23, the whole table: star j = 2 on page 3 shows row 10.
    const int k = j + 8 * (page - 2);
    auto* star = starPage_->child("star0" + std::to_string(j + 1));
    star->gotoAndStop(s_.trophies.progress[static_cast<std::size_t>(k)]);
    star->child("textBox")->setText(rules::kTrophyRows[static_cast<std::size_t>(k)].label);
    star->child("textBox2")->setText(progressText(k));
  }
}

}  // namespace zestrel::screens
