#pragma once
// The game's thin wrapper around the ad service: banner at the top centre, interstitials kept
// loaded and shown on request.
#include <string>

#include "platform/services.hpp"

namespace zestrel::screens {

class Android_AdMob {
 public:
  explicit Android_AdMob(platform::AdService& service);

  /// When supported: initialise with the banner unit, keep the interstitial unit (or the banner's
  /// when empty), handle the service's events, preload an interstitial.
  void initAdMob(const std::string& bannerId, const std::string& interstitialId = "");
  /// When supported: the IAB banner at the given place ("top", "center").
  void startAd(const std::string& vertical, const std::string& horizontal);
  void preloadInterstitialAd();
  /// Shows the interstitial when the service has one ready; otherwise nothing.
  void showPendingInterstitial();

  bool supported;
  std::string interstitialID;
  /// "Banner" or "Interstitial" of the latest service event (for tests and the log-free game).
  std::string lastEventKind;

 private:
  void onEvent(platform::AdService::Event e, platform::AdKind k);
  platform::AdService& service_;
};

}  // namespace zestrel::screens
