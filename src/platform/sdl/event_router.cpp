#include "platform/sdl/event_router.hpp"

#include "platform/sdl/key_map.hpp"

namespace zestrel::platform::sdl {

void EventRouter::down(double x, double y) {
  // A down without the up of the one before (it was lost outside the window): the new gesture
  // replaces the old one, which must not end in a press or a swipe of its own.
  active_ = ads_.takesPointerAt(x, y) ? &ads_.input() : &input_;
  active_->pointerDown(x, y);
}

EventRouter::Result EventRouter::move(double x, double y) {
  if (active_ == nullptr) return Result::Quiet;
  active_->pointerMove(x, y);
  return Result::Changed;
}

void EventRouter::up(double x, double y) {
  if (active_ == nullptr) return;
  Input* in = active_;
  active_ = nullptr;
  in->pointerUp(x, y);
}

EventRouter::Result EventRouter::handle(const SDL_Event& ev) {
  double x = 0, y = 0;
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) {
        return Result::Quiet;
      }
      video_.windowToCanvas(ev.button.x, ev.button.y, x, y);
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        down(x, y);
      } else {
        up(x, y);
      }
      return Result::Changed;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return Result::Quiet;
      video_.windowToCanvas(ev.motion.x, ev.motion.y, x, y);
      return move(x, y);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return Result::Quiet;
      video_.normalizedToCanvas(ev.tfinger.x, ev.tfinger.y, x, y);
      if (ev.type == SDL_FINGERDOWN) {
        if (fingerDown_) return Result::Quiet;  // one finger at a time
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        down(x, y);
        return Result::Changed;
      }
      if (!fingerDown_ || ev.tfinger.fingerId != finger_) return Result::Quiet;
      if (ev.type == SDL_FINGERMOTION) return move(x, y);
      fingerDown_ = false;
      up(x, y);
      return Result::Changed;
    }
    case SDL_KEYDOWN:
      return key(ev.key);
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEWHEEL:
      return Result::Quiet;
    default:
      return Result::NotInput;
  }
}

EventRouter::Result EventRouter::key(const SDL_KeyboardEvent& k) {
  if (k.repeat != 0 || (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
    return Result::Quiet;
  }
  const KeyBinding* b = bindingFor(k.keysym.sym);
  if (b == nullptr) return Result::Quiet;
  if (b->action == KeyAction::FullScreen) {
    if (toggleFullscreen_) toggleFullscreen_();
    return Result::Changed;
  }
  if (ads_.interstitialShowing()) {
    if (k.keysym.sym == SDLK_ESCAPE) ads_.closeInterstitial();
    return Result::Changed;
  }
  switch (b->action) {
    case KeyAction::Swipe:
      input_.swipe(b->dx, b->dy);
      break;
    case KeyAction::Press:
      if (Element* e = findTopmostVisible(stage_.root(), b->target)) stage_.press(*e);
      break;
    case KeyAction::PressInside:
      if (Element* outer = findTopmostVisible(stage_.root(), b->target)) {
        if (Element* e = findTopmostVisible(*outer, b->inner)) stage_.press(*e);
      }
      break;
    case KeyAction::Shake:
      input_.accelerometer(AccelReading{kShakeG * shakeSign_, 0, 1});
      shakeSign_ = -shakeSign_;
      break;
    case KeyAction::FullScreen:
      break;
  }
  return Result::Changed;
}

}  // namespace zestrel::platform::sdl
