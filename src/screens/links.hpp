#pragma once
// Links to the maker's other apps (the more-apps window): the order the window shows them in,
// filling its buttons page by page, and opening the store page of the app on a pressed button.
// The apps come from the maker's data file; only their links are ever opened.
#include <functional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/maker_data.hpp"
#include "platform/services.hpp"

namespace zestrel::screens {

class Links {
 public:
  using Order = std::vector<std::size_t>;
  Links(platform::LinkOpener& opener, std::vector<platform::MakerApp> apps);

  /// The apps, in the order of their button looks (look n shows entry n - 1).
  const std::vector<platform::MakerApp>& apps() const { return apps_; }
  /// The order the window shows them in, as places in apps().
  const Order& appOrder() const { return appOrder_; }

  /// Fills the buttons for page (from 1): button i takes entry (page - 1) x n + i of the display
  /// order and shows that app's picture (its art and look) and name, or hides when there is none.
  /// The pictures of the maker's data are the frames of one art, in the order of the apps, so a
  /// button's look is its app's place in the list. With a
  /// reorder function, the display order is first rebuilt as a fresh copy of the apps reordered
  /// by it; without one it stays.
  void setAppsBtns(const std::vector<platform::ElementPtr>& buttons, int page,
                   const std::function<void(Order&)>& reorder = {});
  /// Opens the store page of the app on the pressed button (by its place among the buttons of
  /// the last fill). A press on anything else opens nothing.
  void gotoApp(const platform::Element& pressed);
  /// The app on button i of the last fill, or nullptr.
  const platform::MakerApp* appOn(std::size_t button) const;

 private:
  platform::LinkOpener& opener_;
  std::vector<platform::MakerApp> apps_;
  Order appOrder_;
  std::vector<platform::ElementPtr> buttons_;
  int page_ = 1;
};

}  // namespace zestrel::screens
