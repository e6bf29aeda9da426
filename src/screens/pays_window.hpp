#pragma once
// The pays window, opened by the machine's pays button (the machine keeps its input): five pages
// filled from the live tables, so that they always show what the machine pays. Page 1 the pays
// of every symbol (textBox01 the wild .. textBox10 symbol 1), page 2 the wilds, page 3 the free
// spins of three, four and five free-spin symbols with the shop's extra free spins (textBox01),
// page 4 the bonus games, page 5 the fifteen paylines with the locks of lines 11 to 15 (lock01 ..
// lock05, hidden while the line is unlocked), page 6 the odds of the player's machine: the exact
// return, hit frequency, chances of free spins and of a bonus game per SPIN press and the
// volatility figure for the shop's levels, the bet and the lines in play (rtpBox, hitBox,
// freeSpinBox, bonusBox, volatilityBox, each with its note). A page is filled (checkPays) after
// it shows; the odds are worked out when the page first shows for a machine and kept in the cache.
#include "rules/odds.hpp"
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class PaysWindow : public Window {
 public:
  static constexpr int kPages = 6, kOddsPage = 6;

  PaysWindow(platform::ElementPtr container, WindowHost& host, const state::Shop& shop,
             const state::Bank& bank, rules::OddsCache& odds);

  void open() override;
  void close() override;
  int pageCount() const override { return contents_->totalFrames(); }
  void showPage(int page) override;
  void checkPays(int page);

  /// The text of a pay row for symbol code 1..10: "x5 - x100\nx4 - x40\nx3 - x20\nx2 - x3".
  static std::string payText(int code);
  /// Page 3's text for the shop's extra free spins (0..2).
  static std::string freeSpinsText(const rules::ShopLevels& levels);
  /// The odds page's line under its heading: the machine the figures are for.
  static std::string machineText(const state::Bank& bank);

 private:
  WindowHost& host_;
  void showOdds(platform::Element& page);

  const state::Shop& shop_;
  const state::Bank& bank_;
  rules::OddsCache& odds_;
  platform::ElementPtr contents_;
  std::vector<platform::ElementPtr> pages_;
};

}  // namespace zestrel::screens
