#pragma once
// The prize wheel: nine segments, eight prizes and one X. A tap on the wheel or a sideways swipe
// spins it: a light runs from segment to segment, slowing down, and stops on one. A prize is added
// and the player spins again; X ends the game. After the 3rd, 5th, 7th and 9th spin one more
// segment turns into X.
#include <array>
#include <memory>

#include "bonus/bonus_game.hpp"
#include "rules/bonus_prizes.hpp"

namespace zestrel::bonus {

class Bonus_WheelSpin final : public BonusGame {
 public:
  struct BonusArgs {
    struct Numbers {
      rules::Credits low = 10, high = 20, step = 5;  ///< prizes step x (high .. 2 high - low - 1)
      rules::Credits startTotal = 0;
    } numbers;
    struct Elements {
      ElementPtr screen;  ///< spinWheel, with its winningsBox; swipes spin while it shows
      /// s1 .. s9 along the wheel: frame 1 plain, 2 lit, 3 X; a textBox each.
      std::array<ElementPtr, rules::kWheelSegments> segments;
      ElementPtr wheel;                   ///< the press target
      platform::Element* root = nullptr;  ///< the top-level display
    } elements;
    struct Callbacks {
      AddCommas addCommas;
      Jump jump;
      Callback endBonus;  ///< spinWheel_endBonus
      Callback playWheelSnds, playRegister, playAww;
    } callbacks;
  };

  static constexpr int kPlain = 1, kLit = 2, kXLook = 3;

  /// Shows the start total and the screen and sets up the wheel (initWheel).
  Bonus_WheelSpin(platform::Platform& pf, BonusArgs args);
  ~Bonus_WheelSpin() override;

  /// Deals the segments (game stream), lights the first one and opens the inputs.
  void initWheel();
  /// A press on the wheel: starts a spin.
  void spinWheel();
  /// A swipe on the screen: a spin for left or right; vertical swipes do nothing.
  void onSwipe(const platform::SwipeEvent& e);
  /// One tick of a spin: the light moves on.
  void slowSpin();
  /// One blink of the landing segment.
  void toggleColor(bool won);
  /// 1.5 s after the stop: the landing segment pays, or ends the game.
  void spin();
  void addWheelListeners();
  void removeWheelListeners();
  void activateEndBonus();
  void endBonus();

  int spinCount = 0;
  std::array<rules::Credits, rules::kWheelSegments> wheelValues{};  ///< rules::kWheelX for X
  int wheelPos = 0;
  double speed = 0, reduction = 0;

 private:
  bool isX(int i) const { return wheelValues[static_cast<std::size_t>(i)] == rules::kWheelX; }
  platform::Element& segment(int i) { return *a_.elements.segments[static_cast<std::size_t>(i)]; }
  void cancelPending();

  platform::Platform& pf_;
  BonusArgs a_;
  platform::Element* winningsBox_ = nullptr;
  bool listening_ = false;
  platform::EventId spinTimer_ = 0;             ///< the next tick of a spin
  std::array<platform::EventId, 5> landing_{};  ///< four blinks and the landing
  std::unique_ptr<platform::Timer> endBonusTimer_;
};

}  // namespace zestrel::bonus
