#pragma once
// The maker's other apps: their store links, the order the more-apps window shows them in, and
// filling the window's buttons page by page.
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zestrel::screens {

class GooglePlay_AppLinks {
 public:
  explicit GooglePlay_AppLinks(platform::LinkOpener& opener);

  /// Store links of the maker's other apps, in the order of their button looks (look n = entry
  /// n-1).
  std::vector<std::string> apps;
  /// The order the window shows them in.
  std::vector<std::string> appOrder;

  /// Fills the buttons for page (from 1). With a reorder function, the display order is first
  /// rebuilt as a fresh copy of apps reordered by it.
  void setAppsBtns(const std::vector<platform::ElementPtr>& buttons, int page,
                   const std::function<void(std::vector<std::string>&)>& reorder = {});
  /// Opens the link of the app on the pressed button (by its place among the last buttons).
  void gotoApp(const platform::Element& pressed);
  /// Whether a link is one of ours (only these are ever opened).
  bool isOwnLink(const std::string& url) const;

 private:
  platform::LinkOpener& opener_;
  std::vector<platform::ElementPtr> buttons_;
  int page_ = 1;
};

}  // namespace zestrel::screens
