/*
 * Shows a free-spin series and drives it from spin to spin. The model's await state decides
 * whether a call announces a new series or schedules the next spin; the notice's button and the
 * timer both end in startFreeSpins, which asks the model for the spin and hands its events to the
 * machine flow. The summary's button collects the series and gives the machine back. At most one
 * next-spin call is pending, its id in next_, with 0 for none.
 */
#include "engine/free_spins.hpp"

#include <algorithm>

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
      flow_(flow) {}

// The scheduled call holds a raw pointer to this object, so it must not outlive it.
FreeSpinSeries::~FreeSpinSeries() {
  if (next_ != 0) scheduler_.cancel(next_);
}

// Clears the id first: the event has already fired, and nextSpin would otherwise cancel it.
void FreeSpinSeries::nextCall(void* series, std::uint64_t) {
  auto& self = *static_cast<FreeSpinSeries*>(series);
  self.next_ = 0;
  self.nextSpin();
}

platform::TimeMs FreeSpinSeries::pauseMs(bool won) const {
  return state::PlayModel::freeSpinPauseMs(won, prefs_.quickSpin);
}

// Three cases: the summary; a series waiting for its START, where input is released so that the
// button can be pressed; and a series under way, where the next spin is scheduled without a press.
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
    showLook();
    // The series' total, celebrated as it shows (over its notice, which waits for COLLECT).
    celebration_.celebrate(free_.winHold, bank_.totalBet());
    return;
  }
  if (await == state::Await::SeriesStart) {
    flow_.releaseInput();
    sounds_.playZing();
    notices_.showResultNotice(1, "FREE SPINS x" + std::to_string(free_.total), "startFreeSpins",
                              [this] { startFreeSpins(); });
  } else {
    // Replaces a call still pending, so that two calls in a row cannot start two spins.
    if (next_ != 0) scheduler_.cancel(next_);
    next_ = scheduler_.at(scheduler_.now() + std::max<platform::TimeMs>(pauseMs(spin_.win > 0), 0),
                          &FreeSpinSeries::nextCall, this);
  }
  view_.controls.freeSpinBtn->find("textBox")->setText(std::to_string(free_.total));
  showLook();
}

// Reached from the START button and from the timer alike. If the model refuses the spin, the look
// stays as it was and no spin is shown.
void FreeSpinSeries::startFreeSpins() {
  notices_.closeResultNotice("startFreeSpins");
  const Events e = play_.startFreeSpin();
  if (e.has(Events::Refused)) return;
  // The total already holds what this spin has just won, so the award is passed along to be left
  // out of the counter while the reels turn.
  showLook(e.freeSpins);
  flow_.showSpinStart(machine::SpinKind::Free, e);
}

void FreeSpinSeries::nextSpin() {
  if (next_ != 0) {
    scheduler_.cancel(next_);
    next_ = 0;
  }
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
  // (The series' total was celebrated as its summary showed.)
  showLook();
}

void FreeSpinSeries::resumeSeries() {
  showLook();
}

void FreeSpinSeries::showLook(int awardedNow) {
  const auto await = play_.inPlay().await;
  // The look also stays on while START or COLLECT is awaited, whatever inPlay says then.
  const bool on =
      free_.inPlay() || await == state::Await::SeriesStart || await == state::Await::SeriesCollect;
  const auto& look = view_.freeSpinLook;
  look.panel->visible = on;
  for (const auto& e : look.looks) e->gotoAndStop(on ? 2 : 1);
  // When the look goes off, the counter and the series win keep their old texts; they are written
  // again the next time it is on.
  if (!on) return;
  std::string count;
  // (Before the series' first spin, on its notice: how many it holds.)
  if (free_.played > 0) {
    // With 3 played, 7 left and 2 of those just awarded, this reads "FREE SPIN 3 OF 8" (3 + 7 -
    // 2).
    count = "FREE SPIN " + std::to_string(free_.played) + " OF " +
            std::to_string(free_.played + free_.total - awardedNow);
  } else {
    count = std::to_string(free_.total) + " FREE SPINS";
  }
  look.counter->setText(std::move(count));
  global_.addCommas(static_cast<double>(free_.winHold));
  look.seriesWin->setText("SERIES WIN " + global_.commaString);
}

}  // namespace zestrel::engine
