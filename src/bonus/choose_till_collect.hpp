#pragma once
// The pick-a-box bonus: fifteen closed items hide ten prizes and five COLLECT marks. Each opened
// prize is added to the total at once; the first COLLECT ends the game.
#include <array>
#include <memory>

#include "bonus/bonus_game.hpp"
#include "rules/bonus_prizes.hpp"

namespace zestrel::bonus {

class Bonus_ChooseTillCollect final : public BonusGame {
 public:
  struct BonusArgs {
    struct Numbers {
      ElementPtr screen;                  ///< chooseTillCollect, with its winningsBox
      platform::Element* root = nullptr;  ///< the top-level display (explosions)
    } numbers;
    struct Elements {
      /// item01 .. item15: frame 1 closed, frame 2 open; a textBox and a chili each.
      std::array<ElementPtr, rules::kPickItems> items;
    } elements;
    struct Callbacks {
      AddExplosion addExplosion;
      AddCommas addCommas;
      Jump jump;
      Callback endBonus;  ///< chooseTillCollect_endBonus
      Callback playPoof, playAww;
    } callbacks;
  };

  /// Shows the deal (closed, and those opened already open), the total and the screen, and opens
  /// every closed item.
  Bonus_ChooseTillCollect(platform::Platform& pf, machine::Play& play, BonusArgs args);
  ~Bonus_ChooseTillCollect() override;

  /// A press on item `index` (0..14): opens it and applies its content.
  void chooseItem(int index, const platform::PressEvent& e);
  /// The first COLLECT: every item stops listening, the end delay starts, and a moment later the
  /// crates left closed open (dimmed) to show what they held.
  void activateEndBonus() override;
  /// The end delay's tick: the screen hides and the end callback runs.
  void endBonus();

  /// The prize of the item opened last, credits.
  rules::Credits winValue = 0;
  /// What each item holds (rules::kCollect for COLLECT), item01 first.
  const std::array<rules::Credits, rules::kPickItems>& contents() const { return game().crates; }

 private:
  void removeItemListeners();
  void revealRest();

  platform::Platform& pf_;
  BonusArgs a_;
  platform::Element* winningsBox_ = nullptr;
  std::unique_ptr<platform::Timer> endBonusTimer_, revealTimer_;
};

}  // namespace zestrel::bonus
