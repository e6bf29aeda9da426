/*
 * Shows a spin from the button press to its payout, while the play model decides what happens. The
 * model answers a press or an end of spin with a set of Events flags, and the code here turns them
 * into texts, sounds, reel starts and calls on the flow. Paid spins, respins and resumed spins
 * meet in turnReels, which reads an outcome already held by the model and schedules a single end
 * event. That event goes out through the flow, and endSpin settles the display and may start a
 * respin at once.
 */
#include "engine/spin_cycle.hpp"

#include "rules/evaluation.hpp"

namespace zestrel::engine {

using machine::SpinKind;
using state::Events;

SpinCycle::SpinCycle(platform::Platform& pf, machine::Play& play, const machine::MachineView& view,
                     fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
                     fx::Celebration& celebration, machine::MachineFlow& flow)
    : pf_(pf),
      play_(play),
      view_(view),
      global_(global),
      sounds_(sounds),
      notices_(notices),
      celebration_(celebration),
      flow_(flow),
      winDisplay_(pf.scheduler, view, play.state().spin, play.state().bank, play.state().prefs) {}

// The scheduled event holds a plain pointer to this object, so it must not outlive it.
SpinCycle::~SpinCycle() {
  if (endEvent_ != 0) pf_.scheduler.cancel(endEvent_);
}

void SpinCycle::spinReels() {
  const Events e = play_.press();
  if (e.has(Events::Refused)) return;
  if (e.has(Events::BonusTriggered)) return flow_.triggerBonus();
  showSpinStart(SpinKind::Paid, e);
}

// The bet is checked first: with neither bet nor lines, only the BET message appears and no reel
// turns.
void SpinCycle::showSpinStart(SpinKind kind, const Events& e) {
  if (e.has(Events::NoBet)) return winDisplay_.message("Please tap the BET button to add a bet.");
  if (e.has(Events::NoLines))
    return winDisplay_.message("Please tap the LINES button to add a line.");
  turnReels(kind);
}

void SpinCycle::turnReels(SpinKind kind) {
  const auto& st = play_.state();
  const auto& spin = st.spin;
  const auto& free = st.freeSpins;
  ++spinsStarted_;
  celebration_.cancel();
  sounds_.playMusic01();
  flow_.releaseInput();
  winDisplay_.stop();
  winDisplay_.message(kind == SpinKind::Respin ? "RESPIN!" : "GOOD LUCK!");
  // Emptied here and refilled with line wins at the bottom of this method; endSpin starts showing
  // them.
  auto& entries = winDisplay_.entries();
  entries.clear();
  const auto& controls = view_.controls;
  if (kind != SpinKind::Free) {
    controls.spinBox->setText("STOP");
    stopListener_ = controls.spinBtn->addPressListener(
        "stopReels", [this](const platform::PressEvent&) { flow_.stopReels(); });
  } else {
    controls.freeSpinBtn->find("textBox")->setText(std::to_string(free.total));
  }
  view_.meters.paidBox->setText("0");
  flow_.pushCashCredits();
  for (auto& l : view_.lines) l->visible = false;
  const bool freeInPlay = free.inPlay();
  const bool quick = st.prefs.quickSpin;
  const auto& stops = play_.inPlay().stopMs;
  int lastDelay = 0;
  for (int k = 0; k < rules::kReels; ++k) {
    const int d = quick ? kQuickStopMs : stops[static_cast<std::size_t>(k)];
    // With free spins in play and wildReel 2, reel 2 gets wild true and free false, and the others
    // the reverse.
    const bool wild = k == spin.grid.wildReel;
    if (wild) {
      sounds_.playRespin();
      notices_.showFeatureNotice("WILD");
    }
    flow_.spinReel(k, d, spin.grid.cells[static_cast<std::size_t>(k)], wild, !wild && freeInPlay);
    lastDelay = d;
  }
  // The spin's end, at its time (a plain call, no closure).
  const platform::TimeMs endMs = lastDelay + (quick ? kQuickEndMs : kEndAfterLastStopMs);
  // At most one end may be pending, or an earlier spin's event would end this one too soon.
  if (endEvent_ != 0) pf_.scheduler.cancel(endEvent_);
  endEvent_ =
      pf_.scheduler.at(pf_.scheduler.now() + (endMs < 0 ? 0 : endMs), &SpinCycle::endCall, this);
  // The spin's messages, known before any reel stops.
  for (const rules::LineWin& w : spin.result.wins)
    entries.push_back(WinEntry::forLine(w, st.bank.bet, rules::lineWinCells(w, spin.grid)));
}

void SpinCycle::endCall(void* cycle, std::uint64_t) {
  auto& self = *static_cast<SpinCycle*>(cycle);
  // Cleared before the call, since the event has fired: a respin begun inside it stores a new id
  // that must survive.
  self.endEvent_ = 0;
  self.flow_.endSpin();
}

// Turns the reels for the spin the model already has in play, without a new press.
void SpinCycle::resumeSpin() {
  turnReels(play_.inPlay().kind);
}

void SpinCycle::endSpin() {
  const auto& st = play_.state();
  // A spin that ends while the feature notice still shows is not counted for the interstitial. A
  // quick spin ends while the notice of its own wild reel may still show, where a spin of the
  // usual length would have seen it go: there only a respin counts, so that both count the same.
  const bool featureShowing = !st.prefs.quickSpin && view_.notices.feature->currentFrame() != 1;
  const Events e = play_.endSpin(featureShowing);
  // Leaves before anything is touched, so a refused end keeps the pending event and the STOP
  // listener.
  if (e.has(Events::Refused)) return;
  const auto& free = st.freeSpins;
  const auto& controls = view_.controls;
  ++spinsEnded_;
  sounds_.stopMusic01();
  // Still set when the spin ends ahead of its timer.
  if (endEvent_ != 0) {
    pf_.scheduler.cancel(endEvent_);
    endEvent_ = 0;
  }
  controls.spinBtn->removePressListener(stopListener_);
  stopListener_ = 0;
  controls.spinBox->setText(free.total == 0 ? "SPIN" : "FREE");
  auto& entries = winDisplay_.entries();
  if (e.has(Events::Paid)) {
    sounds_.playWin();
    view_.meters.paidBox->setText(global_.addCommas(static_cast<double>(e.paid)));
    entries.insert(entries.begin(), WinEntry{view_.meters.paidBox->text(), -1});
  }
  // The first match wins, so input is taken back here only when the model reports idle.
  if (e.has(Events::Idle)) {
    flow_.takeInput();
  } else if (e.has(Events::BonusTriggered)) {
    flow_.triggerBonus();
  } else if (e.has(Events::SeriesNotice | Events::FreeSpinDue)) {
    flow_.activateFreeSpins(false);
  }
  if (e.has(Events::Achievement)) flow_.showAchievement();
  winDisplay_.start();
  if (e.has(Events::SeriesSummary)) flow_.activateFreeSpins(true);
  flow_.pushCashCredits();
  if (e.has(Events::Respin)) {
    sounds_.playRespin();
    notices_.showFeatureNotice("RESPIN");
    turnReels(SpinKind::Respin);
  }
  if (e.has(Events::InterstitialDue)) flow_.interstitialDue();
  // Comes after the respin because turnReels cancels a celebration; e still describes the spin
  // that ended.
  if (e.has(Events::Celebrate)) celebration_.celebrate(e.paid, st.bank.totalBet());
}

void SpinCycle::clearWin() {
  winDisplay_.clear();
  view_.meters.paidBox->setText("0");
}

void SpinCycle::addBonusToWin(rules::Credits total) {
  auto& entries = winDisplay_.entries();
  // The model has added the total to the spin's win already.
  const rules::Credits win = play_.state().spin.win;
  // Equal means nothing was won before the bonus, so a paid entry is added at the front. With 30
  // won and a bonus of 200, win is 230 and the front entry is replaced by 230.
  if (win == total) {
    entries.insert(entries.begin(), WinEntry{global_.addCommas(static_cast<double>(total)), -1});
  } else if (!entries.empty()) {
    entries[0] = WinEntry{global_.addCommas(static_cast<double>(win)), -1};
  }
  view_.meters.paidBox->setText(global_.addCommas(static_cast<double>(win)));
}

}  // namespace zestrel::engine
