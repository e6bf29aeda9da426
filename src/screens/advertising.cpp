// The ad wrapper, and the pacing of interstitials by counted games.
#include "screens/advertising.hpp"

#include "engine/slot_game.hpp"

namespace zestrel::screens {

Android_AdMob::Android_AdMob(platform::AdService& service)
    : supported(service.isSupported()), service_(service) {}

void Android_AdMob::initAdMob(const std::string& bannerId, const std::string& interstitialId) {
  if (!supported) return;
  service_.init(bannerId);
  interstitialID = interstitialId.empty() ? bannerId : interstitialId;
  service_.setListener([this](platform::AdService::Event e, platform::AdKind k) { onEvent(e, k); });
  preloadInterstitialAd();
}

void Android_AdMob::startAd(const std::string& vertical, const std::string& horizontal) {
  if (supported) service_.showBanner(vertical, horizontal);
}

void Android_AdMob::preloadInterstitialAd() {
  if (supported) service_.loadInterstitial(interstitialID);
}

void Android_AdMob::showPendingInterstitial() {
  if (service_.isInterstitialReady()) service_.showInterstitial();
}

void Android_AdMob::onEvent(platform::AdService::Event e, platform::AdKind k) {
  using E = platform::AdService::Event;
  if (e != E::FailedToLoad && e != E::Dismissed) return;
  lastEventKind = k == platform::AdKind::Interstitial ? "Interstitial" : "Banner";
  // A loaded interstitial is always waiting or on its way. The service answers a load on a later
  // event, never inside this call, so an endless run of failures cannot recurse.
  if (k == platform::AdKind::Interstitial) preloadInterstitialAd();
}

}  // namespace zestrel::screens

namespace zestrel::engine {

void SlotGame::tallyGames(bool force) {
  if (force) {
    adCounter[0] = 0;
    adMob->showPendingInterstitial();
    return;
  }
  adCounter[0] += 1;
  if (adCounter[0] >= adCounter[1]) {
    adCounter[0] = 0;
    adMob->showPendingInterstitial();
  }
}

}  // namespace zestrel::engine
