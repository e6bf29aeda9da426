/*
 * Shows five day panels with today's lit, and pays the reward when the button is pressed.
 * labelDays has to run before showReward, because it writes all five reward texts and would
 * replace the unlock text that showReward may put on day five. The press listener lives from
 * showReward until hide.
 */
#include "screens/reward_window.hpp"

#include "fx/global_functions.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

RewardWindow::RewardWindow(platform::ElementPtr container, const state::Daily& daily,
                           const state::ShopLevels& levels, fx::Sounds& sounds,
                           machine::MachineFlow& flow)
    : container_(std::move(container)),
      daily_(daily),
      levels_(levels),
      sounds_(sounds),
      flow_(flow) {
  auto& c = *container_;
  ui::frame(c, "DAILY REWARD");
  for (int i = 0; i < 5; ++i) {
    auto day = ui::box(c, "day0" + std::to_string(i + 1), 46 + 176 * i, 132, 164, 230, "day_panel");
    day->setTotalFrames(2);
    day->ignoresPresses = true;
    ui::text(*day, "textBox", 0, 8, 164, 36, 20, ui::kWhite);
    auto icon = ui::box(*day, "icon", 26, 56, 112, 96, "reward_icon");
    icon->setTotalFrames(5);
    icon->gotoAndStop(i + 1);
    icon->ignoresPresses = true;
    ui::text(*day, "textBox2", 10, 164, 144, 50, 18, ui::kGold);  // "UNLOCK 25¢" with room
    days_.push_back(day);
  }
  ui::text(c, "tip", 180, 380, 600, 28, 16, ui::kCream, "PLAY EVERY DAY FOR A BIGGER REWARD");
  btn_ = ui::button(c, "btn01", 370, 420, 220, 72, "btn_collect");
  ui::text(*btn_, "textBox", 0, 0, 220, 66, 28, ui::kWhite);
}

void RewardWindow::labelDays() {
  for (std::size_t i = 0; i < days_.size(); ++i) {
    days_[i]->child("textBox")->setText("DAY " + std::to_string(i + 1));
    // The rewards are indexed by panel, so the table needs an entry for each of the five.
    days_[i]
        ->child("textBox2")
        ->setText(fx::GlobalFunctions::format(rules::kCashRewards[i].decimalText(), true, false));
  }
}

void RewardWindow::showReward() {
  // The two escaped bytes are the cent sign in UTF-8.
  if (!levels_.creditUnlocks[0]) days_[4]->child("textBox2")->setText("UNLOCK 25\xC2\xA2");
  // Days count from 1 and panels from 0: a value of 3 lights days_[2], and one outside 1 to 5
  // lights none.
  const auto today = daily_.consecutive;
  for (std::size_t i = 0; i < days_.size(); ++i)
    days_[i]->gotoAndStop(static_cast<std::int64_t>(i) + 1 == today ? 2 : 1);
  container_->visible = true;
  btn_->child("textBox")->setText("COLLECT");
  btn_->addPressListener("collectReward", [this](const platform::PressEvent&) { collectReward(); });
}

void RewardWindow::collectReward() {
  // The payment comes before pushCashCredits, so that the machine's boxes show the cash with the
  // reward in it.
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
