#pragma once
// SDL input events -> the platform's input router, the way ImGui's SDL backend turns SDL events
// into its own: mouse (left button) and touch (one finger at a time) become pointer down/move/up
// in canvas units, with the letterbox and the pixel scale undone; SDL's synthetic mouse events made
// from touches (which == SDL_TOUCH_MOUSEID) and touches made from the mouse are dropped, so a tap
// counts once. Keys become key names (key_map.hpp). Where each goes (the game or the house ads
// over it) is the router's business.
#include <SDL.h>

#include "platform/input_router.hpp"
#include "platform/sdl/video.hpp"

namespace zestrel::platform::sdl {

class EventRouter {
 public:
  EventRouter(const Video& video, InputRouter& router) : video_(video), router_(router) {}

  enum class Result { NotInput, Quiet, Changed };
  /// Handles one event. Changed: the tree may have changed (draw again); Quiet: an input event
  /// that changed nothing (a hover); NotInput: not an input event.
  Result handle(const SDL_Event& ev);

 private:
  Result key(const SDL_KeyboardEvent& k);

  const Video& video_;
  InputRouter& router_;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace zestrel::platform::sdl
