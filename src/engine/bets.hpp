#pragma once
// Bank and bets: the bet and lines of the machine, the credit value and the values on offer, and
// the boxes that show cash, credits and the total bet. The model changes them; this shows them
// and plays their sounds.
#include <optional>
#include <string>
#include <vector>

#include "fx/global_functions.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "machine/play.hpp"
#include "state/game_state.hpp"

namespace zestrel::engine {

class Bets {
 public:
  Bets(machine::Play& play, const machine::MachineView& view, fx::Sounds& sounds,
       machine::MachineFlow& flow);

  /// The credit values on offer: 1¢, 2¢, 5¢, 10¢, the unlocked ones, $20.
  void createCreditValueArray();
  /// The next credit value on offer (after the last, the first); saves.
  void toggleCredits();
  /// The credit value before the current one (the left swipe); saves.
  void previousCredits();
  /// The maximum bet from the bet-maximum steps owned; 15 lines.
  void checkMax();
  /// One more credit per line (after the maximum: 1).
  void addBet();
  /// One more line (after the maximum: 1); the marks of the lines in play show.
  void addLine();
  /// The maximum bet and lines at once (the up swipe).
  void maxBetAndLines();
  /// Writes bet, lines and total bet, and clears the last spin's win.
  void pushTotalBet();
  /// Writes cash (dollars and cents) and credits (whole credits the cash buys).
  void pushCashCredits();
  void writeCreditLabel();
  /// The marks of the lines in play.
  void showLines();
  /// "$1", "$20", "1¢", "25¢".
  static std::string creditLabel(rules::Cents creditValue);
  /// Credits that the cash buys at the credit value.
  rules::Credits credits() const;

  const std::vector<rules::Cents>& creditValues() const { return creditValues_; }

 private:
  machine::Play& play_;
  const state::Bank& bank_;
  const machine::MachineView& view_;
  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  std::vector<rules::Cents> creditValues_;
  /// The cash and credits as last written, and their texts: a push of the same amounts (every
  /// spin's start and end) writes the same texts without formatting them again.
  std::optional<rules::Cents> cashShown_;
  std::optional<rules::Credits> creditsShown_;
  std::string cashText_, creditsText_;
};

}  // namespace zestrel::engine
