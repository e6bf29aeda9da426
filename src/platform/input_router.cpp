/*
 * Sends pointer, swipe, shake and key events either to the game or to the house ads. A pointer
 * gesture picks its receiver at the down and keeps it in active_ until the up, whereas swipes,
 * shakes and keys check covered() at each call. Keys that name an element skip Input and press it
 * on the stage directly.
 */
#include "platform/input_router.hpp"

#include "platform/keys.hpp"

namespace zestrel::platform {

InputRouter::InputRouter(Stage& stage, Input& input, HouseAds* ads)
    : stage_(stage), input_(input), ads_(ads) {}

bool InputRouter::covered() const {
  return ads_ != nullptr && ads_->interstitialShowing();
}

void InputRouter::pointerDown(double x, double y) {
  // A down without the up of the one before (it was lost outside the window): the new gesture
  // replaces the old one, which must not end in a press or a swipe of its own.
  active_ = ads_ != nullptr && ads_->takesPointerAt(x, y) ? &ads_->input() : &input_;
  active_->pointerDown(x, y);
}

void InputRouter::pointerMove(double x, double y) {
  if (active_ != nullptr) active_->pointerMove(x, y);
}

void InputRouter::pointerUp(double x, double y) {
  if (active_ == nullptr) return;
  // Cleared before the call, so gestureActive() is already false in whatever the up sets off, and
  // a down made from there is not wiped afterwards.
  Input* in = active_;
  active_ = nullptr;
  in->pointerUp(x, y);
}

void InputRouter::tap(double x, double y) {
  pointerDown(x, y);
  pointerUp(x, y);
}

void InputRouter::swipe(int offsetX, int offsetY) {
  if (!covered()) input_.swipe(offsetX, offsetY);
}

void InputRouter::shake(const AccelReading& r) {
  if (!covered()) input_.accelerometer(r);
}

bool InputRouter::key(std::string_view keyName) {
  const KeyBinding* b = bindingFor(keyName);
  if (b == nullptr) return false;
  // Ahead of the covered() check, so that full screen can be toggled over an ad too.
  if (b->action == KeyAction::FullScreen) {
    if (toggleFullScreen_) toggleFullScreen_();
    return true;
  }
  if (covered()) {
    if (std::string_view(b->keyName) == "Esc") ads_->closeInterstitial();
    return true;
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
      // Successive shakes read +1.6, -1.6, +1.6; one dropped under an ad does not flip the sign.
      input_.accelerometer(AccelReading{kShakeG * shakeSign_, 0, 1});
      shakeSign_ = -shakeSign_;
      break;
    case KeyAction::FullScreen:
      break;
  }
  return true;
}

}  // namespace zestrel::platform
