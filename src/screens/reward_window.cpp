#include "screens/reward_window.hpp"

#include "fx/global_functions.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {
constexpr double kDayW = 156, kDayH = 210, kDayGap = 16;
}

RewardWindow::RewardWindow(platform::ElementPtr container, const state::Daily& daily,
                           const state::ShopLevels& levels, fx::Sounds& sounds,
                           machine::MachineFlow& flow)
    : container_(std::move(container)), daily_(daily), levels_(levels), sounds_(sounds),
      flow_(flow) {
  auto& c = *container_;
  ui::frame(c, "DAILY REWARD", false)
      .closeBtn->visible = false;  // only COLLECT closes it
  ui::paragraph(c, "intro", 80, 132, 800, 60, 18, ui::kCream,
                "Welcome back! Play on consecutive days for a bigger reward each day.",
                platform::TextAlign::Center);
  const double x0 = (960 - 5 * kDayW - 4 * kDayGap) / 2;
  for (int i = 0; i < 5; ++i) {
    auto day = ui::box(c, "day0" + std::to_string(i + 1), x0 + (kDayW + kDayGap) * i, 196, kDayW,
                       kDayH, "reward_day");
    day->setTotalFrames(2);
    day->ignoresPresses = true;
    ui::text(*day, "textBox", 0, 14, kDayW, 34, 22, ui::kCream);
    ui::paragraph(*day, "textBox2", 6, 140, kDayW - 12, 60, 24, ui::kGold, "",
                  platform::TextAlign::Center)
        ->textStyle.bold = true;
    days_.push_back(day);
  }
  btn_ = ui::labelledButton(c, "btn01", 380, 432, 200, 64, "btn_collect", "", 24);
}

void RewardWindow::labelDays() {
  for (std::size_t i = 0; i < days_.size(); ++i) {
    days_[i]->child("textBox")->setText("DAY " + std::to_string(i + 1));
    days_[i]->child("textBox2")->setText(
        fx::GlobalFunctions::format(rules::kCashRewards[i].decimalText(), true, false));
  }
}

void RewardWindow::showReward() {
  if (!levels_.creditUnlocks[0]) days_[4]->child("textBox2")->setText("UNLOCK 25\xC2\xA2");
  const auto today = daily_.consecutive;
  for (std::size_t i = 0; i < days_.size(); ++i)
    days_[i]->gotoAndStop(static_cast<std::int64_t>(i) + 1 == today ? 2 : 1);
  container_->visible = true;
  btn_->child("textBox")->setText("COLLECT");
  btn_->addPressListener("collectReward",
                         [this](const platform::PressEvent&) { collectReward(); });
}

void RewardWindow::collectReward() {
  flow_.collectReward();
  sounds_.playRegister();
  flow_.pushCashCredits();
  hide();
}

void RewardWindow::hide() {
  btn_->removePressListener("collectReward");
  container_->visible = false;
}

}  // namespace zestrel::screens
