#pragma once
// The machine's moves, as the components ask for them. Components never call each other: the
// composition root implements this interface by handing each move to the component that owns it.
#include <array>

#include "rules/money.hpp"
#include "rules/outcome.hpp"

namespace zestrel::machine {

/// Kinds of spin: paid by a press, a free respin after a spin that won nothing, a free spin of a
/// series.
enum class SpinKind { Paid, Respin, Free };

/// What a press on a shop item came to: bought; refused (owned, or locked behind an earlier item);
/// or the cash is short of the cost.
enum class Purchase { Bought, Refused, CashShort };

class MachineFlow {
 public:
  virtual ~MachineFlow() = default;

  // --- the machine's input ---
  /// Attaches the machine controls (addMainListeners); the stop swipe goes.
  virtual void takeInput() = 0;
  /// Detaches them (removeMainListeners); the stop swipe comes.
  virtual void releaseInput() = 0;

  // --- the spin ---
  virtual void activateSpin(SpinKind kind) = 0;
  virtual void endSpin() = 0;
  /// Starts reel 0..4 turning towards its three cells, stopping after delayMs.
  virtual void spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild,
                        bool freeSpin) = 0;
  /// Stops every turning reel now and ends the spin (STOP, or the stop swipe).
  virtual void stopReels() = 0;
  virtual bool reelsTurning() const = 0;
  /// Back to "GOOD LUCK!": the win display stops, the spin's win and messages are cleared.
  virtual void clearWin() = 0;
  virtual void pauseWinDisplay(bool pause) = 0;
  /// A bonus total (credits) joins the spin's win and its paid message.
  virtual void addBonusToWin(rules::Credits total) = 0;

  // --- what a spin leads to ---
  virtual void activateFreeSpins(bool summary) = 0;
  virtual void triggerBonus() = 0;
  /// The achievement sound and notice (playAchievement).
  virtual void showAchievement() = 0;

  // --- bookkeeping ---
  /// Shows cash and credits after a change of either.
  virtual void pushCashCredits() = 0;
  virtual void checkGameData() = 0;
  virtual void checkProgression() = 0;
  /// Marks a symbol trophy achieved; true when it was not before.
  virtual bool achieveSymbolTrophy(int index) = 0;
  virtual void tallyGames(bool force) = 0;
  virtual void saveGame() = 0;
  /// Writes the store to storage.
  virtual void flush() = 0;
  /// Writes the store to storage now, or a second after the last write when that was less than a
  /// second ago (the end of every spin: a crash or a kill loses at most a second of play).
  virtual void flushSoon() = 0;

  // --- progression: commands on the components that own the state ---
  /// Buys shop item 0..27 if it can be bought (and saves).
  virtual Purchase purchaseItem(int item) = 0;
  /// A confirmed reset: start cash, no trophies (and saves); the cash boxes show it.
  virtual void resetGame() = 0;
  /// Pays the daily reward on offer and saves.
  virtual void collectReward() = 0;
  /// The daily reward's own keys in the store.
  virtual void writeSavedDate() = 0;
  virtual void writeConsecutive() = 0;
  /// EXIT: saves, writes the store to storage and ends the app.
  virtual void exitApp() = 0;

  // --- comforts ---
  /// A window (or an ad) is opening over the machine: autoplay stops, its panel and a big-win
  /// celebration go.
  virtual void windowOpening() = 0;
  /// The player changed a comfort (state::Preferences): it takes effect and the settings file
  /// keeps it.
  virtual void preferencesChanged() = 0;
};

}  // namespace zestrel::machine
