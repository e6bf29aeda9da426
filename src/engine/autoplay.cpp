/*
 * Plays a chosen number of spins unattended, under stop rules the player sets in a panel. The
 * panel's presses edit rules_ and redraw it, and start copies the spin count into left_ and enters
 * step. From there step starts a spin, machineIdle schedules the next step after a pause, and step
 * retries while the machine is busy. Every ending of a run goes through stop, which records the
 * reason. One pending event at most exists at a time, held in pending_.
 */
#include "engine/autoplay.hpp"

#include "fx/global_functions.hpp"

namespace zestrel::engine {

namespace {

using platform::PressEvent;

constexpr int kPlain = 1, kChosen = 2;
// Must name every key wirePanel uses on the panel's controls, since unwirePanel removes only
// these; a key left out would leave its listener behind after the panel closes.
constexpr const char* kAllKeys[] = {"chooseSpins", "chooseWin",     "toggleFeature", "cashDown",
                                    "cashUp",      "startAutoplay", "closeAutoplay"};

// True for root itself as well as for anything below it; a null element gives false.
bool inside(const platform::Element* e, const platform::Element& root) {
  for (; e != nullptr; e = e->parent())
    if (e == &root) return true;
  return false;
}

}  // namespace

Autoplay::Autoplay(platform::Platform& pf, Parts parts, const machine::MachineView& view,
                   SpinCycle& spins, fx::Sounds& sounds, fx::Celebration& celebration,
                   std::function<bool()> mayPress)
    : pf_(pf),
      s_(parts),
      view_(view),
      spins_(spins),
      sounds_(sounds),
      celebration_(celebration),
      mayPress_(std::move(mayPress)) {}

// The pending event and the listeners capture this, so all are withdrawn, whether or not the panel
// is open or a run is under way.
Autoplay::~Autoplay() {
  if (pending_ != 0) pf_.scheduler.cancel(pending_);
  unwirePanel();
  view_.machine->removePressListener("stopAutoplay");
  pf_.input.removeDeactivateListener("stopAutoplay");
}

bool Autoplay::panelOpen() const {
  return view_.autoplay.panel->visible;
}

void Autoplay::pressAuto() {
  if (running_) return stop(Stop::Press);
  sounds_.playBtn();
  if (panelOpen())
    closePanel();
  else
    openPanel();
}

void Autoplay::openPanel() {
  // The second test keeps an open panel from being wired twice.
  if (running_ || panelOpen()) return;
  view_.autoplay.panel->visible = true;
  view_.autoplay.veil->visible = true;
  showChoices();
  wirePanel();
}

void Autoplay::closePanel() {
  if (!panelOpen()) return;
  unwirePanel();
  view_.autoplay.panel->visible = false;
  view_.autoplay.veil->visible = false;
}

void Autoplay::wirePanel() {
  const auto& a = view_.autoplay;
  // Button i stands for entry i of kSpinCounts, so the table and the buttons must keep the same
  // order and length; the win buttons pair with kWinTimes likewise.
  for (std::size_t i = 0; i < a.spins.size(); ++i)
    a.spins[i]->addPressListener("chooseSpins", [this, i](const PressEvent&) {
      sounds_.playBtn();
      rules_.spins = kSpinCounts[i];
      showChoices();
    });
  for (std::size_t i = 0; i < a.win.size(); ++i)
    a.win[i]->addPressListener("chooseWin", [this, i](const PressEvent&) {
      sounds_.playBtn();
      rules_.winTimes = kWinTimes[i];
      showChoices();
    });
  a.feature->addPressListener("toggleFeature", [this](const PressEvent&) {
    sounds_.playBtn();
    rules_.stopOnFeature = !rules_.stopOnFeature;
    showChoices();
  });
  a.cashDown->addPressListener("cashDown", [this](const PressEvent&) {
    // cashBelow is an index into kCashBelowDollars, not an amount. At either end of the table the
    // press only thumps, which keeps the index valid for showChoices.
    if (rules_.cashBelow == 0) return sounds_.playThump();
    sounds_.playBtn();
    --rules_.cashBelow;
    showChoices();
  });
  a.cashUp->addPressListener("cashUp", [this](const PressEvent&) {
    if (rules_.cashBelow + 1 >= kCashBelowDollars.size()) return sounds_.playThump();
    sounds_.playBtn();
    ++rules_.cashBelow;
    showChoices();
  });
  a.startBtn->addPressListener("startAutoplay", [this](const PressEvent&) { start(); });
  for (const auto& close : {a.closeBtn, a.veil})
    close->addPressListener("closeAutoplay", [this](const PressEvent&) {
      sounds_.playBtn();
      closePanel();
    });
  // A press anywhere else on the machine (a key presses its buttons past the veil) closes it too.
  view_.machine->addPressListener("closeAutoplay", [this](const PressEvent& e) {
    // The auto button is left out because pressAuto toggles the panel itself; closing it here too
    // could make the same press open it again.
    if (!inside(e.target, *view_.controls.autoBtn)) closePanel();
  });
}

void Autoplay::unwirePanel() {
  const auto& a = view_.autoplay;
  std::vector<platform::ElementPtr> all{a.feature,  a.cashDown, a.cashUp,
                                        a.startBtn, a.closeBtn, a.veil};
  all.insert(all.end(), a.spins.begin(), a.spins.end());
  all.insert(all.end(), a.win.begin(), a.win.end());
  // Tries every key on every control, though each control was given just one, so removing an
  // absent key has to be harmless.
  for (const auto& e : all)
    for (const char* key : kAllKeys) e->removePressListener(key);
  view_.machine->removePressListener("closeAutoplay");
}

void Autoplay::showChoices() {
  const auto& a = view_.autoplay;
  for (std::size_t i = 0; i < a.spins.size(); ++i)
    a.spins[i]->gotoAndStop(kSpinCounts[i] == rules_.spins ? kChosen : kPlain);
  for (std::size_t i = 0; i < a.win.size(); ++i)
    a.win[i]->gotoAndStop(kWinTimes[i] == rules_.winTimes ? kChosen : kPlain);
  a.feature->gotoAndStop(rules_.stopOnFeature ? kChosen : kPlain);
  a.feature->find("textBox")->setText(rules_.stopOnFeature ? "ON" : "OFF");
  a.featureNote->setText(rules_.stopOnFeature ? "Stops on any bonus game or free spins"
                                              : "Free spins play on; a bonus game still stops it");
  const auto dollars = kCashBelowDollars[rules_.cashBelow];
  a.cashBox->setText(dollars == 0
                         ? "OFF"
                         : fx::GlobalFunctions::format(static_cast<double>(dollars), true, false));
}

void Autoplay::showSpinsLeft() {
  const auto& c = view_.controls;
  c.autoLeftBox->setText(running_ ? std::to_string(left_) + " LEFT" : "");
  c.autoBtn->gotoAndStop(running_ ? 2 : 1);
  if (running_) {
    // While a run is on, the spin button reads STOP. Otherwise its label is rewritten only when it
    // has no stopReels listener, so a label set for turning reels stays.
    c.spinBox->setText("STOP");
  } else if (!c.spinBtn->hasPressListener("stopReels")) {
    c.spinBox->setText(s_.freeSpins.total == 0 ? "SPIN" : "FREE");
  }
}

void Autoplay::start() {
  sounds_.playBtn();
  // The panel must be shut before step runs, since step treats an open panel as a reason to wait.
  closePanel();
  if (running_) return;
  const auto& bank = s_.bank;
  if (bank.bet == 0 || bank.lines == 0) {
    spins_.winDisplay().message(bank.bet == 0 ? "Please tap the BET button to add a bet."
                                              : "Please tap the LINES button to add a line.");
    lastStop_ = Stop::NoBet;
    return;
  }
  running_ = true;
  left_ = rules_.spins;
  lastStop_ = Stop::None;
  // Every press on the machine from now on, but START's own on its way up.
  view_.machine->addPressListener("stopAutoplay", [this](const PressEvent& e) {
    if (!inside(e.target, *view_.autoplay.panel)) playerActed();
  });
  pf_.input.addDeactivateListener("stopAutoplay", [this] { stop(Stop::Focus); });
  showSpinsLeft();
  step();
}

void Autoplay::stop(Stop why) {
  // Only the first reason counts: a later call finds the run over and leaves lastStop_ alone. A
  // spin already turning is not halted here, only the next event is dropped.
  if (!running_) return;
  running_ = false;
  lastStop_ = why;
  if (pending_ != 0) pf_.scheduler.cancel(pending_);
  pending_ = 0;
  view_.machine->removePressListener("stopAutoplay");
  pf_.input.removeDeactivateListener("stopAutoplay");
  showSpinsLeft();
}

void Autoplay::schedule(platform::TimeMs ms, void (Autoplay::*what)()) {
  // A new event replaces the waiting one, so two chains of steps can never run side by side.
  if (pending_ != 0) pf_.scheduler.cancel(pending_);
  pending_ = pf_.scheduler.after(ms, [this, what] {
    // Cleared before the call, because the method called may schedule again and must not cancel
    // the event that is running.
    pending_ = 0;
    (this->*what)();
  });
}

void Autoplay::machineIdle() {
  if (!running_) return;
  showSpinsLeft();
  // The pause depends on the last spin's win and on the quick spin setting, giving four lengths.
  const bool won = s_.spin.win > 0;
  const bool quick = s_.prefs.quickSpin;
  schedule(
      won ? (quick ? kQuickWinPauseMs : kWinPauseMs) : (quick ? kQuickLossPauseMs : kLossPauseMs),
      &Autoplay::step);
}

void Autoplay::step() {
  if (!running_) return;
  const auto& c = view_.controls;
  // Only a spin the player could start by hand: the machine takes its input, nothing covers it,
  // and a celebration has had its time. Otherwise the machine's next idle moment (or a retry)
  // comes back here.
  const bool idle = c.spinBtn->hasPressListener("spinReels") &&
                    view_.notices.result->currentFrame() == 1 && !panelOpen();
  if (!idle || !mayPress_()) return schedule(kRetryMs, &Autoplay::step);
  if (celebration_.active()) return schedule(kRetryMs, &Autoplay::step);
  const auto& bank = s_.bank;
  // Tested only once the machine is idle again, so the last spin plays out first. With 10 spins
  // chosen, the tenth starts with left_ at 0 and the step after it ends the run as Done.
  if (left_ <= 0) return stop(Stop::Done);
  if (bank.bet == 0 || bank.lines == 0) return stop(Stop::NoBet);
  // Cash exactly at the limit plays on. The bet is counted in credits, so the next test converts
  // it with worth before comparing it with cash.
  if (bank.cash < rules_.cashLimit()) return stop(Stop::CashBelow);
  if (bank.cash < rules::worth(bank.totalBet(), bank.creditValue)) return stop(Stop::CashShort);
  --left_;
  showSpinsLeft();
  spins_.spinReels();
}

void Autoplay::spinEnding(rules::Credits win) {
  if (!running_ || rules_.winTimes == 0) return;
  // With winTimes at 10 and a total bet of 50 credits, a win of 500 stops the run and 499 does
  // not. A winTimes of 0 turns the rule off.
  if (win >= static_cast<rules::Credits>(rules_.winTimes) * s_.bank.totalBet()) stop(Stop::Win);
}

void Autoplay::bonusAhead() {
  // Ignores stopOnFeature: a bonus game ends the run whichever way that switch is set.
  stop(Stop::Bonus);
}

void Autoplay::freeSpinsAhead() {
  if (!running_) return;
  if (rules_.stopOnFeature) return stop(Stop::FreeSpins);
  // The run goes on, so the notice is pressed for the player after a delay.
  schedule(kNoticePressMs, &Autoplay::pressNotice);
}

void Autoplay::freeSpinsOver() {
  if (running_) schedule(kNoticePressMs, &Autoplay::pressNotice);
}

void Autoplay::pressNotice() {
  if (!running_) return;
  auto* btn = view_.notices.result->child("notifier")->child("btn");
  // Frame 1 is the state step takes as no notice showing. The player may have dismissed the notice
  // during the delay, and then there is nothing to press.
  if (view_.notices.result->currentFrame() == 1 || !btn->hasPressListeners()) return;
  pf_.stage.press(*btn);
}

void Autoplay::playerActed() {
  stop(Stop::Press);
}

}  // namespace zestrel::engine
