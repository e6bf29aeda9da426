#include "screens/menu_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {
constexpr double kBtnW = 320, kBtnH = 64;
}

MenuWindow::MenuWindow(platform::ElementPtr container, WindowHost& host)
    : Window(std::move(container)), host_(host) {
  auto& c = *container_;
  ui::frame(c, "MENU", false);
  // Two columns: the six windows, then EXIT beside the social button.
  for (int i = 0; i < 7; ++i) {
    const double x = i < 4 ? 140 : 500, y = 146 + 84 * (i % 4);
    auto b = ui::button(c, "btn0" + std::to_string(i + 1), x, y, kBtnW, kBtnH, "btn_menu");
    auto icon = ui::box(*b, "icon", 14, 10, 44, 44, "menu_icon");
    icon->setTotalFrames(8);
    icon->gotoAndStop(i + 1);
    icon->ignoresPresses = true;
    ui::text(*b, "textBox", 60, 0, kBtnW - 72, kBtnH, 22, ui::kWhite);
    buttons_.push_back(b);
  }
  auto fb = ui::button(c, "fbBtn", 500, 146 + 84 * 3, kBtnW, kBtnH, "btn_menu");
  auto icon = ui::box(*fb, "icon", 14, 10, 44, 44, "menu_icon");
  icon->setTotalFrames(8);
  icon->gotoAndStop(8);
  icon->ignoresPresses = true;
  ui::text(*fb, "textBox", 60, 0, kBtnW - 72, kBtnH, 22, ui::kWhite, "FOLLOW US");
}

void MenuWindow::writeCaptions() {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->child("textBox")->setText(kCaptions[i]);
}

void MenuWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  c.child("fbBtn")->addPressListener("gotoFB", [this](const PressEvent&) { host_.gotoFB(); });
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
  btns = buttons_;
  for (const auto& b : btns)
    b->addPressListener("goto", [this](const PressEvent& e) { host_.goTo(*e.currentTarget); });
}

void MenuWindow::close() {
  auto& c = *container_;
  c.visible = false;
  c.child("fbBtn")->removePressListener("gotoFB");
  c.child("closeBtn")->removePressListener("closeWindow");
  for (const auto& b : buttons_) b->removePressListener("goto");
  btns.clear();
}

}  // namespace zestrel::screens
