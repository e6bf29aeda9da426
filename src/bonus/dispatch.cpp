// The controller's side of every bonus: the trigger and its dramatic pause, paying the total, and
// handing control back to the machine. The four games plug in at showBonus.
#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::triggerBonus() {
  removeMainListeners();
  bonusesPlayed += 1;
  playDramaticBonus();
  bonusDelay->reset();
  bonusDelay->addListener("showBonus", [this] { showBonus(); });
  bonusDelay->start();
}

void SlotGame::showBonus() {
  pauseDisplayWin(true);
  bonusDelay->stop();
  bonusDelay->reset();
  bonusDelay->removeListener("showBonus");
  // Until the bonus games are in, a bonus ends at once with nothing won.
  if (bonusMultiplier > 5) bonusMultiplier = 5;
  if (bonusMultiplier == 0) bonusMultiplier = 1;
  endBonusNotifier(0);
}

void SlotGame::endBonusNotifier(double total) {
  stopMusic02();
  playApplause();
  cash = roundCents(cash + total * creditValue);
  pushCashCredits();
  if (bestBonusWin < total) bestBonusWin = total;
  if (win == 0) {
    displayWinArray.insert(displayWinArray.begin(), WinEntry{global->addCommas(total), -1});
  } else if (!displayWinArray.empty()) {
    displayWinArray[0] = WinEntry{global->addCommas(win + total), -1};
  }
  win += total;
  totalWon = roundCents(totalWon + total * creditValue);
  paidBox->setText(global->addCommas(win));
  showResultNotice(2, "YOU WON " + global->addCommas(total) + "!", "removeBonusNotifier",
                   [this] { removeBonusNotifier(); });
  checkProgression();
  so->flush();
}

void SlotGame::removeBonusNotifier() {
  tallyGames(true);
  playBtn();
  pauseDisplayWin(false);
  closeResultNotice("removeBonusNotifier");
  if (trophyTrigger && totalFreeSpins == 0)
    playAchievement();
  else if (totalFreeSpins > 0)
    activateFreeSpins(false);
  else
    addMainListeners();
}

}  // namespace zestrel::engine
