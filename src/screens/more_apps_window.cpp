/*
 * Lends six picture buttons to the links component, which fills them with apps one page at a time.
 * Opening wires the buttons and arms a shuffle flag, and the next page shown uses it up, so one
 * order is drawn per opening and later page turns keep it.
 */
#include "screens/more_apps_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

MoreAppsWindow::MoreAppsWindow(platform::ElementPtr container, WindowHost& host, Links& links,
                               fx::GlobalFunctions& global)
    : Window(std::move(container)), host_(host), links_(links), global_(global) {
  auto& c = *container_;
  ui::frame(c, "MORE APPS");
  for (int i = 0; i < kButtons; ++i) {
    // Three to a row: i = 4 falls in column 1 of row 1, at x 350 and y 304.
    auto b = ui::button(c, "btn0" + std::to_string(i + 1), 60 + 290 * (i % 3), 128 + 176 * (i / 3),
                        260, 160, "app_button", 1);
    ui::text(*b, "textBox", 12, 114, 236, 32, 17, ui::kWhite);
    b->visible = false;
    appBtns_.push_back(b);
  }
  ui::controls(c, true);
}

// Rounds up by adding 5 before dividing: 6 apps give 11 / 6 = 1 page, 7 give 12 / 6 = 2, and none
// give 0.
int MoreAppsWindow::pageCount() const {
  const int n = static_cast<int>(links_.apps().size());
  return (n + kButtons - 1) / kButtons;
}

void MoreAppsWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  host_.wire(*this, "toggleMoreApps");
  for (const auto& b : appBtns_)
    b->addPressListener("gotoApp",
                        [this](const PressEvent& e) { links_.gotoApp(*e.currentTarget); });
  // Every opening draws a new order; with no apps at all the buttons simply stay hidden.
  shuffle_ = true;
  if (pageCount() == 0) {
    links_.setAppsBtns(appBtns_, 1);
    nextBtn()->visible = prevBtn()->visible = false;
  }
}

void MoreAppsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this, "toggleMoreApps");
  for (const auto& b : appBtns_) b->removePressListener("gotoApp");
}

void MoreAppsWindow::showPage(int page) {
  if (shuffle_) {
    shuffle_ = false;
    links_.setAppsBtns(appBtns_, page, [this](Links::Order& order) { global_.shuffleList(order); });
  } else {
    links_.setAppsBtns(appBtns_, page);
  }
}

}  // namespace zestrel::screens
