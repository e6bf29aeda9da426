/*
 * Turns the bet, line and credit-value presses into calls on the model, then copies the result to
 * the machine's boxes and labels. The bank is read through a const reference, so each handler lets
 * the model change it first and only then pushes the new amounts to the view. Bet and line changes
 * go through the total-bet push, credit-value changes through the cash and credits push.
 */
#include "engine/bets.hpp"

namespace zestrel::engine {

using fx::GlobalFunctions;
using rules::Cents;

Bets::Bets(machine::Play& play, const machine::MachineView& view, fx::Sounds& sounds,
           machine::MachineFlow& flow)
    : play_(play), bank_(play.state().bank), view_(view), sounds_(sounds), flow_(flow) {}

void Bets::createCreditValueArray() {
  creditValues_ = play_.creditValues();
}

// Whole dollars lose their decimals and other amounts from 100 cents up go through numberText:
// 2000 cents gives "$20", 25 cents gives "25¢".
std::string Bets::creditLabel(Cents value) {
  // Appended rather than "lit" + string: GCC 12 misreports that form at -O3 (-Wrestrict).
  if (value >= Cents(100)) {
    const std::string amount = value.wholeDollars() ? std::to_string(value.count() / 100)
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

// The model must move first: the list, the label and the credits are all read back from it, and
// the same cash buys another number of credits at the new value.
void Bets::toggleCredits() {
  sounds_.playCoinDrop();
  play_.nextCreditValue();
  createCreditValueArray();
  writeCreditLabel();
  pushCashCredits();
}

void Bets::previousCredits() {
  sounds_.playCoinDrop();
  play_.previousCreditValue();
  createCreditValueArray();
  writeCreditLabel();
  pushCashCredits();
}

void Bets::checkMax() {
  play_.checkMax();
}

void Bets::addBet() {
  sounds_.playCoinIn();
  play_.addBet();
  pushTotalBet();
}

void Bets::addLine() {
  sounds_.playLine();
  play_.addLine();
  pushTotalBet();
  showLines();
}

void Bets::maxBetAndLines() {
  play_.maxBetAndLines();
  sounds_.playCoinIn();
  pushTotalBet();
  sounds_.playLine();
  pushTotalBet();
  showLines();
}

// Line k has its mark at index k - 1. The loop ends at the smaller of maxLines and the marks the
// view has, so marks past maxLines keep the visibility they had.
void Bets::showLines() {
  for (int k = 1; k <= bank_.maxLines && k <= static_cast<int>(view_.lines.size()); ++k)
    view_.lines[static_cast<std::size_t>(k - 1)]->visible = k <= bank_.lines;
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
  // cashShown_ starts empty, so the first push always formats; later ones do so only when the
  // amount differs.
  if (cashShown_ != bank_.cash) {
    GlobalFunctions::dollarsInto(bank_.cash, cashText_);
    cashShown_ = bank_.cash;
  }
  const rules::Credits c = credits();
  if (creditsShown_ != c) {
    creditsText_.clear();
    GlobalFunctions::appendWhole(creditsText_, c);
    creditsShown_ = c;
  }
  // Set only where the box shows another text (something else may have written it).
  if (!m.cashBox->hasText() || m.cashBox->text() != cashText_) m.cashBox->setText(cashText_);
  if (!m.creditsBox->hasText() || m.creditsBox->text() != creditsText_)
    m.creditsBox->setText(creditsText_);
}

}  // namespace zestrel::engine
