#pragma once
// The help window: seven pages that teach the whole game, a picture in the page art at the left and
// a heading and text at the right: how to play and the pays both ways, the swipes and the desktop
// keys, wilds, the wild reel, free spins and respins, the bonus games and the die, and trophies,
// the shop and the daily reward. Nothing on them depends on the game's state.
#include <array>

#include "screens/window_host.hpp"

namespace zestrel::screens {

struct HelpPage {
  const char* heading;
  const char* body;
};

class HelpWindow : public Window {
 public:
  static const std::array<HelpPage, 7> kPages;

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
