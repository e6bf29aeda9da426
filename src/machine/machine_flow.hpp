#pragma once
// How the presenters reach each other. Components never call each other: the composition root
// implements these interfaces by handing each move to the component that owns it. They are split
// by concern; a component is given the ones it uses (MachineFlow is all of them, for the root and
// the components that need most).
//
// None of them changes the game's state: that is the model's (machine::Play). They show what the
// model's events said and open or close the input.
#include <array>

#include "rules/money.hpp"
#include "rules/outcome.hpp"
#include "state/events.hpp"
#include "state/play_model.hpp"

namespace zestrel::machine {

using state::Purchase;
using state::SpinKind;

/// The machine's own controls: attached on the idle machine, detached while it plays.
class InputGate {
 public:
  virtual ~InputGate() = default;
  /// Attaches the machine controls (addMainListeners); the stop swipe goes.
  virtual void takeInput() = 0;
  /// Detaches them (removeMainListeners); the stop swipe comes.
  virtual void releaseInput() = 0;
};

/// What a spin's events lead to, shown by the presenter that owns it.
class SpinMoves {
 public:
  virtual ~SpinMoves() = default;
  /// A spin the model started (events: its start) turns on the reels.
  virtual void showSpinStart(SpinKind kind, const state::Events& e) = 0;
  /// The spin in flight ends (its timer, STOP).
  virtual void endSpin() = 0;
  /// Starts reel 0..4 turning towards its three cells, stopping after delayMs.
  virtual void spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild,
                        bool freeSpin) = 0;
  /// Stops every turning reel now and ends the spin (STOP, or the stop swipe).
  virtual void stopReels() = 0;
  virtual bool reelsTurning() const = 0;
  /// Back to "GOOD LUCK!": the win display stops and its messages are cleared.
  virtual void clearWin() = 0;
  virtual void pauseWinDisplay(bool pause) = 0;
  /// A bonus total (credits) has joined the spin's win: its paid message.
  virtual void addBonusToWin(rules::Credits total) = 0;
  /// The series goes on (its notice or its pause), or (summary) its total shows.
  virtual void activateFreeSpins(bool summary) = 0;
  /// The model began a bonus: its pause and then its screen.
  virtual void triggerBonus() = 0;
  /// The achievement sound and notice (playAchievement).
  virtual void showAchievement() = 0;
  /// An interstitial ad is owed now.
  virtual void interstitialDue() = 0;
  /// Shows cash and credits after a change of either.
  virtual void pushCashCredits() = 0;
};

/// The saved game's writes.
class Saves {
 public:
  virtual ~Saves() = default;
  virtual void saveGame() = 0;
  /// Writes the store to storage.
  virtual void flush() = 0;
  /// Writes the store to storage now, or a second after the last write when that was less than a
  /// second ago.
  virtual void flushSoon() = 0;
  /// The daily reward's own keys in the store.
  virtual void writeSavedDate() = 0;
  virtual void writeConsecutive() = 0;
};

/// What the windows ask of the machine.
class WindowCommands {
 public:
  virtual ~WindowCommands() = default;
  /// Buys shop item 0..27 if it can be bought (and saves).
  virtual Purchase purchaseItem(int item) = 0;
  /// A confirmed reset: start cash, no trophies (and saves); the cash boxes show it.
  virtual void resetGame() = 0;
  /// Pays the daily reward on offer and saves.
  virtual void collectReward() = 0;
  /// The progress trophies checked against the statistics.
  virtual void checkProgression() = 0;
  /// EXIT: saves, writes the store to storage and ends the app.
  virtual void exitApp() = 0;
  /// A window (or an ad) is opening over the machine: autoplay stops, its panel and a big-win
  /// celebration go.
  virtual void windowOpening() = 0;
  /// The player changed a comfort (state::Preferences): it takes effect and the settings file
  /// keeps it.
  virtual void preferencesChanged() = 0;
};

class MachineFlow : public InputGate, public SpinMoves, public Saves, public WindowCommands {};

}  // namespace zestrel::machine
