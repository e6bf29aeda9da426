#include "screens/menu_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

constexpr double kBtnW = 320, kBtnH = 64;

/// An entry of the menu: the button, its icon in the well, its label.
platform::ElementPtr entry(platform::Element& menu, const std::string& name, int slot, int icon) {
  auto b = ui::button(menu, name, 144 + 352 * (slot % 2), 136 + 82 * (slot / 2), kBtnW, kBtnH,
                      "btn_menu");
  // 72 high in rows 82 apart: a thumb's reach with a gap between the rows.
  ui::touchArea(*b, kBtnW, 72);
  auto i = ui::box(*b, "icon", 16, 8, 44, 44, "menu_icon");
  i->setTotalFrames(8);
  i->gotoAndStop(icon);
  i->ignoresPresses = true;
  ui::text(*b, "textBox", 64, 0, 240, 60, 22, ui::kWhite);
  return b;
}

}  // namespace

MenuWindow::MenuWindow(platform::ElementPtr container, WindowHost& host)
    : Window(std::move(container)), host_(host) {
  auto& c = *container_;
  ui::frame(c, "MENU");
  // Two columns of four: the six windows and EXIT, then the social button.
  for (int i = 0; i < 7; ++i)
    buttons_.push_back(entry(c, "btn0" + std::to_string(i + 1), i, i + 1));
  entry(c, "fbBtn", 7, 8)->child("textBox")->setText("FOLLOW US");
  ui::controls(c, false);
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
  c.child("closeBtn")->addPressListener("closeWindow", [this](const PressEvent&) {
    host_.closeWindow();
  });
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
