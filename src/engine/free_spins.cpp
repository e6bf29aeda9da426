// The free-spin series: announcement, the spins that follow by themselves, and the summary.
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::activateFreeSpins(bool summary) {
  auto freeCount = [this] {
    freeSpinBtn->find("textBox")->setText(fx::GlobalFunctions::numberText(totalFreeSpins));
  };
  if (summary) {
    winHold += win;
    lastFreeSpin = false;
    global->addCommas(winHold);
    showResultNotice(2, "YOU WON " + global->commaString, "endFreeSpins",
                     [this] { endFreeSpins(); });
    if (winHold > 0)
      playApplause();
    else
      playAww();
    return;
  }
  if (freeSpinTrigger) {
    winHold = 0;
    removeMainListeners();
    playZing();
    showResultNotice(1, "FREE SPINS x" + fx::GlobalFunctions::numberText(totalFreeSpins),
                     "startFreeSpins", [this] { startFreeSpins(); });
  } else {
    winHold += win;
    freeSpinDelay = std::make_unique<platform::Timer>(pf.scheduler, win > 0 ? 4000 : 2000);
    freeSpinDelay->addListener("nextSpin", [this] { nextSpin(); });
    freeSpinDelay->start();
  }
  freeCount();
}

void SlotGame::startFreeSpins() {
  closeResultNotice("startFreeSpins");
  activateSpin(SpinKind::Free);
}

void SlotGame::nextSpin() {
  freeSpinDelay->removeListener("nextSpin");
  freeSpinDelay->stop();
  startFreeSpins();
}

void SlotGame::endFreeSpins() {
  playBtn();
  closeResultNotice("endFreeSpins");
  if (trophyTrigger)
    playAchievement();
  else
    addMainListeners();
}

}  // namespace zestrel::engine
