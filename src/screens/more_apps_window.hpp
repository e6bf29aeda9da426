#pragma once
// The more-apps window: the maker's other apps as six picture buttons a page (btn01 .. btn06),
// in a new random order at every opening; a press opens the app's store page. The list and the
// paging of the buttons live in the links component.
#include "fx/global_functions.hpp"
#include "screens/links.hpp"
#include "screens/window_host.hpp"

namespace zestrel::screens {

class MoreAppsWindow : public Window {
 public:
  static constexpr int kButtons = 6;

  MoreAppsWindow(platform::ElementPtr container, WindowHost& host, Links& links,
                 fx::GlobalFunctions& global);

  /// addMoreAppsListeners: page 1 of a freshly shuffled order; every press wired.
  void open() override;
  /// removeMoreAppsListeners.
  void close() override;
  /// The number of apps divided by 6, rounded up.
  int pageCount() const override;
  /// The buttons filled again for the page (the order drawn at opening holds).
  void showPage(int page) override;

  /// The six buttons (appBtns).
  const std::vector<platform::ElementPtr>& appBtns() const { return appBtns_; }

 private:
  WindowHost& host_;
  Links& links_;
  fx::GlobalFunctions& global_;
  std::vector<platform::ElementPtr> appBtns_;
  bool shuffle_ = false;
};

}  // namespace zestrel::screens
