#pragma once
// The win display: after a spin the winner box cycles through the paid total and the win
// messages, one every 2000 ms (1000 ms with quick spin), lighting the line of each message and
// making its tabs glow (all winning lines with the total), and marking the cells of its win (all
// winning cells with the total; engine/win_cells.hpp). The word "Reverse" shows in green.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/line_tabs.hpp"
#include "engine/win_cells.hpp"
#include "fx/global_functions.hpp"
#include "machine/machine_view.hpp"
#include "platform/scheduler.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

using machine::kEntryColor;
using machine::kReverseColor;
using machine::kWinnerTextColor;

/// The message of a line's win at a bet ("Reverse Line 1 pays 25 x 5 = 125").
std::string winText(const rules::LineWin& w, int bet);

/// A win message and the index (0 to 14) of the payline that won; or, at the front of the
/// messages, the paid text (line -1).
struct WinEntry {
  std::string text;
  int line = -1;
  rules::CellSet cells = 0;  ///< The cells its win covers (none for the paid text).
  /// A line's message is written from its win and bet when it first shows (most never do: the
  /// next spin comes first).
  bool written = true;
  rules::LineWin win{};
  int bet = 0;

  static WinEntry forLine(const rules::LineWin& w, int bet, rules::CellSet cells) {
    return WinEntry{{}, w.line, cells, false, w, bet};
  }
  const std::string& message() {
    if (!written) {
      text = winText(win, bet);
      written = true;
    }
    return text;
  }
};

class WinDisplay {
 public:
  static constexpr platform::TimeMs kStepMs = 2000, kQuickStepMs = 1000;

  WinDisplay(platform::Scheduler& scheduler, const machine::MachineView& view,
             const state::Spin& spin, const state::Bank& bank, const state::Preferences& prefs);
  ~WinDisplay();
  WinDisplay(const WinDisplay&) = delete;
  WinDisplay& operator=(const WinDisplay&) = delete;

  /// The winner box shows one of the machine's own messages ("GOOD LUCK!").
  void message(std::string text);
  /// Stops the cycling.
  void stop();
  /// Stops, "GOOD LUCK!", and the messages are gone.
  void clear();
  std::vector<WinEntry>& entries() { return displayWinArray_; }
  /// Starts the cycling from the first message.
  void start();
  /// Shows the next message and waits 2000 ms for the one after.
  void displayWin();
  /// Pauses the cycling (during a bonus) and resumes it; a single message does not cycle.
  void pauseDisplayWin(bool pause = true);

  /// Colour of the word "Reverse" (myFormat).
  platform::Rgb myFormatColor = kReverseColor;

 private:
  platform::TimeMs stepMs() const { return prefs_.quickSpin ? kQuickStepMs : kStepMs; }
  /// The line tabs lit for the lines in play, those marked glowing.
  void lightTabs(unsigned glow);

  const machine::MachineView& view_;
  const state::Spin& spin_;
  const state::Bank& bank_;
  const state::Preferences& prefs_;
  LineTabs tabs_;
  /// The cycle's next step, a plain scheduled call while the messages cycle (none otherwise).
  void stopCycle();
  void startCycle();
  static void stepCall(void* display, std::uint64_t);
  platform::Scheduler& scheduler_;
  platform::EventId next_ = 0;
  platform::TimeMs delay_ = kStepMs;  ///< the step as it was when the cycle last went on
  WinCells cells_;
  rules::CellSet lastCells_ = 0;  ///< Of the message showing (kept over a pause).
  std::vector<WinEntry> displayWinArray_;
  std::size_t displayWinPosition_ = 0;
};

}  // namespace zestrel::engine
