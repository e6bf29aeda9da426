// Bets, lines and the credit value, and the two display routines every money change ends with.
#include <cmath>

#include "engine/money.hpp"
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::createCreditValueArray() {
  creditValues = {0.01, 0.02, 0.05, 0.1};
  const std::pair<bool, double> extra[] = {{unlock25, 0.25}, {unlock50, 0.5}, {unlock100, 1},
                                           {unlock200, 2},   {unlock300, 3},  {unlock500, 5},
                                           {unlock1000, 10}};
  for (const auto& [on, v] : extra)
    if (on) creditValues.push_back(v);
  creditValues.push_back(20);
}

std::string SlotGame::creditLabel(double value) {
  // Appended rather than "lit" + string: GCC 12 misreports that form at -O3 (-Wrestrict).
  if (value >= 1) return std::string("$").append(fx::GlobalFunctions::numberText(value));
  return fx::GlobalFunctions::numberText(std::round(value * 100)).append("\xC2\xA2");  // ¢
}

void SlotGame::writeCreditLabel() {
  creditBtn->find("textBox")->setText(creditLabel(creditValue));
}

double SlotGame::credits() const {
  return creditsFor(cash, creditValue);
}

void SlotGame::toggleCredits() {
  playCoinDrop();
  createCreditValueArray();
  std::size_t next = 0;
  for (std::size_t i = 0; i + 1 < creditValues.size(); ++i) {
    if (toCents(creditValues[i]) == toCents(creditValue)) {
      next = i + 1;
      break;
    }
  }
  creditValue = creditValues[next];
  writeCreditLabel();
  pushCashCredits();
  saveGame();
}

void SlotGame::checkMax() {
  maxLines = 15;
  static constexpr double kBase[] = {21, 22, 23, 24, 26, 28, 30};
  double base = 20;
  for (int i = 6; i >= 0; --i) {
    if (unlockMax[static_cast<std::size_t>(i)]) {
      base = kBase[i];
      break;
    }
  }
  maxBet = base + 5;
}

void SlotGame::addBet() {
  playCoinIn();
  checkMax();
  betInPlay = betInPlay >= maxBet ? 1 : betInPlay + 1;
  pushTotalBet();
}

void SlotGame::addLine() {
  playLine();
  checkMax();
  linesInPlay = linesInPlay >= maxLines ? 1 : linesInPlay + 1;
  pushTotalBet();
  for (int k = 1; k <= static_cast<int>(maxLines) && k <= static_cast<int>(lines.size()); ++k)
    lines[static_cast<std::size_t>(k - 1)]->visible = k <= linesInPlay;
}

void SlotGame::pushTotalBet() {
  using fx::GlobalFunctions;
  betBox->setText(GlobalFunctions::numberText(betInPlay));
  linesBox->setText(GlobalFunctions::numberText(linesInPlay));
  totalBetBox->setText(GlobalFunctions::numberText(betInPlay * linesInPlay));
  if (displayWinDelay->running()) {
    displayWinDelay->stop();
    displayWinDelay->removeListener("displayWin");
  }
  winnerBox->setText("GOOD LUCK!");
  winnerBox->leadCount = 0;
  winnerBox->textColor = kWinnerTextColor;
  win = 0;
  displayWinArray.clear();
  paidBox->setText("0");
}

void SlotGame::pushCashCredits() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", cash);
  using Amounts = std::vector<fx::GlobalFunctions::Amount>;
  using Boxes = std::vector<platform::Element*>;
  global->addCommas(Amounts{std::string(buf)}, Boxes{cashBox.get()}, true, true);
  global->addCommas(Amounts{credits()}, Boxes{creditsBox.get()}, false, false);
}

}  // namespace zestrel::engine
