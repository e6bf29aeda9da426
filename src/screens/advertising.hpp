#pragma once
// The game's side of advertising: the banner at the top centre from the first frame, an
// interstitial kept loaded and shown when the model says one is owed (it counts the games: one
// every 100 quietly ended spins, and one after every bonus).
#include <functional>
#include <string>

#include "platform/services.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class Advertising {
 public:
  explicit Advertising(platform::AdService& service);
  ~Advertising();

  /// When supported: initialise with the banner unit, keep the interstitial unit (or the banner's
  /// when empty), handle the service's events, preload an interstitial.
  void initAds(const std::string& bannerId, const std::string& interstitialId = "");
  /// When supported: the banner at the given place ("top", "center").
  void startAd(const std::string& vertical, const std::string& horizontal);
  void preloadInterstitialAd();
  /// Shows the interstitial when the service has one ready; otherwise nothing.
  void showPendingInterstitial();

  bool supported() const { return supported_; }
  /// Whether an interstitial covers the game (from its showing to its dismissal).
  bool interstitialShowing() const { return interstitialShowing_; }
  /// Called when an interstitial shows.
  void onInterstitialShown(std::function<void()> fn) { shown_ = std::move(fn); }
  /// Called when a showing interstitial is dismissed.
  void onInterstitialClosed(std::function<void()> fn) { closed_ = std::move(fn); }
  const std::string& interstitialId() const { return interstitialId_; }
  /// "Banner" or "Interstitial" of the latest failure or dismissal the service reported.
  const std::string& lastEventKind() const { return lastEventKind_; }

 private:
  void onEvent(platform::AdService::Event e, platform::AdKind k);
  platform::AdService& service_;
  bool supported_;
  std::string interstitialId_;
  std::string lastEventKind_;
  bool interstitialShowing_ = false;
  std::function<void()> shown_, closed_;
};

}  // namespace zestrel::screens
