#pragma once
// The history window, opened from the menu: the last games, one to a page, newest first. Each
// page shows the reels as they stopped (the game's symbols in small cells, the lines that won
// drawn over them and listed by number), what kind of play it was, the stake, the win, the bonus
// game it led to with its total, and the cash before and after. With no games yet it says so.
// The pages are filled from the game state's history as they show; the window writes nothing.
#include <string>

#include "screens/window_host.hpp"
#include "state/history.hpp"

namespace zestrel::screens {

class HistoryWindow : public Window {
 public:
  HistoryWindow(platform::ElementPtr container, WindowHost& host, const state::History& history);

  void open() override;
  void close() override;
  /// One page per game, and one page (saying there are none) when there are none.
  int pageCount() const override;
  void showPage(int page) override;

  /// The texts of a page, each as its box shows it.
  /// "PAID SPIN", "FREE SPIN", "RESPIN" or "RANDOM BONUS" (a bonus game in place of a spin).
  static std::string playText(const state::PlayedGame& g);
  /// The bonus game as its screen's title names it ("WHEEL SPIN"), "NONE" for none.
  static std::string bonusText(const state::PlayedGame& g);
  /// The numbers of the lines that won, "1, 4, 12", or "NONE".
  static std::string linesText(const state::PlayedGame& g);
  /// An amount of credits with thousands separators and its unit: "1,250 CREDITS".
  static std::string creditsText(rules::Credits c);
  /// Cash as the machine's cash box shows it: "$1,234.56".
  static std::string cashText(rules::Cents c);
  /// The bonus game of an entry when it names one of the four, else -1 (none, or out of range).
  static int bonusKind(const state::PlayedGame& g);
  /// The bonus games' names, in rules::BonusKind order, as their screens title them.
  static constexpr const char* kBonusTitles[4] = {"PICK A CRATE", "WHEEL SPIN", "LET IT RIDE",
                                                  "GAME BOARD"};
  static constexpr const char* kEmptyText =
      "No games played yet. Your last ten spins and bonus games will show here, the newest "
      "first.";

 private:
  void showGame(const state::PlayedGame& g, int page);

  WindowHost& host_;
  const state::History& history_;
  platform::ElementPtr contents_, entry_, empty_, pageBox_;
};

}  // namespace zestrel::screens
