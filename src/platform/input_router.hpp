#pragma once
// The one input path: every backend's pointer, key and sensor events and the script runner's
// presses, taps, swipes, shakes and keys come in here, and reach whatever is on top, exactly as a
// player's would.
//  - A pointer gesture belongs to where it went down, from down to up: the house ads take it when
//    an interstitial shows or when it lands on the banner; the game's Input gets the rest (and
//    recognises presses and swipes).
//  - While an interstitial shows, nothing else reaches the game: swipes, shakes and keys are
//    dropped, except Esc, which closes the ad.
#include <functional>
#include <string_view>

#include "platform/display.hpp"
#include "platform/house_ads.hpp"
#include "platform/input.hpp"

namespace zestrel::platform {

class InputRouter {
 public:
  static constexpr double kShakeG = 1.6;  ///< Size of the keyboard shake along x, g.

  /// ads: the overlay that may cover the game, or nullptr when there is none.
  InputRouter(Stage& stage, Input& input, HouseAds* ads);

  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  /// Whether a gesture is under way (between a down and its up).
  bool gestureActive() const { return active_ != nullptr; }
  /// A tap: down and up at the same point.
  void tap(double x, double y);
  /// A swipe recognised elsewhere (a key, a script).
  void swipe(int offsetX, int offsetY);
  /// An accelerometer reading (a sensor, a script).
  void shake(const AccelReading& r);
  /// A key by name (platform/keys.hpp). Returns false when the name is not a key of the game.
  bool key(std::string_view keyName);
  /// What the full-screen key does (window backends).
  void setFullScreenToggle(std::function<void()> fn) { toggleFullScreen_ = std::move(fn); }
  /// Whether an interstitial covers the game.
  bool covered() const;
  /// The game's input (what a backend tells it about the device, e.g. an accelerometer).
  Input& input() { return input_; }

 private:
  Stage& stage_;
  Input& input_;
  HouseAds* ads_;
  Input* active_ = nullptr;  ///< Where the current gesture went down.
  int shakeSign_ = +1;
  std::function<void()> toggleFullScreen_;
};

}  // namespace zestrel::platform
