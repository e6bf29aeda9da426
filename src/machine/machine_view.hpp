#pragma once
// The machine's display handles, made by the machine layout and handed to the components in
// parts: each component takes the groups it shows or reads.
#include <array>
#include <vector>

#include "platform/display.hpp"

namespace zestrel::machine {

using platform::ElementPtr;

/// Winner box colours: its own messages; win entries; the word "Reverse".
inline constexpr platform::Rgb kWinnerTextColor = 0xFFFFFF;
inline constexpr platform::Rgb kEntryColor = 0xFFFF66;
inline constexpr platform::Rgb kReverseColor = 0x00FF00;

struct MachineView {
  ElementPtr root;     ///< The outermost clip (plays the opening sequence).
  ElementPtr machine;  ///< The machine screen.

  /// The machine's buttons and their labels.
  struct Controls {
    ElementPtr spinBtn, spinBox, betBtn, linesBtn, creditBtn, paysBtn, menuBtn;
    ElementPtr freeSpinBtn;  ///< Shows the free spins left in its textBox; no press handler.
  } controls;

  /// The boxes that show money, bets and the spin's result.
  struct Meters {
    ElementPtr cashBox, creditsBox, betBox, linesBox, totalBetBox, paidBox, winnerBox;
  } meters;

  std::array<ElementPtr, 15> lines;  ///< Payline marks line01 .. line15.
  std::array<ElementPtr, 5> reels;   ///< Reel clips reel01 .. reel05.

  struct Notices {
    ElementPtr feature, result, achievement;  ///< featureNotifier, bonusNotifier, achievementNotifier
  } notices;

  /// Windows and bonus screens (hidden frames their own screens fill).
  struct Screens {
    ElementPtr menu, paytable, help, options, achievements, statistics, shop, moreApps, rewards;
    ElementPtr chooseTillCollect, gameBoard, letItRide, spinWheel;
    /// Whether a bonus screen shows (tested wheel spin, let-it-ride, game board,
    /// choose-till-collect).
    bool bonusScreenVisible() const {
      for (const auto* e : {&spinWheel, &letItRide, &gameBoard, &chooseTillCollect})
        if (*e && (*e)->visible) return true;
      return false;
    }
  } screens;
};

}  // namespace zestrel::machine
