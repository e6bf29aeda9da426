#include "screens/links.hpp"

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
  buttons_ = buttons;
  page_ = page;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto& b = *buttons[i];
    const platform::MakerApp* app = appOn(i);
    b.visible = app != nullptr;
    if (app == nullptr) continue;
    const std::size_t look = appOrder_[static_cast<std::size_t>(page - 1) * buttons.size() + i];
    b.setTotalFrames(static_cast<int>(apps_.size()));
    b.gotoAndStop(static_cast<int>(look) + 1);
    if (auto* picture = b.child("picture")) picture->artId = app->picture;
    if (auto* name = b.child("textBox")) name->setText(app->name);
    if (auto* tagline = b.child("textBox2")) tagline->setText(app->tagline);
  }
}

const platform::MakerApp* Links::appOn(std::size_t button) const {
  if (page_ < 1 || button >= buttons_.size()) return nullptr;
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
