#include "screens/achievements_window.hpp"

#include <cstdio>

#include "fx/global_functions.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

std::string trophyName(int code, int column) {
  char name[8];
  std::snprintf(name, sizeof name, "t%02d%c", code, "abc"[column]);
  return name;
}

}  // namespace

AchievementsWindow::AchievementsWindow(platform::ElementPtr container, WindowHost& host,
                                       Parts parts, machine::MachineFlow& flow)
    : Window(std::move(container)), host_(host), s_(parts), flow_(flow) {
  auto& c = *container_;
  ui::frame(c, "ACHIEVEMENTS", true);
  contents_ = ui::box(c, "contents", ui::kPageX, ui::kPageY, ui::kPageW, ui::kPageH,
                      "achievements_page");
  contents_->setTotalFrames(2);
  contents_->ignoresPresses = true;
  // Page 1: a card per symbol, six to a row, its three trophies side by side.
  trophyPage_ = ui::box(*contents_, "symbolTrophies", 0, 0, ui::kPageW, ui::kPageH);
  for (int code = 1; code <= 12; ++code) {
    const double cx = 148 * ((code - 1) % 6), cy = 198 * ((code - 1) / 6);
    for (int col = 0; col < 3; ++col) {
      char art[24];
      std::snprintf(art, sizeof art, "trophy_symbol_%02d%c", code, "abc"[col]);
      auto t = ui::box(*trophyPage_, trophyName(code, col), cx + 4 + 44 * col, cy + 80, 44, 54, art);
      t->setTotalFrames(2);
      t->ignoresPresses = true;
    }
  }
  // Pages 2 to 4: eight stars, two columns of four.
  starPage_ = ui::box(*contents_, "progressTrophies", 0, 0, ui::kPageW, ui::kPageH);
  for (int j = 0; j < 8; ++j) {
    const double x = 448 * (j % 2), y = 88 * (j / 2);
    auto star = ui::box(*starPage_, "star0" + std::to_string(j + 1), x, y, 432, 78);
    star->ignoresPresses = true;
    auto pic = ui::box(*star, "picture", 11, 11, 56, 56, "trophy_star");
    pic->setTotalFrames(2);
    pic->ignoresPresses = true;
    star->setTotalFrames(2);
    ui::text(*star, "textBox", 84, 4, 330, 36, 18, ui::kGold, "", platform::TextAlign::Left);
    ui::text(*star, "textBox2", 84, 40, 330, 34, 18, ui::kWhite, "", platform::TextAlign::Left);
  }
}

void AchievementsWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
  for (auto* b : {nextBtn(), prevBtn()})
    b->addPressListener("toggleAchievements",
                        [this](const PressEvent& e) { host_.turnPage(*this, e); });
}

void AchievementsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  c.child("closeBtn")->removePressListener("closeWindow");
  for (auto* b : {nextBtn(), prevBtn()}) b->removePressListener("toggleAchievements");
}

void AchievementsWindow::showPage(int page) {
  contents_->gotoAndStop(page == 1 ? 1 : 2);
  trophyPage_->visible = page == 1;
  starPage_->visible = page != 1;
  loadAchievements(page);
}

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
    for (int i = 0; i < rules::kSymbolTrophies; ++i) {
      auto* t = trophyPage_->child(trophyName(i / 3 + 1, i % 3));
      t->gotoAndStop(s_.trophies.symbol[static_cast<std::size_t>(i)]);
    }
    return;
  }
  flow_.checkProgression();
  for (int j = 0; j < 8; ++j) {
    const int k = j + 8 * (page - 2);
    auto* star = starPage_->child("star0" + std::to_string(j + 1));
    const int state = s_.trophies.progress[static_cast<std::size_t>(k)];
    star->gotoAndStop(state);
    star->child("picture")->gotoAndStop(state);
    star->child("textBox")->setText(rules::kTrophyRows[static_cast<std::size_t>(k)].label);
    star->child("textBox2")->setText(progressText(k));
  }
}

}  // namespace zestrel::screens
