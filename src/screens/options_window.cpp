#include "screens/options_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

OptionsWindow::OptionsWindow(platform::ElementPtr container, WindowHost& host, state::Audio& audio,
                             fx::Sounds& sounds, machine::MachineFlow& flow)
    : Window(std::move(container)), host_(host), audio_(audio), sounds_(sounds), flow_(flow) {
  auto& c = *container_;
  c.setTotalFrames(2);
  ui::frame(c, "OPTIONS", false);
  optionsPage_ = ui::box(c, "optionsPage", 0, 0, 960, 540);
  optionsPage_->childrenIgnorePresses = true;
  ui::text(*optionsPage_, "soundCaption", 200, 170, 300, 80, 26, ui::kCream, "SOUND",
           platform::TextAlign::Left);
  ui::paragraph(*optionsPage_, "resetCaption", 200, 300, 340, 110, 18, ui::kCream,
                "Start again with $50 and no trophies. Statistics and shop purchases stay.");
  confirmPage_ = ui::box(c, "confirmPage", 0, 0, 960, 540);
  confirmPage_->childrenIgnorePresses = true;
  ui::text(*confirmPage_, "question", 120, 170, 720, 50, 28, ui::kGold, "RESET THE GAME?");
  ui::paragraph(*confirmPage_, "warning", 200, 230, 560, 90, 18, ui::kCream,
                "Your cash goes back to $50 and every trophy is taken away. Statistics, "
                "shop purchases and credit values stay.",
                platform::TextAlign::Center);
  audioBtn_ = ui::button(c, "audioBtn", 560, 170, 200, 80, "audio_switch", 2);
  btn01_ = ui::labelledButton(c, "btn01", 560, 320, 200, 64, "btn_reset", "RESET", 24);
  btn02_ = ui::labelledButton(c, "btn02", 500, 360, 200, 64, "btn_no", "NO", 24);
}

void OptionsWindow::checkAudioBtn() {
  audioBtn_->gotoAndStop(audio_.music ? 1 : 2);
}

void OptionsWindow::showOptionsPage() {
  container_->gotoAndStop(1);
  optionsPage_->visible = true;
  confirmPage_->visible = false;
  audioBtn_->visible = true;
  btn01_->artId = "btn_reset";
  btn01_->x = 560;
  btn01_->y = 320;
  btn02_->visible = false;
  btn01_->child("textBox")->setText("RESET");
  btn01_->addPressListener("reset", [this](const platform::PressEvent&) { reset(); });
}

void OptionsWindow::open() {
  auto& c = *container_;
  showOptionsPage();
  c.visible = true;
  checkAudioBtn();
  using platform::PressEvent;
  audioBtn_->addPressListener("toggleAudio", [this](const PressEvent&) { toggleAudio(); });
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
}

void OptionsWindow::unwireButtons() {
  btn01_->removePressListener("reset");
  btn01_->removePressListener("confirmReset");
  btn02_->removePressListener("confirmReset");
}

void OptionsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  c.child("closeBtn")->removePressListener("closeWindow");
  audioBtn_->removePressListener("toggleAudio");
  unwireButtons();
}

void OptionsWindow::toggleAudio() {
  audio_.music = !audio_.music;
  checkAudioBtn();
  sounds_.playBtn();
}

void OptionsWindow::reset() {
  sounds_.playBtn();
  container_->gotoAndStop(2);
  optionsPage_->visible = false;
  confirmPage_->visible = true;
  audioBtn_->visible = false;
  btn01_->removePressListener("reset");
  btn01_->artId = "btn_yes";
  btn01_->x = 260;
  btn01_->y = 360;
  btn01_->child("textBox")->setText("YES");
  btn02_->visible = true;
  btn02_->child("textBox")->setText("NO");
  using platform::PressEvent;
  for (const auto& b : {btn01_, btn02_})
    b->addPressListener("confirmReset",
                        [this](const PressEvent& e) { confirmReset(*e.currentTarget); });
}

void OptionsWindow::confirmReset(const platform::Element& pressed) {
  const auto* label = pressed.child("textBox");
  if (label != nullptr && label->text() == "YES") {
    sounds_.playEraser();
    flow_.resetGame();
  } else {
    sounds_.playThump();
  }
  unwireButtons();
  open();
}

}  // namespace zestrel::screens
