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
    /// AUTO (look 1 idle, 2 running) and QUICK (look 1 off, 2 on), each with a textBox.
    ElementPtr autoBtn, quickBtn;
    /// Under the spin button's label: the autoplay spins left ("24 LEFT"), empty otherwise.
    ElementPtr autoLeftBox;
  } controls;

  /// A free-spin series' own look: its panel over the bet controls (freeSpinPanel) with the
  /// counter ("FREE SPIN 3 OF 8") and the series' running total, and the machine's pieces that
  /// show their look 2 while it plays (the background, the message bar).
  struct FreeSpinLook {
    ElementPtr panel, counter, seriesWin;
    std::array<ElementPtr, 2> looks;
  } freeSpinLook;

  /// The boxes that show money, bets and the spin's result.
  struct Meters {
    ElementPtr cashBox, creditsBox, betBox, linesBox, totalBetBox, paidBox, winnerBox;
  } meters;

  std::array<ElementPtr, 15> lines;  ///< Payline marks line01 .. line15.
  /// Numbered tabs of the lines at the reels' left end ([0], tabL01 ..) and right end ([1], tabR01
  /// ..): look 1 out of play, 2 in play, 3 glowing (a win message of the line shows); the number
  /// in each tab's textBox.
  std::array<std::array<ElementPtr, 15>, 2> lineTabs;
  std::array<ElementPtr, 5> reels;  ///< Reel clips reel01 .. reel05.
  /// The wild reel as one tall wild over its three cells (wildReel), shown from its stop to the
  /// next spin.
  ElementPtr wildReel;
  /// Over the reels, under the line marks (winCells): for each cell, [reel x 3 + row], a veil that
  /// dims it (dimKR, reel K and row R from 1) and a glowing frame that marks it (markKR); hidden
  /// but while the win display shows a win's cells.
  struct WinCells {
    ElementPtr root;
    std::array<ElementPtr, 15> dims, marks;
  } winCells;

  struct Notices {
    ElementPtr feature, result,
        achievement;  ///< featureNotifier, bonusNotifier, achievementNotifier
  } notices;

  /// The autoplay panel (autoBtn.panel) and the veil under it that closes it (autoBtn.veil).
  struct AutoplayPanel {
    ElementPtr panel, veil;
    std::array<ElementPtr, 4> spins;  ///< spins10, spins25, spins50, spins100
    ElementPtr feature;               ///< stop on a feature: look 1 off, 2 on; textBox ON / OFF
    ElementPtr featureNote;
    std::array<ElementPtr, 4> win;  ///< winOff, win10, win25, win50
    ElementPtr cashDown, cashUp, cashBox;
    ElementPtr startBtn, closeBtn;
  } autoplay;

  /// The big-win celebration over the machine (bigWin): the veil that dims it, the coins' layer,
  /// the banner (look 1 BIG, 2 SUPER, 3 MEGA) with the tier's title and the counted amount.
  struct BigWin {
    ElementPtr root, veil, coins, banner, title, amount;
  } bigWin;

  /// Windows and bonus screens (hidden frames their own screens fill).
  struct Screens {
    ElementPtr menu, paytable, help, options, achievements, statistics, shop, moreApps, history;
    ElementPtr rewards;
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
