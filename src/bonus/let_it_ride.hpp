#pragma once
// The ladder bonus: a token climbs a pyramid of nine rungs by rolls of the die. A good roll moves
// it up one rung; a bad roll moves it down one and ends the game (on the bottom rung it simply
// ends); more numbers turn bad as it climbs. COLLECT takes the value of the rung the token stands
// on; the top rung ends the game at once. The game pays the rung's value.
//
// COLLECT while a roll or a move is under way waits for it: the roll was made before the press,
// so its result still counts, and the game then ends on the rung the token reached (or as a bad
// roll ends it). The game ends and pays once whatever is pressed.
#include <array>
#include <memory>
#include <vector>

#include "bonus/bonus_game.hpp"
#include "rules/bonus_prizes.hpp"

namespace zestrel::bonus {

class Bonus_LetItRide final : public BonusGame {
 public:
  struct BonusArgs {
    struct Numbers {
      ElementPtr screen;  ///< letItRide: collectBtn (with its textBox), badRollBox, winningsBox
    } numbers;
    struct Elements {
      /// The rungs' text boxes box01 (top) .. box09 (bottom) of the pyramid.
      std::array<ElementPtr, rules::kRungs> boxes;
      ElementPtr gameToken;
    } elements;
    struct Callbacks {
      AddCommas addCommas;
      Jump jump;
      Callback endBonus;  ///< letItRide_endBonus
      DiceListeners diceListeners;
      Callback playRegister, playAww;
    } callbacks;
  };

  /// One move of the token: after 0.2 s, over 0.5 s.
  static constexpr double kStepDelay = 0.2, kStepSeconds = 0.5;

  /// Shows the ladder as it stands and the screen; a move that was under way goes on.
  Bonus_LetItRide(platform::Platform& pf, machine::Play& play, BonusArgs args);
  ~Bonus_LetItRide() override;

  /// The die's result: the token moves up (a good roll) or down (a bad one).
  void tweenToken(int roll);
  /// The token has arrived on its rung.
  void checkMove();
  /// A press on COLLECT.
  void collect();
  void activateEndBonus() override;
  void endBonus();

  /// The rung the token stands on (0 the bottom) or is moving to.
  int space() const { return game().rung; }
  /// The die numbers still good, in order.
  std::vector<int> diceValues() const;
  /// The token's resting point on each rung, bottom first.
  std::array<std::array<double, 2>, rules::kRungs> ladderPos{};
  /// The rung values, bottom first.
  const std::array<rules::Credits, rules::kRungs>& rungValues() const { return game().rungs; }
  /// COLLECT was pressed while a roll or a move was under way.
  bool collectPending() const { return game().collectPending; }

 private:
  platform::Element& rung(int i) { return *rungs_[static_cast<std::size_t>(i)]; }
  void closeInputs();
  void moveToken();
  void showBadRolls();

  platform::Platform& pf_;
  BonusArgs a_;
  std::array<ElementPtr, rules::kRungs> rungs_;  ///< bottom first
  platform::Element *winningsBox_ = nullptr, *badRollBox_ = nullptr, *collectBtn_ = nullptr;
  std::unique_ptr<platform::Timer> endBonusTimer_;
};

}  // namespace zestrel::bonus
