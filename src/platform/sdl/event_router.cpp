/*
 * Turns each SDL event into at most one call on router_ and reports whether that call may have
 * changed anything. Mouse and touch end in the same pointer calls once video_ has converted their
 * coordinates, while key presses go through a binding lookup in key(). fingerDown_ and finger_
 * carry over between events and tie a touch gesture to the finger that began it.
 */
#include "platform/sdl/event_router.hpp"

#include "platform/sdl/key_map.hpp"

namespace zestrel::platform::sdl {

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
        router_.pointerDown(x, y);
      } else {
        router_.pointerUp(x, y);
      }
      return Result::Changed;
    case SDL_MOUSEMOTION:
      // While a finger holds the gesture, mouse motion would drag it to the cursor, so it is
      // dropped.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return Result::Quiet;
      if (!router_.gestureActive()) return Result::Quiet;
      video_.windowToCanvas(ev.motion.x, ev.motion.y, x, y);
      router_.pointerMove(x, y);
      return Result::Changed;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return Result::Quiet;
      video_.normalizedToCanvas(ev.tfinger.x, ev.tfinger.y, x, y);
      if (ev.type == SDL_FINGERDOWN) {
        if (fingerDown_) return Result::Quiet;  // one finger at a time
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        router_.pointerDown(x, y);
        return Result::Changed;
      }
      // A second finger's moves and lift end here; only the id stored at the press can move or
      // release the pointer.
      if (!fingerDown_ || ev.tfinger.fingerId != finger_) return Result::Quiet;
      if (ev.type == SDL_FINGERMOTION) {
        router_.pointerMove(x, y);
        return Result::Changed;
      }
      fingerDown_ = false;
      router_.pointerUp(x, y);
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
  // A held key acts once, at its first press. Shift is not in the mask, so shifted keys still
  // reach the lookup.
  if (k.repeat != 0 || (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
    return Result::Quiet;
  }
  const KeyBinding* b = bindingFor(k.keysym.sym);
  if (b == nullptr) return Result::Quiet;
  router_.key(b->keyName);
  return Result::Changed;
}

}  // namespace zestrel::platform::sdl
