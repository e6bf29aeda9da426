#pragma once
// The help window: pages that teach the whole game, one topic a page (title and text), from bets
// and lines to the desktop keys. Nothing on them depends on the game's state.
#include <array>

#include "screens/window_host.hpp"

namespace zestrel::screens {

struct HelpPage {
  const char* title;
  const char* text;
  int picture;  ///< Symbol code shown beside the text, 0 for none.
};

class HelpWindow : public Window {
 public:
  static const std::array<HelpPage, 9> kPages;

  HelpWindow(platform::ElementPtr container, WindowHost& host);

  void open() override;
  void close() override;
  int pageCount() const override { return contents_->totalFrames(); }
  void showPage(int page) override;

 private:
  WindowHost& host_;
  platform::ElementPtr contents_;
};

}  // namespace zestrel::screens
