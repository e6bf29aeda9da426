#include "screens/options_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

using platform::TextAlign;

OptionsWindow::OptionsWindow(platform::ElementPtr container, WindowHost& host, state::Audio& audio,
                             fx::Sounds& sounds, machine::MachineFlow& flow)
    : Window(std::move(container)), host_(host), audio_(audio), sounds_(sounds), flow_(flow) {
  auto& c = *container_;
  c.setTotalFrames(2);
  ui::frame(c, "OPTIONS");
  contents_ = ui::contents(c, "options_page", 2);

  page1_ = ui::box(c, "page1", 0, 0, 960, 540);
  auto& p1 = *page1_;
  ui::text(p1, "soundCaption", 190, 186, 400, 40, 26, ui::kWhite, "SOUND", TextAlign::Left);
  ui::text(p1, "soundNote", 190, 226, 400, 30, 16, ui::kCream, "Music and sound effects",
           TextAlign::Left);
  audioBtn_ = ui::button(p1, "audioBtn", 640, 186, 200, 80, "audio_switch", 2);
  ui::text(p1, "resetCaption", 190, 334, 400, 40, 26, ui::kWhite, "RESET GAME", TextAlign::Left);
  ui::paragraph(p1, "resetNote", 190, 374, 420, 44, 16, ui::kCream,
                "Cash back to $50, trophies cleared");
  resetBtn_ = ui::button(p1, "btn01", 630, 342, 220, 64, "btn_reset");
  ui::text(*resetBtn_, "textBox", 0, 0, 220, 58, 26, ui::kWhite, "RESET");

  page2_ = ui::box(c, "page2", 0, 0, 960, 540);
  auto& p2 = *page2_;
  ui::text(p2, "question", 120, 250, 720, 40, 28, ui::kWhite, "RESET THE GAME?");
  ui::paragraph(p2, "detail", 160, 296, 640, 60, 16, ui::kCream,
                "Your cash goes back to $50 and every trophy is cleared. Shop items, statistics "
                "and settings stay.",
                TextAlign::Center);
  yesBtn_ = ui::button(p2, "btn01", 250, 380, 200, 64, "btn_yes");
  ui::text(*yesBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "YES");
  noBtn_ = ui::button(p2, "btn02", 510, 380, 200, 64, "btn_no");
  ui::text(*noBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "NO");
  page2_->visible = false;
  ui::controls(c, false);
}

void OptionsWindow::checkAudioBtn() {
  audioBtn_->gotoAndStop(audio_.music ? 1 : 2);
}

void OptionsWindow::open() {
  auto& c = *container_;
  unwirePages();
  c.gotoAndStop(1);
  contents_->gotoAndStop(1);
  page1_->visible = true;
  page2_->visible = false;
  c.visible = true;
  checkAudioBtn();
  using platform::PressEvent;
  audioBtn_->addPressListener("toggleAudio", [this](const PressEvent&) { toggleAudio(); });
  host_.wire(*this);
  resetBtn_->child("textBox")->setText("RESET");
  resetBtn_->addPressListener("reset", [this](const PressEvent&) { reset(); });
}

void OptionsWindow::unwirePages() {
  resetBtn_->removePressListener("reset");
  yesBtn_->removePressListener("confirmReset");
  noBtn_->removePressListener("confirmReset");
}

void OptionsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this);
  audioBtn_->removePressListener("toggleAudio");
  unwirePages();
}

void OptionsWindow::toggleAudio() {
  audio_.music = !audio_.music;
  checkAudioBtn();
  sounds_.playBtn();
}

void OptionsWindow::reset() {
  sounds_.playBtn();
  unwirePages();
  container_->gotoAndStop(2);
  contents_->gotoAndStop(2);
  page1_->visible = false;
  page2_->visible = true;
  yesBtn_->child("textBox")->setText("YES");
  noBtn_->child("textBox")->setText("NO");
  using platform::PressEvent;
  for (const auto& b : {yesBtn_, noBtn_})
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
  unwirePages();
  open();
}

}  // namespace zestrel::screens
