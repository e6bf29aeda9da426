#pragma once
// Links to the maker's other apps (the more-apps window): the order the window shows them in,
// filling its buttons page by page, and opening the store page of the app on a pressed button.
// Only the catalogue's own links are ever opened.
#include <functional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/services.hpp"

namespace zestrel::screens {

class Links {
 public:
  explicit Links(platform::LinkOpener& opener);

  /// Store links of the apps, in the order of their button looks (look n = entry n-1).
  std::vector<std::string> apps;
  /// The order the window shows them in.
  std::vector<std::string> appOrder;

  /// Fills the buttons for page (from 1). With a reorder function, the display order is first
  /// rebuilt as a fresh copy of apps reordered by it.
  void setAppsBtns(const std::vector<platform::ElementPtr>& buttons, int page,
                   const std::function<void(std::vector<std::string>&)>& reorder = {});
  /// Opens the link of the app on the pressed button (by its place among the last buttons).
  void gotoApp(const platform::Element& pressed);
  /// Whether a link is one of ours.
  bool isOwnLink(const std::string& url) const;

 private:
  platform::LinkOpener& opener_;
  std::vector<platform::ElementPtr> buttons_;
  int page_ = 1;
};

}  // namespace zestrel::screens
