#include "screens/more_apps_window.hpp"

#include "screens/ui.hpp"

namespace zestrel::screens {

MoreAppsWindow::MoreAppsWindow(platform::ElementPtr container, WindowHost& host, Links& links,
                               fx::GlobalFunctions& global)
    : Window(std::move(container)), host_(host), links_(links), global_(global) {
  auto& c = *container_;
  ui::frame(c, "MORE APPS", true);
  for (int i = 0; i < kButtons; ++i) {
    const double x = 110 + 250 * (i % 3), y = 134 + 190 * (i / 3);
    auto b = ui::button(c, "btn0" + std::to_string(i + 1), x, y, 240, 180, "app_card", 1);
    auto pic = ui::box(*b, "picture", 70, 12, 100, 100);
    pic->ignoresPresses = true;
    ui::text(*b, "textBox", 6, 116, 228, 30, 18, ui::kGold);
    ui::text(*b, "textBox2", 6, 144, 228, 26, 15, ui::kCream);
    appBtns_.push_back(b);
  }
}

int MoreAppsWindow::pageCount() const {
  const int n = static_cast<int>(links_.apps().size());
  return (n + kButtons - 1) / kButtons;
}

void MoreAppsWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  c.child("closeBtn")->addPressListener("closeWindow",
                                        [this](const PressEvent&) { host_.closeWindow(); });
  for (const auto& b : appBtns_)
    b->addPressListener("gotoApp", [this](const PressEvent& e) { links_.gotoApp(*e.currentTarget); });
  for (auto* b : {nextBtn(), prevBtn()})
    b->addPressListener("toggleMoreApps",
                        [this](const PressEvent& e) { host_.turnPage(*this, e); });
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
  c.child("closeBtn")->removePressListener("closeWindow");
  for (const auto& b : appBtns_) b->removePressListener("gotoApp");
  for (auto* b : {nextBtn(), prevBtn()}) b->removePressListener("toggleMoreApps");
}

void MoreAppsWindow::showPage(int page) {
  if (shuffle_) {
    shuffle_ = false;
    links_.setAppsBtns(appBtns_, page,
                       [this](Links::Order& order) { global_.shuffleList(order); });
  } else {
    links_.setAppsBtns(appBtns_, page);
  }
}

}  // namespace zestrel::screens
