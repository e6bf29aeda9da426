#pragma once
// Input as the game sees it: presses on display elements, swipes with a horizontal and vertical
// direction, accelerometer readings, app focus, and exit requests. Backends feed raw pointer,
// sensor and app events into Input; Input recognises presses and swipes and calls the game's
// keyed listeners on the event thread.
//
// Recognition (pointer down at A, up at B after t ms, in canvas units):
//  - distance(A, B) <= kTapSlop: a press, dispatched to the top-most press target under A, if B
//    still lies on that same element (as a player's tap would be handled);
//  - otherwise, when t <= kSwipeMaxMs and the dominant axis moved at least kSwipeMinDistance: a
//  swipe
//    of direction (-1/0/+1, -1/0/+1) along the dominant axis only (left -1, right +1; up -1, down
//    +1);
//  - anything else is ignored.
// A gesture that goes down on an element with a drag listener (or inside one) is a drag instead:
// the element hears the down, every move and the up, and no press or swipe comes of it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.hpp"

namespace zestrel::platform {

struct SwipeEvent {
  int offsetX = 0;  ///< -1 left, +1 right, 0 none.
  int offsetY = 0;  ///< -1 up, +1 down, 0 none.
};

struct AccelReading {
  double x = 0, y = 0, z = 0;  ///< Standard gravity units (g).
};

class Input {
 public:
  static constexpr double kTapSlop = 12;
  static constexpr double kSwipeMinDistance = 40;
  static constexpr TimeMs kSwipeMaxMs = 1000;

  explicit Input(Stage& stage);

  // --- backend side ---
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  void accelerometer(const AccelReading& r);
  void focusLost();
  void focusGained();
  void exitRequested();
  /// A swipe recognised elsewhere (keyboard, script).
  void swipe(int offsetX, int offsetY);

  // --- game side: keyed listeners; adding a present key keeps the first (and returns its
  // handle), removing an absent key or a stale handle is a no-op ---
  using SwipeFn = std::function<void(const SwipeEvent&)>;
  using AccelFn = std::function<void(const AccelReading&)>;
  using Fn = std::function<void()>;
  ListenerId addSwipeListener(std::string_view key, SwipeFn fn);
  void removeSwipeListener(ListenerId id);
  void removeSwipeListener(std::string_view key);
  bool hasSwipeListener(std::string_view key) const;
  /// Out and back without being made again (as Element::parkPressListener).
  void parkSwipeListener(ListenerId id) { swipe_.park(id); }
  ListenerId restoreSwipeListener(ListenerId id) { return swipe_.restore(id); }
  ListenerId addAccelListener(std::string_view key, AccelFn fn);
  void removeAccelListener(ListenerId id);
  void removeAccelListener(std::string_view key);
  bool hasAccelListener(std::string_view key) const;
  ListenerId addDeactivateListener(std::string_view key, Fn fn);
  void removeDeactivateListener(ListenerId id);
  void removeDeactivateListener(std::string_view key);
  bool hasDeactivateListener(std::string_view key) const;
  ListenerId addActivateListener(std::string_view key, Fn fn);
  void removeActivateListener(ListenerId id);
  void removeActivateListener(std::string_view key);
  bool hasActivateListener(std::string_view key) const;
  ListenerId addExitListener(std::string_view key, Fn fn);
  void removeExitListener(ListenerId id);
  void removeExitListener(std::string_view key);

  /// Keys of the live swipe and accelerometer listeners, in the order added.
  std::vector<std::string> swipeListenerKeys() const;
  std::vector<std::string> accelListenerKeys() const;

  bool pointerIsDown() const { return down_; }
  /// Whether a drag is under way.
  bool dragging() const { return !dragTarget_.expired(); }
  bool hasFocus() const { return focused_; }
  /// Whether the device has an accelerometer that reports by itself (backends set it). Readings
  /// may also come from stand-ins (a key, a script) on a device without one.
  bool hasAccelerometer() const { return accelerometer_; }
  void setAccelerometer(bool present) { accelerometer_ = present; }

 private:
  Stage& stage_;
  bool down_ = false;
  bool focused_ = true;
  bool accelerometer_ = false;
  double downX_ = 0, downY_ = 0;
  TimeMs downAt_ = 0;
  Element* downTarget_ = nullptr;
  std::weak_ptr<Element> downTargetRef_;
  std::weak_ptr<Element> dragTarget_;
  Listeners<SwipeFn> swipe_;
  Listeners<AccelFn> accel_;
  Listeners<Fn> deactivate_, activate_, exit_;
};

}  // namespace zestrel::platform
