/*
 * Runs a free-spin series as a cycle between this class and the machine flow. The announcement's
 * button starts the first spin; each later activateFreeSpins(false) adds the spin's win and starts
 * a timer that leads to the next spin. activateFreeSpins(true) adds the last win and shows the
 * total. That total is kept in free_.winHold, which must stay intact from the announcement until
 * endFreeSpins hands it to the celebration.
 */
#include "engine/free_spins.hpp"

namespace zestrel::engine {

FreeSpinSeries::FreeSpinSeries(platform::Scheduler& scheduler, state::FreeSpins& freeSpins,
                               const state::Spin& spin, const state::Preferences& prefs,
                               const state::Bank& bank, const machine::MachineView& view,
                               fx::GlobalFunctions& global, fx::Sounds& sounds,
                               fx::Notices& notices, fx::Celebration& celebration,
                               machine::MachineFlow& flow)
    : scheduler_(scheduler),
      free_(freeSpins),
      spin_(spin),
      prefs_(prefs),
      bank_(bank),
      view_(view),
      global_(global),
      sounds_(sounds),
      notices_(notices),
      celebration_(celebration),
      flow_(flow),
      freeSpinDelay_(std::make_unique<platform::Timer>(scheduler, 2000)) {}

platform::TimeMs FreeSpinSeries::pauseMs(bool won) const {
  if (prefs_.quickSpin) return won ? 1600 : 800;
  return won ? 4000 : 2000;
}

void FreeSpinSeries::activateFreeSpins(bool summary) {
  if (summary) {
    // The last spin reaches this branch instead of the pause below, so its win is added here: 120
    // held and 30 just won show as 150.
    free_.winHold += spin_.win;
    free_.last = false;
    global_.addCommas(static_cast<double>(free_.winHold));
    notices_.showResultNotice(2, "YOU WON " + global_.commaString, "endFreeSpins",
                              [this] { endFreeSpins(); });
    if (free_.winHold > 0)
      sounds_.playApplause();
    else
      sounds_.playAww();
    return;
  }
  if (free_.trigger) {
    // Starts the total at zero; the win of the spin that triggered the series is not added to it.
    free_.winHold = 0;
    flow_.releaseInput();
    sounds_.playZing();
    notices_.showResultNotice(1, "FREE SPINS x" + std::to_string(free_.total), "startFreeSpins",
                              [this] { startFreeSpins(); });
  } else {
    free_.winHold += spin_.win;
    // A new timer for each pause, since its length depends on whether this spin won.
    freeSpinDelay_ = std::make_unique<platform::Timer>(scheduler_, pauseMs(spin_.win > 0));
    freeSpinDelay_->addListener("nextSpin", [this] { nextSpin(); });
    freeSpinDelay_->start();
  }
  view_.controls.freeSpinBtn->find("textBox")->setText(std::to_string(free_.total));
}

void FreeSpinSeries::startFreeSpins() {
  // nextSpin also comes through here, so the notice is closed before later spins too, not just
  // after the announcement.
  notices_.closeResultNotice("startFreeSpins");
  flow_.activateSpin(machine::SpinKind::Free);
}

void FreeSpinSeries::nextSpin() {
  freeSpinDelay_->removeListener("nextSpin");
  freeSpinDelay_->stop();
  startFreeSpins();
}

void FreeSpinSeries::endFreeSpins() {
  sounds_.playBtn();
  notices_.closeResultNotice("endFreeSpins");
  // With a trophy pending the achievement notice comes next, and input is not taken back here.
  if (spin_.trophyTrigger)
    flow_.showAchievement();
  else
    flow_.takeInput();
  celebration_.celebrate(free_.winHold, bank_.totalBet());
}

}  // namespace zestrel::engine
