#pragma once
// The menu: seven buttons that open the windows, EXIT, the social-page button and the close button.
#include <vector>

#include "screens/window_host.hpp"

namespace zestrel::screens {

class MenuWindow : public Window {
 public:
  /// The buttons' texts, btn01 .. btn08 (HISTORY came last, so the older buttons keep their
  /// names; on screen it sits beside STATISTICS).
  static constexpr int kButtons = 8;
  static constexpr const char* kCaptions[kButtons] = {
      "ACHIEVEMENTS", "OPTIONS", "HELP", "STATISTICS", "SHOP", "MORE APPS", "EXIT", "HISTORY"};

  MenuWindow(platform::ElementPtr container, WindowHost& host);
  /// Writes the eight captions (once, at start-up).
  void writeCaptions();
  /// gotoMenu's part: shows and wires the social, close and eight buttons to their handlers.
  void open() override;
  /// removeMenuListeners: hides and unwires them.
  void close() override;

  /// The eight buttons, in order, while the menu is wired.
  std::vector<platform::ElementPtr> btns;

 private:
  WindowHost& host_;
  std::vector<platform::ElementPtr> buttons_;
};

}  // namespace zestrel::screens
