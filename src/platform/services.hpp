#pragma once
// Device services: the ad service, link opening, ending the app, and the vibration motor.
#include <functional>
#include <string>

namespace zestrel::platform {

enum class AdKind { Banner, Interstitial };

/// The ad service. Events arrive on the event thread through the listener.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual bool isSupported() const = 0;
  /// Initialises the service with an ad-unit id.
  virtual void init(const std::string& unitId) = 0;
  /// Shows the banner of its IAB size (320x50), centred horizontally; vertical "top" or "bottom",
  /// horizontal "center", "left" or "right".
  virtual void showBanner(const std::string& vertical, const std::string& horizontal) = 0;
  /// Loads an interstitial for the unit id, kept until shown. May fail later with a FailedToLoad
  /// event.
  virtual void loadInterstitial(const std::string& unitId) = 0;
  virtual bool isInterstitialReady() const = 0;
  /// Shows the ready interstitial full screen; it reports Dismissed when the user closes it.
  virtual void showInterstitial() = 0;

  enum class Event { FailedToLoad, Dismissed, Received, Presented, LeftApp };
  using Listener = std::function<void(Event, AdKind)>;
  void setListener(Listener fn) { listener_ = std::move(fn); }

 protected:
  void emit(Event e, AdKind k) {
    if (listener_) listener_(e, k);
  }

 private:
  Listener listener_;
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// Opens a link in the platform's browser or app store.
  virtual void open(const std::string& url) = 0;
};

/// A device's vibration motor (a phone's). A platform without one has none (Platform::haptics is
/// null).
class Haptics {
 public:
  virtual ~Haptics() = default;
  /// One buzz of about ms milliseconds; a new one cuts short one still going. A device may leave
  /// it out (its player asked for less motion, it has no motor after all).
  virtual void vibrate(int ms) = 0;
};

class AppControl {
 public:
  virtual ~AppControl() = default;
  /// Ends the app: the platform runs the Input exit listeners (where the game writes its store)
  /// and closes.
  virtual void exit() = 0;
};

}  // namespace zestrel::platform
