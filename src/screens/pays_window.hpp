#pragma once
// The pays window, opened by the machine's pays button (the machine keeps its input): five pages
// filled from the live tables, so that they always show what the machine pays. Page 1 the pays
// of every symbol (textBox01 the wild .. textBox10 symbol 1), page 2 the wilds, page 3 the free
// spins of three, four and five free-spin symbols with the shop's extra free spins (textBox01),
// page 4 the bonus games, page 5 the fifteen paylines with the locks of lines 11 to 15 (lock01 ..
// lock05, hidden while the line is unlocked). A page is filled (checkPays) after it shows.
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class PaysWindow : public Window {
 public:
  static constexpr int kPages = 5;

  PaysWindow(platform::ElementPtr container, WindowHost& host, const state::Shop& shop);

  void open() override;
  void close() override;
  int pageCount() const override { return contents_->totalFrames(); }
  void showPage(int page) override;
  void checkPays(int page);

  /// The text of a pay row for symbol code 1..10: "x5 - x100\nx4 - x40\nx3 - x20\nx2 - x3".
  static std::string payText(int code);
  /// Page 3's text for the shop's extra free spins (0..2).
  static std::string freeSpinsText(const rules::ShopLevels& levels);

 private:
  WindowHost& host_;
  const state::Shop& shop_;
  platform::ElementPtr contents_;
  std::vector<platform::ElementPtr> pages_;
};

}  // namespace zestrel::screens
