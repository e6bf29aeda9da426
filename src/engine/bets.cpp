/*
 * Steps the credit value, the bet and the lines held in the shared bank and writes the results
 * into the machine's boxes. Each press plays its sound, derives the values on offer or the limits
 * afresh from the shop levels, changes the bank and then redraws. The credit-value steps also call
 * saveGame, while the bet and line steps go through pushTotalBet, which clears the shown win.
 * previousCredits and maxBetAndLines mostly set the bank just short of the goal and let the
 * forward step finish the work.
 */
#include "engine/bets.hpp"

namespace zestrel::engine {

using fx::GlobalFunctions;
using rules::Cents;

Bets::Bets(state::Bank& bank, const state::ShopLevels& levels, const machine::MachineView& view,
           fx::Sounds& sounds, machine::MachineFlow& flow)
    : bank_(bank), levels_(levels), view_(view), sounds_(sounds), flow_(flow) {}

void Bets::createCreditValueArray() {
  creditValues_ = rules::creditValuesOffered(levels_);
}

std::string Bets::creditLabel(Cents value) {
  // Appended rather than "lit" + string: GCC 12 misreports that form at -O3 (-Wrestrict).
  if (value >= Cents(100)) {
    // Whole dollar amounts use integer division, so 2000 cents gives "$20"; other amounts from a
    // dollar up go through numberText.
    const std::string amount = value.wholeDollars()
                                   ? std::to_string(value.count() / 100)
                                   : GlobalFunctions::numberText(value.dollars());
    return std::string("$").append(amount);
  }
  return std::to_string(value.count()).append("\xC2\xA2");  // ¢
}

void Bets::writeCreditLabel() {
  view_.controls.creditBtn->find("textBox")->setText(creditLabel(bank_.creditValue));
}

rules::Credits Bets::credits() const {
  return rules::creditsFor(bank_.cash, bank_.creditValue);
}

void Bets::toggleCredits() {
  sounds_.playCoinDrop();
  createCreditValueArray();
  // Stays 0 when the current value is the last one or is not on offer, so both cases go to the
  // first value. The list must not be empty.
  std::size_t next = 0;
  for (std::size_t i = 0; i + 1 < creditValues_.size(); ++i) {
    if (creditValues_[i] == bank_.creditValue) {
      next = i + 1;
      break;
    }
  }
  bank_.creditValue = creditValues_[next];
  writeCreditLabel();
  pushCashCredits();
  flow_.saveGame();
}

void Bets::previousCredits() {
  createCreditValueArray();
  std::size_t i = creditValues_.size();  // not found: treated as the first
  for (std::size_t k = 0; k < creditValues_.size(); ++k)
    if (creditValues_[k] == bank_.creditValue) i = k;
  if (i == creditValues_.size()) i = 0;
  const std::size_t n = creditValues_.size();
  // Index 1 is handled here because two back from it would fall below zero. In the other branch,
  // with six values, index 3 goes to 1 and toggleCredits moves it to 2, while index 0 goes to 4
  // and ends on 5, the last. That wrap needs at least two values.
  if (i == 1) {
    bank_.creditValue = creditValues_[0];
    sounds_.playCoinDrop();
    writeCreditLabel();
    pushCashCredits();
    flow_.saveGame();
  } else {
    // Two back, then one forward, so the step sounds and saves like a press.
    bank_.creditValue = i == 0 ? creditValues_[n - 2] : creditValues_[i - 2];
    toggleCredits();
  }
}

void Bets::checkMax() {
  bank_.maxLines = rules::kMaxLines;
  bank_.maxBet = rules::maxBet(levels_);
}

void Bets::addBet() {
  sounds_.playCoinIn();
  checkMax();
  // The test is >= so that a bet above the maximum also returns to 1.
  bank_.bet = bank_.bet >= bank_.maxBet ? 1 : bank_.bet + 1;
  pushTotalBet();
}

void Bets::addLine() {
  sounds_.playLine();
  checkMax();
  bank_.lines = bank_.lines >= bank_.maxLines ? 1 : bank_.lines + 1;
  pushTotalBet();
  // Bounded by the marks the view has as well as by the line maximum; line k has its mark at index
  // k - 1.
  for (int k = 1; k <= bank_.maxLines && k <= static_cast<int>(view_.lines.size()); ++k)
    view_.lines[static_cast<std::size_t>(k - 1)]->visible = k <= bank_.lines;
}

void Bets::maxBetAndLines() {
  checkMax();
  // One below each maximum, so that the two calls below land on it: a maximum of 10 is set to 9
  // and addBet makes it 10. Starting at the maximum would wrap to 1.
  bank_.bet = bank_.maxBet - 1;
  bank_.lines = bank_.maxLines - 1;
  addBet();
  addLine();
}

void Bets::pushTotalBet() {
  const auto& m = view_.meters;
  m.betBox->setText(std::to_string(bank_.bet));
  m.linesBox->setText(std::to_string(bank_.lines));
  m.totalBetBox->setText(std::to_string(bank_.totalBet()));
  flow_.clearWin();
}

void Bets::pushCashCredits() {
  const auto& m = view_.meters;
  m.cashBox->setText(GlobalFunctions::format(bank_.cash.decimalText(), true, true));
  m.creditsBox->setText(
      GlobalFunctions::format(static_cast<double>(credits()), false, false));
}

}  // namespace zestrel::engine
