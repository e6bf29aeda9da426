#pragma once
// The board bonus: a token moves along a track of nineteen spaces by rolls of the die. A prize
// adds to the credits, "x1" raises the multiplier by one, COLLECT ends the game, and the finish
// adds its prize and ends it. The game pays credits x multiplier.
#include <array>
#include <memory>

#include "bonus/bonus_game.hpp"
#include "rules/bonus_prizes.hpp"

namespace zestrel::bonus {

class Bonus_GameBoard final : public BonusGame {
 public:
  struct BonusArgs {
    struct Numbers {
      ElementPtr screen;  ///< gameBoard: winningsBox, creditsBox, multiplierBox, box01..box03
    } numbers;
    struct Elements {
      /// sp01 .. sp19: frame 1 start, 2 ordinary, 3 finish; a textBox each.
      std::array<ElementPtr, rules::kBoardSpaces> spaces;
      ElementPtr gameToken;
    } elements;
    struct Callbacks {
      AddCommas addCommas;
      Jump jump;
      Callback endBonus;  ///< gameBoard_endBonus
      DiceListeners diceListeners;
      Callback playRegister, playAww;
    } callbacks;
  };

  /// A space's look shows what it does: the start, a prize, the finish, COLLECT (it ends the
  /// game), "x1" (it raises the multiplier).
  static constexpr int kStartLook = 1, kSpaceLook = 2, kFinishLook = 3, kCollectLook = 4,
                       kMultiplierLook = 5;
  /// One step of the token: after 0.2 s, over 0.5 s.
  static constexpr double kStepDelay = 0.2, kStepSeconds = 0.5;

  /// Shows the board as it stands and the screen; a move that was under way goes on.
  Bonus_GameBoard(platform::Platform& pf, machine::Play& play, BonusArgs args);
  ~Bonus_GameBoard() override;

  /// The die's result: the token starts moving.
  void tweenToken(int roll);
  /// The token has arrived on the next space.
  void checkMove();
  void activateEndBonus() override;
  void endBonus();

  rules::Credits credits() const { return game().credits; }
  rules::Credits multiplier() const { return game().multiplier; }
  /// The token's space (0..18) and the steps it still has to move.
  std::array<int, 2> spaces() const { return {game().at, game().stepsLeft}; }
  /// The position of every space: where the token is moved to.
  std::array<std::array<double, 2>, rules::kBoardSpaces> spacePos{};
  const std::array<rules::BoardSpace, rules::kBoardSpaces>& board() const { return game().board; }

 private:
  void step();
  void showBoxes();
  void writeSpaces();

  platform::Platform& pf_;
  BonusArgs a_;
  platform::Element *winningsBox_ = nullptr, *creditsBox_ = nullptr, *multiplierBox_ = nullptr;
  std::unique_ptr<platform::Timer> endBonusTimer_;
};

}  // namespace zestrel::bonus
