#pragma once
// The die roller shared by the dice games. One roller lives for the whole game and is bound anew
// to each dice game's die (initializeDice). The player rolls by a tap on the die or a shake of the
// phone; the model draws the face and the roll's length, 1000 to 2300 ms (the draw callback); the
// roller plays a short scrolling animation, nudges the die and hands the face to the game's result
// callback.
// After a result the input stays closed until the game opens it again (diceListeners).
//
// Shakes: a reading rolls when it reaches 1 g along an axis in a direction other than the one of
// the last shake that rolled (or of the starting direction, which the first reading gives: the
// axis gravity lies on, so a phone held still never rolls by itself).
//
// The scrolling strips are only a picture: their positions and faces are worked out from the
// clock when the screen is drawn or read (a stage prepare hook), not by one tween per step.
#include <array>
#include <functional>
#include <string>

#include "bonus/bonus_game.hpp"
#include "platform/input.hpp"

namespace zestrel::bonus {

class RollingDice {
 public:
  struct DiceArgs {
    struct Die {
      /// The screen's dice, holding the child dice (the press target, the die's window) with
      /// the face mc1 (face n shown as frame n) and the strips blur0, blur1, blur2.
      ElementPtr dice;
    } die;
    struct Calls {
      std::function<void(int face)> result;  ///< the game's tweenToken
      /// The roll itself (the model's): the face and the roll's length, ms; false when refused.
      std::function<bool(int& face, int& ms)> draw;
      Callback playDiceRoll;  ///< played as a roll starts
      /// Let-it-ride: the tip under the die, shown while the die waits for a roll (may be null).
      ElementPtr textBox;
    } calls;
  };

  /// The length of one strip step, s.
  static constexpr double speed = 0.05;
  /// A reading at or beyond this many g along an axis is a shake.
  static constexpr double kShakeG = 1.0;

  /// reducedMotion: the player's switch (none: off); under it the die lands without its nudge,
  /// in the same time.
  explicit RollingDice(platform::Platform& pf, const bool* reducedMotion = nullptr);
  ~RollingDice();
  RollingDice(const RollingDice&) = delete;
  RollingDice& operator=(const RollingDice&) = delete;

  /// Binds the roller to a die: the strips hide at their places, the face shows a random face, and
  /// the input opens (at once without an accelerometer; with one, at its first reading).
  void initializeDice(DiceArgs args);
  /// Unbinds: input closed for good, no callback kept (the game it served is going).
  void release();
  /// Opens (true) or closes (false) the input: presses on the die and the shake test. Closing
  /// also drops a first-reading subscription that has not been answered yet.
  void diceListeners(bool on);
  /// The first reading: the starting direction, then the input opens.
  void checkAccelerometer(const platform::AccelReading& r);
  /// Every reading while the input is open: the shake test.
  void onAccelerometer(const platform::AccelReading& r);
  /// A tap or a shake.
  void rollDice();
  /// A roll the model has drawn already (a game reopened while its die rolled): the die rolls to
  /// that face.
  void showRoll(int face, int ms);
  /// The roll's timer: the strips stop, the die shows the face and nudges.
  void stopDice();
  void diceBack();
  /// Hands the face shown to the result callback.
  void getDiceValue();

  /// Whether a roll is under way (from the tap or shake until the result is handed over).
  bool rolling() const { return rolling_; }
  bool listening() const { return listening_; }
  /// One of "X+", "X-", "Y+", "Y-"; empty before any direction is known.
  const std::string& accelDirection() const { return accelDirection_; }
  int totalNumbers() const { return totalNumbers_; }
  std::array<double, 3> positions{};
  long rollCount = 0;

 private:
  platform::Element& strip(int i) const { return *strips_[static_cast<std::size_t>(i)]; }
  /// Positions and faces of the strips at game time now.
  void updateStrips(platform::TimeMs now);
  int stripFace(int strip, std::int64_t cycle) const;

  platform::Platform& pf_;
  const bool* reducedMotion_;
  DiceArgs a_;
  bool bound_ = false;
  ElementPtr inner_;  ///< the die's window, child dice: the press target
  platform::Element* mc1_ = nullptr;
  std::array<platform::Element*, 3> strips_{};
  int totalNumbers_ = 6;
  std::string accelDirection_;
  bool listening_ = false;
  bool rolling_ = false;
  int face_ = 1;
  platform::TimeMs rollStart_ = 0;
  std::uint64_t stripSeed_ = 0;
  std::unique_ptr<platform::Timer> diceTimer_;
  /// With an accelerometer that has not reported yet, taps still roll after this wait.
  std::unique_ptr<platform::Timer> readingWait_;
  platform::TweenId carrier_ = 0;
};

}  // namespace zestrel::bonus
