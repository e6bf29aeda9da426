#include "screens/links.hpp"

#include "platform/house_apps.hpp"

namespace zestrel::screens {

Links::Links(platform::LinkOpener& opener) : opener_(opener) {
  for (const auto& app : platform::houseApps()) apps.emplace_back(app.link);
  appOrder = apps;
}

void Links::setAppsBtns(
    const std::vector<platform::ElementPtr>& buttons, int page,
    const std::function<void(std::vector<std::string>&)>& reorder) {
  if (reorder) {
    appOrder = apps;
    reorder(appOrder);
  }
  buttons_ = buttons;
  page_ = page;
  const std::size_t n = buttons.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t entry = static_cast<std::size_t>(page - 1) * n + i;
    if (page >= 1 && entry < appOrder.size()) {
      std::size_t look = 0;
      for (std::size_t a = 0; a < apps.size(); ++a)
        if (apps[a] == appOrder[entry]) look = a;
      buttons[i]->visible = true;
      buttons[i]->gotoAndStop(static_cast<int>(look) + 1);
    } else {
      buttons[i]->visible = false;
    }
  }
}

void Links::gotoApp(const platform::Element& pressed) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].get() != &pressed) continue;
    const std::size_t entry = static_cast<std::size_t>(page_ - 1) * buttons_.size() + i;
    if (page_ >= 1 && entry < appOrder.size() && isOwnLink(appOrder[entry]))
      opener_.open(appOrder[entry]);
    return;
  }
}

bool Links::isOwnLink(const std::string& url) const {
  for (const auto& a : apps)
    if (a == url) return true;
  return false;
}

}  // namespace zestrel::screens
