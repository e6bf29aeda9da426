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

  /// Shows the total, the segments as they stand and the screen (initWheel); a spin that was
  /// under way turns again to its landing.
  Bonus_WheelSpin(platform::Platform& pf, machine::Play& play, BonusArgs args);
  ~Bonus_WheelSpin() override;

  /// Shows the segments, lights the lit one and opens the inputs.
  void initWheel();
  /// A press on the wheel: starts a spin.
  void spinWheel();
  /// A swipe on the screen: a spin for left or right; vertical swipes do nothing.
  void onSwipe(const platform::SwipeEvent& e);
  /// One tick of a spin: the light moves on.
  void slowSpin();
  static void tick(void* self, std::uint64_t);  ///< slowSpin as the scheduler calls it
  /// One blink of the landing segment.
  void toggleColor(bool won);
  /// 1.5 s after the stop: the landing segment pays, or ends the game.
  void spin();
  void addWheelListeners();
  void removeWheelListeners();
  void activateEndBonus() override;
  void endBonus();

  /// Spins made, the segment the light is on, and the run of the spin under way.
  int spinCount() const { return game().spinCount; }
  int wheelPos = 0;
  double speed = 0, reduction = 0;

 private:
  bool isX(int i) const { return game().wheel[static_cast<std::size_t>(i)] == rules::kWheelX; }
  platform::Element& segment(int i) { return *a_.elements.segments[static_cast<std::size_t>(i)]; }
  void cancelPending();
  /// The light's run towards the drawn landing.
  void run();

  platform::Platform& pf_;
  BonusArgs a_;
  platform::Element* winningsBox_ = nullptr;
  bool listening_ = false;
  platform::EventId spinTimer_ = 0;             ///< the next tick of a spin
  std::array<platform::EventId, 5> landing_{};  ///< four blinks and the landing
  std::unique_ptr<platform::Timer> endBonusTimer_;
};

}  // namespace zestrel::bonus
