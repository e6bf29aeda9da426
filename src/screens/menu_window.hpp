#pragma once
// The menu: six buttons that open the windows, EXIT, the social-page button and the close button.
#include <vector>

#include "screens/window_host.hpp"

namespace zestrel::screens {

class MenuWindow : public Window {
 public:
  /// The buttons' texts, btn01 .. btn07.
  static constexpr const char* kCaptions[7] = {"ACHIEVEMENTS", "OPTIONS",   "HELP", "STATISTICS",
                                               "SHOP",         "MORE APPS", "EXIT"};

  MenuWindow(platform::ElementPtr container, WindowHost& host);
  /// Writes the seven captions (once, at start-up).
  void writeCaptions();
  /// gotoMenu's part: shows and wires the social, close and seven buttons to their handlers.
  void open() override;
  /// removeMenuListeners: hides and unwires them.
  void close() override;

  /// The seven buttons, in order, while the menu is wired.
  std::vector<platform::ElementPtr> btns;

 private:
  WindowHost& host_;
  std::vector<platform::ElementPtr> buttons_;
};

}  // namespace zestrel::screens
