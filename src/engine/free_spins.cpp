#include "engine/free_spins.hpp"

namespace zestrel::engine {

using state::Events;

FreeSpinSeries::FreeSpinSeries(platform::Scheduler& scheduler, machine::Play& play,
                               const machine::MachineView& view, fx::GlobalFunctions& global,
                               fx::Sounds& sounds, fx::Notices& notices,
                               fx::Celebration& celebration, machine::MachineFlow& flow)
    : scheduler_(scheduler),
      play_(play),
      free_(play.state().freeSpins),
      spin_(play.state().spin),
      prefs_(play.state().prefs),
      bank_(play.state().bank),
      view_(view),
      global_(global),
      sounds_(sounds),
      notices_(notices),
      celebration_(celebration),
      flow_(flow),
      freeSpinDelay_(std::make_unique<platform::Timer>(scheduler, 2000)) {}

platform::TimeMs FreeSpinSeries::pauseMs(bool won) const {
  return state::PlayModel::freeSpinPauseMs(won, prefs_.quickSpin);
}

void FreeSpinSeries::activateFreeSpins(bool summary) {
  const auto await = play_.inPlay().await;
  if (summary) {
    global_.addCommas(static_cast<double>(free_.winHold));
    notices_.showResultNotice(2, "YOU WON " + global_.commaString, "endFreeSpins",
                              [this] { endFreeSpins(); });
    if (free_.winHold > 0)
      sounds_.playApplause();
    else
      sounds_.playAww();
    return;
  }
  if (await == state::Await::SeriesStart) {
    flow_.releaseInput();
    sounds_.playZing();
    notices_.showResultNotice(1, "FREE SPINS x" + std::to_string(free_.total), "startFreeSpins",
                              [this] { startFreeSpins(); });
  } else {
    freeSpinDelay_ = std::make_unique<platform::Timer>(scheduler_, pauseMs(spin_.win > 0));
    freeSpinDelay_->addListener("nextSpin", [this] { nextSpin(); });
    freeSpinDelay_->start();
  }
  view_.controls.freeSpinBtn->find("textBox")->setText(std::to_string(free_.total));
}

void FreeSpinSeries::startFreeSpins() {
  notices_.closeResultNotice("startFreeSpins");
  const Events e = play_.startFreeSpin();
  if (e.has(Events::Refused)) return;
  flow_.showSpinStart(machine::SpinKind::Free, e);
}

void FreeSpinSeries::nextSpin() {
  freeSpinDelay_->removeListener("nextSpin");
  freeSpinDelay_->stop();
  startFreeSpins();
}

void FreeSpinSeries::endFreeSpins() {
  sounds_.playBtn();
  notices_.closeResultNotice("endFreeSpins");
  const Events e = play_.collectSeries();
  if (e.has(Events::Refused)) return;
  if (e.has(Events::Achievement))
    flow_.showAchievement();
  else
    flow_.takeInput();
  celebration_.celebrate(e.paid, bank_.totalBet());
}

}  // namespace zestrel::engine
