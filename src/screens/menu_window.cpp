#include "screens/menu_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

constexpr double kBtnW = 320, kBtnH = 64;

/// Where each entry sits: two columns of four rows, EXIT alone and centred on the fifth. `number`
/// is the button's number (btn0n, its caption kCaptions[n - 1]); 0 is the social button.
struct Slot {
  int number;
  double x, y;
  int icon;  ///< menu_icon frame
};
constexpr double kLeft = 144, kRight = 496, kTop = 128, kPitch = 76;
constexpr Slot kSlots[] = {
    {1, kLeft, kTop, 1},
    {2, kRight, kTop, 2},
    {3, kLeft, kTop + kPitch, 3},
    {4, kRight, kTop + kPitch, 4},
    {8, kLeft, kTop + 2 * kPitch, 9},
    {5, kRight, kTop + 2 * kPitch, 5},
    {6, kLeft, kTop + 3 * kPitch, 6},
    {0, kRight, kTop + 3 * kPitch, 8},
    {7, (kLeft + kRight) / 2, kTop + 4 * kPitch, 7},
};

/// An entry of the menu: the button, its icon in the well, its label.
platform::ElementPtr entry(platform::Element& menu, const std::string& name, const Slot& slot) {
  auto b = ui::button(menu, name, slot.x, slot.y, kBtnW, kBtnH, "btn_menu");
  auto i = ui::box(*b, "icon", 16, 8, 44, 44, "menu_icon");
  i->setTotalFrames(9);
  i->gotoAndStop(slot.icon);
  i->ignoresPresses = true;
  ui::text(*b, "textBox", 64, 0, 240, 60, 22, ui::kWhite);
  return b;
}

}  // namespace

MenuWindow::MenuWindow(platform::ElementPtr container, WindowHost& host)
    : Window(std::move(container)), host_(host) {
  auto& c = *container_;
  ui::frame(c, "MENU");
  buttons_.resize(kButtons);
  for (const Slot& s : kSlots) {
    if (s.number == 0) {
      entry(c, "fbBtn", s)->child("textBox")->setText("FOLLOW US");
      continue;
    }
    buttons_[static_cast<std::size_t>(s.number - 1)] =
        entry(c, "btn0" + std::to_string(s.number), s);
  }
  ui::controls(c, false);
}

// The seven labels are empty until this runs. Caption i belongs to button i, so both must keep the
// same order.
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
  // Filled only while the window is open; close empties it again.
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
