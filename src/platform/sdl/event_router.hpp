#pragma once
// SDL input events -> the platform's Input, the way ImGui's SDL backend turns SDL events into its
// own: mouse (left button) and touch (one finger at a time) become pointer down/move/up in canvas
// units, with the letterbox and the pixel scale undone; SDL's synthetic mouse events made from
// touches (which == SDL_TOUCH_MOUSEID) and touches made from the mouse are dropped, so a tap
// counts once. Keys go through the key table (key_map.hpp).
//
// Pointer routing: a gesture belongs to the input where it went down, from down to up. The house
// ads take it when an interstitial shows or when it lands on the banner; the game gets the rest.
// While an interstitial shows, keys do not reach the game either (Esc closes the ad).
#include <SDL.h>

#include <functional>

#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/sdl/house_ads.hpp"
#include "platform/sdl/video.hpp"

namespace zestrel::platform::sdl {

class EventRouter {
 public:
  static constexpr double kShakeG = 1.6;  ///< Size of the keyboard shake reading along x, g.

  EventRouter(const Video& video, Stage& stage, Input& input, HouseAds& ads,
              std::function<void()> toggleFullscreen)
      : video_(video),
        stage_(stage),
        input_(input),
        ads_(ads),
        toggleFullscreen_(std::move(toggleFullscreen)) {}

  enum class Result { NotInput, Quiet, Changed };
  /// Handles one event. Changed: the tree may have changed (draw again); Quiet: an input event
  /// that changed nothing (a hover); NotInput: not an input event.
  Result handle(const SDL_Event& ev);

 private:
  Result key(const SDL_KeyboardEvent& k);
  void down(double x, double y);
  Result move(double x, double y);
  void up(double x, double y);

  const Video& video_;
  Stage& stage_;
  Input& input_;
  HouseAds& ads_;
  std::function<void()> toggleFullscreen_;
  Input* active_ = nullptr;  ///< Where the current gesture went down.
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  int shakeSign_ = +1;
};

}  // namespace zestrel::platform::sdl
