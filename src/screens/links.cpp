/*
 * Keeps the apps in a fixed list and the display order as a separate list of indices, so
 * reordering never moves an app. A fill remembers its buttons and page, and a later press is
 * traced back through them to the app's link.
 */
#include "screens/links.hpp"

#include <algorithm>
#include <cstdlib>

namespace zestrel::screens {

Links::Links(platform::LinkOpener& opener, std::vector<platform::MakerApp> apps)
    : opener_(opener), apps_(std::move(apps)) {
  for (std::size_t i = 0; i < apps_.size(); ++i) appOrder_.push_back(i);
}

void Links::setAppsBtns(const std::vector<platform::ElementPtr>& buttons, int page,
                        const std::function<void(Order&)>& reorder) {
  if (reorder) {
    appOrder_.clear();
    for (std::size_t i = 0; i < apps_.size(); ++i) appOrder_.push_back(i);
    reorder(appOrder_);
  }
  // Stored before the loop because appOn reads both members, not the arguments.
  buttons_ = buttons;
  page_ = page;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto& b = *buttons[i];
    const platform::MakerApp* app = appOn(i);
    b.visible = app != nullptr;
    if (app == nullptr) continue;
    // The picture names the button's art and look ("app_button/3": frame 3 of app_button); a
    // picture without a frame is frame 1 of its art.
    const auto slash = app->picture.rfind('/');
    int frame = 1;
    if (slash != std::string::npos)
      frame = std::max(1, std::atoi(app->picture.c_str() + slash + 1));
    // Without a slash the position is npos, and substr then takes the whole name.
    b.artId = app->picture.substr(0, slash);
    b.setTotalFrames(std::max(frame, b.totalFrames()));
    b.gotoAndStop(frame);
    if (auto* name = b.child("textBox")) name->setText(app->name);
  }
}

const platform::MakerApp* Links::appOn(std::size_t button) const {
  if (page_ < 1 || button >= buttons_.size()) return nullptr;
  // On page 2 with 4 buttons, button 1 takes entry 1 x 4 + 1 = 5.
  const std::size_t entry = static_cast<std::size_t>(page_ - 1) * buttons_.size() + button;
  return entry < appOrder_.size() ? &apps_[appOrder_[entry]] : nullptr;
}

void Links::gotoApp(const platform::Element& pressed) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].get() != &pressed) continue;
    if (const platform::MakerApp* app = appOn(i); app && platform::isSafeLink(app->link))
      opener_.open(app->link);
    return;
  }
}

}  // namespace zestrel::screens
