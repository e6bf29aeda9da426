#pragma once
// The three notices over the machine, as clips with frame actions:
//  - the feature banner ("WILD", "RESPIN"): plays once from frame 2 (1.5 s), a particle flurry at
//    frame 10, back to frame 1;
//  - the result notice (look 1 free spins with START, look 2 a result with COLLECT): takes the
//    machine's input at frame 2, holds at its last frame until its button is pressed;
//  - the achievement notice: takes the input at frame 2 and gives it back at frame 79 unless free
//    spins are left to play.
// Each pops in (a swell with a little overshoot) and fades out; under reduced motion it only fades,
// at its full size. The frames and what they do are the same either way.
#include <array>
#include <functional>
#include <string>

#include "fx/particles.hpp"
#include "platform/display.hpp"
#include "state/game_state.hpp"

namespace zestrel::fx {

class Notices {
 public:
  struct Clips {
    platform::ElementPtr feature, result, achievement;
  };
  /// flurryArea: width and height over which the feature banner spreads its flurry.
  Notices(Clips clips, GlobalFunctions_Particles& particles, const state::FreeSpins& freeSpins,
          std::array<double, 2> flurryArea, const bool* reducedMotion = nullptr);

  /// Whether one of the notices shows now (the feature banner playing, the result notice or the
  /// achievement notice past frame 1).
  bool anyShowing() const;

  /// What the notices do to the machine's input (removeMainListeners, addMainListeners).
  void setInputHooks(std::function<void()> takeAway, std::function<void()> giveBack);

  /// Gives the clips their frame actions and puts them at frame 1.
  void wireNotifiers();
  /// Writes the text into both text boxes of the feature banner and plays it from frame 2.
  void showFeatureNotice(const std::string& text);
  /// Result notice: look 1 (free spins) or 2 (result), its text, and the button's action.
  void showResultNotice(int look, const std::string& text, const std::string& actionKey,
                        std::function<void()> action);
  /// Detaches the action from the button and puts the notice back to frame 1.
  void closeResultNotice(const std::string& actionKey);
  /// Plays the achievement notice from frame 2.
  void showAchievement();

  const Clips& clips() const { return clips_; }

 private:
  bool still() const { return reducedMotion_ != nullptr && *reducedMotion_; }

  Clips clips_;
  GlobalFunctions_Particles& particles_;
  const state::FreeSpins& freeSpins_;
  std::array<double, 2> flurryArea_;
  const bool* reducedMotion_;
  std::function<void()> takeAway_, giveBack_;
};

}  // namespace zestrel::fx
