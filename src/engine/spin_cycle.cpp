// One spin from its start to its end, respins, and the cycling win display.
#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::activateSpin(SpinKind kind) {
  freeSpinTrigger = false;
  trophyTrigger = false;
  if (betInPlay == 0) {
    winnerBox->setText("Please tap the BET button to add a bet.");
    winnerBox->leadCount = 0;
    winnerBox->textColor = kWinnerTextColor;
    return;
  }
  if (linesInPlay == 0) {
    winnerBox->setText("Please tap the LINES button to add a line.");
    winnerBox->leadCount = 0;
    winnerBox->textColor = kWinnerTextColor;
    return;
  }
  playMusic01();
  removeMainListeners();
  if (displayWinDelay->running()) {
    displayWinDelay->stop();
    displayWinDelay->removeListener("displayWin");
  }
  winnerBox->setText(kind == SpinKind::Respin ? "RESPIN!" : "GOOD LUCK!");
  winnerBox->leadCount = 0;
  winnerBox->textColor = kWinnerTextColor;
  win = 0;
  displayWinArray.clear();
  if (kind != SpinKind::Free) {
    if (kind == SpinKind::Paid) {
      const double stake = roundCents(betInPlay * linesInPlay * creditValue);
      totalLost = roundCents(totalLost + stake);
      cash = roundCents(cash - stake);
      if (cash < 0) cash = 0;
    }
    bonusTrigger = false;
    bonusMultiplier = 0;
    spinBox->setText("STOP");
    spinBtn->addPressListener("stopReels", [this](const platform::PressEvent&) { stopReels(); });
  } else {
    lastFreeSpin = totalFreeSpins == 1;
    totalFreeSpins -= 1;
    freeSpinBtn->find("textBox")->setText(fx::GlobalFunctions::numberText(totalFreeSpins));
    bonusTrigger = false;
  }
  paidBox->setText("0");
  pushCashCredits();
  for (auto& l : lines) l->visible = false;
  buildSymbols();
  const bool freeInPlay = freeSpinsInPlay();
  double lastDelay = 0;
  for (int k = 0; k < 5; ++k) {
    const double d = (k + 1) * 1000 + static_cast<int>(u() * 1001);
    const bool wild = k == wildReel;
    if (wild) {
      playRespin();
      showFeatureNotice("WILD");
    }
    reels[static_cast<std::size_t>(k)]->spinReel(
        d, randomSymbols[static_cast<std::size_t>(k)], wild, !wild && freeInPlay,
        [this](const std::string& name) { pullSingleReel(name); });
    lastDelay = d;
  }
  reelTimer = std::make_unique<platform::Timer>(pf.scheduler,
                                                static_cast<platform::TimeMs>(lastDelay + 500), 1);
  reelTimer->addListener("endSpin", [this] { endSpin(); });
  reelTimer->start();
  buildReadings();
  checkLines();
}

void SlotGame::endSpin() {
  const bool L = lastFreeSpin;
  stopMusic01();
  if (reelTimer) {
    reelTimer->stop();
    reelTimer->removeListener("endSpin");
  }
  spinBtn->removePressListener("stopReels");
  spinBox->setText(totalFreeSpins == 0 ? "SPIN" : "FREE");
  if (win > 0) {
    playWin();
    paidBox->setText(global->addCommas(win));
    cash = roundCents(cash + win * creditValue);
    displayWinArray.insert(displayWinArray.begin(), WinEntry{paidBox->text(), -1});
  }
  const bool noBonus = !bonusTrigger;
  const bool noFreeLeft = totalFreeSpins == 0;
  if (noBonus && noFreeLeft && !L && !trophyTrigger) {
    addMainListeners();
  } else if (!noBonus) {
    triggerBonus();
  } else if (!noFreeLeft) {
    activateFreeSpins(false);
  }
  if (noBonus && noFreeLeft && !L && trophyTrigger) playAchievement();
  if (!displayWinArray.empty()) {
    displayWinPosition = 0;
    displayWin();
  }
  if (L) activateFreeSpins(true);
  if (cash <= 0) cash = defaultCash;
  pushCashCredits();
  checkGameData();
  if (respinBonus->boolean(0) && !bonusTrigger && win == 0 && totalFreeSpins == 0 && !L)
    triggerRespin();
  if (!bonusTrigger && totalFreeSpins == 0 && !L && !trophyTrigger &&
      featureNotifier->currentFrame() == 1)
    tallyGames();
  saveGame();
}

void SlotGame::triggerRespin() {
  const int r = static_cast<int>(u() * 100);
  if (r <= 2 + respinBonus->num(1) + respinBonus->num(2)) {
    playRespin();
    showFeatureNotice("RESPIN");
    activateSpin(SpinKind::Respin);
  }
}

void SlotGame::displayWin() {
  displayWinDelay->stop();
  displayWinDelay->removeListener("displayWin");
  if (displayWinArray.empty()) return;
  if (displayWinPosition >= displayWinArray.size()) displayWinPosition = 0;
  auto showEntry = [this](const WinEntry& e) {
    winnerBox->setText(e.text);
    const bool reverse = e.text.rfind("Reverse", 0) == 0;
    winnerBox->textColor = kEntryColor;
    winnerBox->leadCount = reverse ? 7 : 0;
    winnerBox->leadColor = myFormatColor;
  };
  if (displayWinPosition == 0) {
    if (win > 0) {
      winnerBox->setText("Winner paid: " + displayWinArray[0].text);
      winnerBox->leadCount = 0;
      winnerBox->textColor = kWinnerTextColor;
    } else {
      showEntry(displayWinArray[0]);
    }
    for (std::size_t i = 0; i < lines.size() && i < lineWins[0].size(); ++i)
      lines[i]->visible = lineWins[0][i] || lineWins[1][i];
  } else {
    for (auto& l : lines) l->visible = false;
    const auto& e = displayWinArray[displayWinPosition];
    showEntry(e);
    if (e.line >= 0 && e.line < static_cast<int>(lines.size()))
      lines[static_cast<std::size_t>(e.line)]->visible = true;
  }
  displayWinPosition =
      displayWinPosition + 1 >= displayWinArray.size() ? 0 : displayWinPosition + 1;
  displayWinDelay->reset();
  displayWinDelay->addListener("displayWin", [this] { displayWin(); });
  displayWinDelay->start();
}

void SlotGame::pauseDisplayWin(bool pause) {
  if (displayWinArray.size() <= 1) return;
  if (pause) {
    displayWinDelay->stop();
    displayWinDelay->removeListener("displayWin");
  } else {
    displayWinDelay->addListener("displayWin", [this] { displayWin(); });
    displayWinDelay->start();
  }
}

}  // namespace zestrel::engine
