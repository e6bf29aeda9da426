/*
 * Runs a spin from press to payout. A spin is settled as soon as it starts: the grid is drawn, the
 * reels are sent off towards it, and the line wins are evaluated while they still turn. A one-shot
 * timer set from the last reel's delay then ends the spin, which pays the win and hands control on
 * through the machine flow. Both halves communicate through the shared spin, free-spin and bank
 * state, so the flags set while evaluating must survive until the end of the spin.
 */
#include "engine/spin_cycle.hpp"

#include "rules/evaluation.hpp"

namespace zestrel::engine {

using machine::SpinKind;

// Parts holds references, so the stored copy still works on the caller's state, and that state
// must outlive this object.
SpinCycle::SpinCycle(platform::Platform& pf, Parts parts, const machine::MachineView& view,
                     fx::GlobalFunctions& global, fx::Sounds& sounds, fx::Notices& notices,
                     fx::Celebration& celebration, machine::MachineFlow& flow)
    : pf_(pf),
      s_(parts),
      view_(view),
      global_(global),
      sounds_(sounds),
      notices_(notices),
      celebration_(celebration),
      flow_(flow),
      winDisplay_(pf.scheduler, view, parts.spin, parts.bank, parts.prefs) {}

void SpinCycle::spinReels() {
  const auto& bank = s_.bank;
  // Without a bet or lines no random number is used here, and activateSpin shows the message
  // asking for them.
  if (s_.levels.randomBonusOn && bank.bet > 0 && bank.lines > 0) {
    if (rules::randomBonusHit(pf_.random.game().next(), s_.levels.randomBonusPoints())) {
      // In place of a spin, and like one it starts with no trophy pending: the last spin's was
      // announced already.
      s_.spin.trophyTrigger = false;
      flow_.triggerBonus();
      return;
    }
  }
  activateSpin(SpinKind::Paid);
}

void SpinCycle::buildSymbols() {
  s_.spin.grid = outcome_.draw(s_.levels.symbols, s_.levels.wildReelPoints(), s_.freeSpins.inPlay(),
                               pf_.random.game());
  s_.spin.drawn = true;
}

void SpinCycle::activateSpin(SpinKind kind) {
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  auto& bank = s_.bank;
  free.trigger = false;
  spin.trophyTrigger = false;
  // These two checks come before the spin is counted or any stake is taken, so a refused press
  // costs nothing.
  if (bank.bet == 0) return winDisplay_.message("Please tap the BET button to add a bet.");
  if (bank.lines == 0) return winDisplay_.message("Please tap the LINES button to add a line.");
  ++spinsStarted_;
  celebration_.cancel();
  sounds_.playMusic01();
  flow_.releaseInput();
  winDisplay_.stop();
  winDisplay_.message(kind == SpinKind::Respin ? "RESPIN!" : "GOOD LUCK!");
  spin.win = 0;
  winDisplay_.entries().clear();
  const auto& controls = view_.controls;
  if (kind != SpinKind::Free) {
    // Only a paid spin touches cash and the loss total; a respin shares the rest of this branch,
    // including the STOP button.
    if (kind == SpinKind::Paid) {
      const rules::Cents stake = rules::worth(bank.totalBet(), bank.creditValue);
      s_.stats.totalLost = rules::addCapped(s_.stats.totalLost, stake);
      bank.cash -= stake;
      if (bank.cash < rules::Cents(0)) bank.cash = rules::Cents(0);
    }
    spin.bonusTrigger = false;
    spin.bonusMultiplier = 0;
    controls.spinBox->setText("STOP");
    controls.spinBtn->addPressListener("stopReels",
                                       [this](const platform::PressEvent&) { flow_.stopReels(); });
  } else {
    // Must be read before the decrement: with 1 left, last becomes true and the total 0; with 3
    // left, last stays false and the total becomes 2.
    free.last = free.total == 1;
    free.total -= 1;
    controls.freeSpinBtn->find("textBox")->setText(std::to_string(free.total));
    spin.bonusTrigger = false;
  }
  view_.meters.paidBox->setText("0");
  flow_.pushCashCredits();
  for (auto& l : view_.lines) l->visible = false;
  buildSymbols();
  // Taken before checkLines, which can add free spins, so the reels get the state this spin was
  // started in.
  const bool freeInPlay = free.inPlay();
  const bool quick = s_.prefs.quickSpin;
  int lastDelay = 0;
  for (int k = 0; k < rules::kReels; ++k) {
    const int drawn = rules::stopDelayMs(k, pf_.random.game().next());
    const int d = quick ? kQuickStopMs : drawn;
    const bool wild = k == spin.grid.wildReel;
    if (wild) {
      sounds_.playRespin();
      notices_.showFeatureNotice("WILD");
    }
    flow_.spinReel(k, d, spin.grid.cells[static_cast<std::size_t>(k)], wild, !wild && freeInPlay);
    lastDelay = d;
  }
  respinStarted_ = false;
  // After the loop lastDelay belongs to the fifth reel. A quick spin therefore ends at 400 + 150 =
  // 550 ms.
  reelTimer_ = std::make_unique<platform::Timer>(
      pf_.scheduler, lastDelay + (quick ? kQuickEndMs : kEndAfterLastStopMs), 1);
  reelTimer_->addListener("endSpin", [this] { flow_.endSpin(); });
  reelTimer_->start();
  checkLines();
}

std::string SpinCycle::winText(const rules::LineWin& w) const {
  const std::string lineNo = std::to_string(w.line + 1);
  std::string text;
  if (w.code <= rules::kWild) {
    text.reserve(48);
    text += w.reading == 1 ? "Reverse Line " : "Line ";
    text += lineNo;
    text += " pays ";
    text += std::to_string(s_.bank.bet);
    text += " x ";
    text += fx::GlobalFunctions::format(static_cast<double>(w.pay), false, false);
    if (w.multiplier > 1) {
      text += " x ";
      text += std::to_string(w.multiplier);
    }
    text += " = ";
    text += fx::GlobalFunctions::format(static_cast<double>(w.amount), false, false);
  } else if (w.code == rules::kBonus) {
    text = "Line " + lineNo + " pays BONUS";
  } else {
    text = "Line " + lineNo + " pays " + std::to_string(w.freeSpins) + " FREE SPINS";
  }
  return text;
}

void SpinCycle::checkLines() {
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  rules::evaluate(spin.grid, s_.bank.bet, s_.bank.lines, s_.levels.extraFreeSpins, spin.result);
  for (const rules::LineWin& w : spin.result.wins) {
    if (w.code == rules::kBonus) {
      spin.bonusTrigger = true;
      spin.bonusMultiplier += w.bonusPoints;
    } else if (w.code == rules::kFreeSpin) {
      // Only a win that finds no free spins left marks the start of a series; a further one just
      // lengthens it. From 0, wins of 5 and 10 set the trigger once and leave a total of 15.
      if (free.total == 0) free.trigger = true;
      free.total += w.freeSpins;
      s_.stats.freeSpinsWon += free.total;
      // Free spins won on the last one of a series keep it going, so endSpin continues it instead
      // of showing the summary.
      free.last = false;
    }
    if (w.trophy() >= 0 && flow_.achieveSymbolTrophy(w.trophy())) spin.trophyTrigger = true;
    winDisplay_.entries().push_back({winText(w), w.line});
    // Credits are only added up here; cash receives them in endSpin.
    if (w.code <= rules::kWild) spin.win += w.amount;
  }
}

void SpinCycle::endSpin() {
  auto& spin = s_.spin;
  auto& free = s_.freeSpins;
  auto& bank = s_.bank;
  const auto& controls = view_.controls;
  ++spinsEnded_;
  // The copy fixes how this spin ended, whatever the calls below do to the free-spin state.
  const bool last = free.last;
  sounds_.stopMusic01();
  if (reelTimer_) {
    reelTimer_->stop();
    reelTimer_->removeListener("endSpin");
  }
  controls.spinBtn->removePressListener("stopReels");
  controls.spinBox->setText(free.total == 0 ? "SPIN" : "FREE");
  auto& entries = winDisplay_.entries();
  if (spin.win > 0) {
    sounds_.playWin();
    view_.meters.paidBox->setText(global_.addCommas(static_cast<double>(spin.win)));
    bank.cash = rules::addCapped(bank.cash, rules::worth(spin.win, bank.creditValue));
    // The paid text goes to the front with line -1, where addBonusToWin later expects to find it.
    entries.insert(entries.begin(), WinEntry{view_.meters.paidBox->text(), -1});
  }
  const bool noBonus = !spin.bonusTrigger;
  const bool noFreeLeft = free.total == 0;
  // A bonus takes precedence over free spins. With a trophy pending and nothing else due, the
  // achievement notice is shown and input is not taken back here.
  if (noBonus && noFreeLeft && !last && !spin.trophyTrigger) {
    flow_.takeInput();
  } else if (!noBonus) {
    flow_.triggerBonus();
  } else if (!noFreeLeft) {
    flow_.activateFreeSpins(false);
  }
  if (noBonus && noFreeLeft && !last && spin.trophyTrigger) flow_.showAchievement();
  winDisplay_.start();
  if (last) flow_.activateFreeSpins(true);
  // Checked after the payout, so a win counts before the cash is refilled to the default.
  if (bank.cash <= rules::Cents(0)) bank.cash = bank.defaultCash;
  flow_.pushCashCredits();
  flow_.checkGameData();
  // Whether the feature banner is quiet: a spin followed by a respin is not counted. A quick spin
  // ends while the banner of its own wild reel may still show, where a spin of the usual length
  // would have seen it end; only its respin counts there, so that both count the same spins.
  const bool quick = s_.prefs.quickSpin;
  if (s_.levels.respinOn && !spin.bonusTrigger && spin.win == 0 && free.total == 0 && !last)
    triggerRespin();
  const bool bannerQuiet = quick ? !respinStarted_ : view_.notices.feature->currentFrame() == 1;
  if (!spin.bonusTrigger && free.total == 0 && !last && !spin.trophyTrigger && bannerQuiet)
    flow_.tallyGames(false);
  // A big win of a spin outside a free-spin series, unless a bonus follows it (its respin, if
  // any, has cancelled it already: a respin only follows a spin that won nothing).
  if (!spin.bonusTrigger && free.total == 0 && !last && !free.trigger)
    celebration_.celebrate(spin.win, bank.totalBet());
  flow_.saveGame();
  flow_.flushSoon();
}

void SpinCycle::triggerRespin() {
  if (rules::respinHit(pf_.random.game().next(), s_.levels.respinPoints())) {
    sounds_.playRespin();
    notices_.showFeatureNotice("RESPIN");
    activateSpin(SpinKind::Respin);
    // Set after the call, because activateSpin clears this flag for the spin it starts.
    respinStarted_ = true;
  }
}

void SpinCycle::clearWin() {
  winDisplay_.clear();
  s_.spin.win = 0;
  view_.meters.paidBox->setText("0");
}

// A win above 0 already has its paid text in front, which is replaced; otherwise one is inserted.
// A win of 40 and a bonus of 100 give 140 in both the entry and the paid box.
void SpinCycle::addBonusToWin(rules::Credits total) {
  auto& entries = winDisplay_.entries();
  const rules::Credits win = s_.spin.win;
  if (win == 0) {
    entries.insert(entries.begin(), WinEntry{global_.addCommas(static_cast<double>(total)), -1});
  } else if (!entries.empty()) {
    entries[0] = WinEntry{global_.addCommas(static_cast<double>(win + total)), -1};
  }
  s_.spin.win += total;
  view_.meters.paidBox->setText(global_.addCommas(static_cast<double>(s_.spin.win)));
}

}  // namespace zestrel::engine
