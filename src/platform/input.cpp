/*
 * Turns raw pointer, sensor and focus events into presses, drags and swipes, and passes them to
 * listeners stored by key. A gesture is set up in pointerDown, which records the point, the time
 * and the element hit and decides whether it is a drag. pointerUp then ends the drag or judges a
 * tap or swipe from the two end points. Elements are held by weak reference between events, since
 * the game may remove them in mid-gesture.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <cmath>

namespace zestrel::platform {

namespace {

template <class F>
using Keyed = std::vector<std::pair<std::string, F>>;

template <class F>
bool has(const Keyed<F>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.first == key; });
}

// The first listener under a key wins; a later one is dropped silently, so replacing one means
// removing it first.
template <class F>
void add(Keyed<F>& list, const std::string& key, F fn) {
  if (!has(list, key)) list.emplace_back(key, std::move(fn));
}

template <class F>
void remove(Keyed<F>& list, const std::string& key) {
  std::erase_if(list, [&](const auto& p) { return p.first == key; });
}

// Listeners may attach or detach listeners while they run: each call sees the list as it was.
template <class F, class... Args>
void callAll(const Keyed<F>& list, const Args&... args) {
  // Because of the copy, a listener removed during the call still runs this once, and one added
  // during it waits for the next event.
  const auto copy = list;
  for (const auto& [key, fn] : copy) {
    if (fn) fn(args...);
  }
}

}  // namespace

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
  // Climbs from the element hit to the nearest one with drag listeners. Only that one gets the
  // drag; its ancestors hear nothing.
  for (Element* e = downTarget_; e != nullptr; e = e->parent()) {
    if (!e->hasDragListeners()) continue;
    // Set before the dispatch, so dragging() is already true when the listener hears Down.
    dragTarget_ = e->weak_from_this();
    e->dispatchDrag(DragEvent{DragEvent::Phase::Down, e, x, y});
    break;
  }
}

void Input::pointerMove(double x, double y) {
  // Press and swipe recognition look only at the down and up points; moves go to a drag.
  if (!down_) return;
  if (const ElementPtr d = dragTarget_.lock()) d->dispatchDrag(DragEvent{DragEvent::Phase::Move, d.get(), x, y});
}

void Input::pointerUp(double x, double y) {
  if (!down_) return;
  down_ = false;
  if (const ElementPtr d = dragTarget_.lock()) {
    // The gesture is cleared before the dispatch, so the Up listener finds no drag under way.
    dragTarget_.reset();
    downTarget_ = nullptr;
    downTargetRef_.reset();
    d->dispatchDrag(DragEvent{DragEvent::Phase::Up, d.get(), x, y});
    return;
  }
  const double dx = x - downX_;
  const double dy = y - downY_;
  const ElementPtr target = downTargetRef_.lock();
  downTarget_ = nullptr;
  downTargetRef_.reset();
  // Distance decides first, however long the pointer was held: a move of (9, 6) is about 10.8
  // units, within 12, and so a tap.
  if (std::hypot(dx, dy) <= kTapSlop) {
    // A tap counts where it began, if the finger is still on that element when it lifts.
    if (target && stage_.hitTest(x, y) == target.get()) stage_.press(*target, downX_, downY_);
    return;
  }
  // Exactly 1000 ms still counts as a swipe.
  if (stage_.scheduler().now() - downAt_ > kSwipeMaxMs) return;
  // The larger axis wins and a tie goes to horizontal. A move of (-50, 30) gives swipe(-1, 0);
  // (30, 30) is too far for a tap, but neither axis reaches 40, so nothing happens.
  if (std::abs(dx) >= std::abs(dy)) {
    if (std::abs(dx) >= kSwipeMinDistance) swipe(dx > 0 ? 1 : -1, 0);
  } else if (std::abs(dy) >= kSwipeMinDistance) {
    swipe(0, dy > 0 ? 1 : -1);
  }
}

void Input::accelerometer(const AccelReading& r) {
  callAll(accel_, r);
}

void Input::focusLost() {
  // Focus starts as held, and repeated reports of the same state reach the listeners only once.
  if (!focused_) return;
  focused_ = false;
  callAll(deactivate_);
}

void Input::focusGained() {
  if (focused_) return;
  focused_ = true;
  callAll(activate_);
}

void Input::exitRequested() {
  callAll(exit_);
}

void Input::swipe(int offsetX, int offsetY) {
  // Direct callers may pass larger steps; 5 becomes 1, so listeners see only -1, 0 or 1.
  const SwipeEvent ev{std::clamp(offsetX, -1, 1), std::clamp(offsetY, -1, 1)};
  callAll(swipe_, ev);
}

void Input::addSwipeListener(const std::string& key, SwipeFn fn) {
  add(swipe_, key, std::move(fn));
}
void Input::removeSwipeListener(const std::string& key) {
  remove(swipe_, key);
}
std::vector<std::string> Input::swipeListenerKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, fn] : swipe_) keys.push_back(key);
  return keys;
}

std::vector<std::string> Input::accelListenerKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, fn] : accel_) keys.push_back(key);
  return keys;
}

bool Input::hasSwipeListener(const std::string& key) const {
  return has(swipe_, key);
}

void Input::addAccelListener(const std::string& key, AccelFn fn) {
  add(accel_, key, std::move(fn));
}
void Input::removeAccelListener(const std::string& key) {
  remove(accel_, key);
}
bool Input::hasAccelListener(const std::string& key) const {
  return has(accel_, key);
}

void Input::addDeactivateListener(const std::string& key, Fn fn) {
  add(deactivate_, key, std::move(fn));
}
void Input::removeDeactivateListener(const std::string& key) {
  remove(deactivate_, key);
}
bool Input::hasDeactivateListener(const std::string& key) const {
  return has(deactivate_, key);
}

void Input::addActivateListener(const std::string& key, Fn fn) {
  add(activate_, key, std::move(fn));
}
void Input::removeActivateListener(const std::string& key) {
  remove(activate_, key);
}
bool Input::hasActivateListener(const std::string& key) const {
  return has(activate_, key);
}

void Input::addExitListener(const std::string& key, Fn fn) {
  add(exit_, key, std::move(fn));
}
void Input::removeExitListener(const std::string& key) {
  remove(exit_, key);
}

}  // namespace zestrel::platform
