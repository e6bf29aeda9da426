/*
 * Turns pointer positions into taps, swipes and drags on a stage, and passes accelerometer, focus
 * and exit signals to keyed listeners. pointerDown settles which elements the gesture may belong
 * to, and pointerUp decides what it was: the end of a drag, else a tap within kTapSlop, else a
 * swipe if quick and long enough. Between events elements are held by weak references, so one
 * destroyed in mid-gesture is not touched.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <cmath>

namespace zestrel::platform {

Input::Input(Stage& stage) : stage_(stage) {}

void Input::pointerDown(double x, double y) {
  down_ = true;
  downX_ = x;
  downY_ = y;
  downAt_ = stage_.scheduler().now();
  downTarget_ = stage_.hitTest(x, y);
  downTargetRef_ =
      downTarget_ != nullptr ? downTarget_->weak_from_this() : std::weak_ptr<Element>{};
  dragTarget_.reset();
  // Climbs from the element hit towards the root; the nearest one with drag listeners takes the
  // gesture, and those above it hear nothing.
  for (Element* e = downTarget_; e != nullptr; e = e->parent()) {
    if (!e->hasDragListeners()) continue;
    dragTarget_ = e->weak_from_this();
    e->dispatchDrag(DragEvent{DragEvent::Phase::Down, e, x, y});
    break;
  }
}

void Input::pointerMove(double x, double y) {
  // Press and swipe recognition look only at the down and up points; moves go to a drag.
  if (!down_) return;
  if (const ElementPtr d = dragTarget_.lock())
    d->dispatchDrag(DragEvent{DragEvent::Phase::Move, d.get(), x, y});
}

void Input::pointerUp(double x, double y) {
  if (!down_) return;
  down_ = false;
  // A drag ends here and never becomes a tap or swipe. The state is cleared before the dispatch,
  // so a listener finds the gesture already over. If the dragged element is gone, the tap and
  // swipe tests below still run.
  if (const ElementPtr d = dragTarget_.lock()) {
    dragTarget_.reset();
    downTarget_ = nullptr;
    downTargetRef_.reset();
    d->dispatchDrag(DragEvent{DragEvent::Phase::Up, d.get(), x, y});
    return;
  }
  const double dx = x - downX_;
  const double dy = y - downY_;
  // The lock keeps the element alive while its press is handled.
  const ElementPtr target = downTargetRef_.lock();
  downTarget_ = nullptr;
  downTargetRef_.reset();
  if (std::hypot(dx, dy) <= kTapSlop) {
    // A tap counts where it began, if the finger is still on that element when it lifts.
    if (target && stage_.hitTest(x, y) == target.get()) stage_.press(*target, downX_, downY_);
    return;
  }
  if (stage_.scheduler().now() - downAt_ > kSwipeMaxMs) return;
  // The longer axis wins and a tie counts as horizontal: dx = -80, dy = 30 gives swipe(-1, 0) if
  // 80 reaches kSwipeMinDistance.
  if (std::abs(dx) >= std::abs(dy)) {
    if (std::abs(dx) >= kSwipeMinDistance) swipe(dx > 0 ? 1 : -1, 0);
  } else if (std::abs(dy) >= kSwipeMinDistance) {
    swipe(0, dy > 0 ? 1 : -1);
  }
}

void Input::accelerometer(const AccelReading& r) {
  accel_.call(r);
}

void Input::focusLost() {
  // Repeated reports of the same state are dropped, so listeners are called once per change.
  if (!focused_) return;
  focused_ = false;
  deactivate_.call();
}

void Input::focusGained() {
  if (focused_) return;
  focused_ = true;
  activate_.call();
}

// Only tells the exit listeners; nothing here ends the app.
void Input::exitRequested() {
  exit_.call();
}

void Input::swipe(int offsetX, int offsetY) {
  // Direct calls are cut to single steps: swipe(5, 0) arrives as (1, 0).
  const SwipeEvent ev{std::clamp(offsetX, -1, 1), std::clamp(offsetY, -1, 1)};
  swipe_.call(ev);
}

ListenerId Input::addSwipeListener(std::string_view key, SwipeFn fn) {
  return swipe_.add(key, std::move(fn));
}
void Input::removeSwipeListener(ListenerId id) {
  swipe_.remove(id);
}
void Input::removeSwipeListener(std::string_view key) {
  swipe_.remove(key);
}
bool Input::hasSwipeListener(std::string_view key) const {
  return swipe_.has(key);
}
std::vector<std::string> Input::swipeListenerKeys() const {
  return swipe_.keys();
}

ListenerId Input::addAccelListener(std::string_view key, AccelFn fn) {
  return accel_.add(key, std::move(fn));
}
void Input::removeAccelListener(ListenerId id) {
  accel_.remove(id);
}
void Input::removeAccelListener(std::string_view key) {
  accel_.remove(key);
}
bool Input::hasAccelListener(std::string_view key) const {
  return accel_.has(key);
}
std::vector<std::string> Input::accelListenerKeys() const {
  return accel_.keys();
}

ListenerId Input::addDeactivateListener(std::string_view key, Fn fn) {
  return deactivate_.add(key, std::move(fn));
}
void Input::removeDeactivateListener(ListenerId id) {
  deactivate_.remove(id);
}
void Input::removeDeactivateListener(std::string_view key) {
  deactivate_.remove(key);
}
bool Input::hasDeactivateListener(std::string_view key) const {
  return deactivate_.has(key);
}

ListenerId Input::addActivateListener(std::string_view key, Fn fn) {
  return activate_.add(key, std::move(fn));
}
void Input::removeActivateListener(ListenerId id) {
  activate_.remove(id);
}
void Input::removeActivateListener(std::string_view key) {
  activate_.remove(key);
}
bool Input::hasActivateListener(std::string_view key) const {
  return activate_.has(key);
}

ListenerId Input::addExitListener(std::string_view key, Fn fn) {
  return exit_.add(key, std::move(fn));
}
void Input::removeExitListener(ListenerId id) {
  exit_.remove(id);
}
void Input::removeExitListener(std::string_view key) {
  exit_.remove(key);
}

}  // namespace zestrel::platform
