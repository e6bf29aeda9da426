#include "screens/advertising.hpp"

namespace zestrel::screens {

Advertising::Advertising(platform::AdService& service)
    : service_(service), supported_(service.isSupported()) {}

Advertising::~Advertising() {
  service_.setListener({});
}

void Advertising::initAds(const std::string& bannerId, const std::string& interstitialId) {
  if (!supported_) return;
  service_.init(bannerId);
  interstitialId_ = interstitialId.empty() ? bannerId : interstitialId;
  service_.setListener([this](platform::AdService::Event e, platform::AdKind k) { onEvent(e, k); });
  preloadInterstitialAd();
}

void Advertising::startAd(const std::string& vertical, const std::string& horizontal) {
  if (supported_) service_.showBanner(vertical, horizontal);
}

void Advertising::preloadInterstitialAd() {
  if (supported_) service_.loadInterstitial(interstitialId_);
}

void Advertising::showPendingInterstitial() {
  if (!service_.isInterstitialReady()) return;
  service_.showInterstitial();
  // From now: a service that reports its showing later must not let a spin start under it.
  interstitialShowing_ = true;
  if (shown_) shown_();
}

void Advertising::onEvent(platform::AdService::Event e, platform::AdKind k) {
  using E = platform::AdService::Event;
  if (k == platform::AdKind::Interstitial && e == E::Dismissed && interstitialShowing_) {
    interstitialShowing_ = false;
    if (closed_) closed_();
  }
  if (e != E::FailedToLoad && e != E::Dismissed) return;
  lastEventKind_ = k == platform::AdKind::Interstitial ? "Interstitial" : "Banner";
  // A loaded interstitial is always waiting or on its way. The service answers a load on a later
  // event, never inside this call, so an endless run of failures cannot recurse.
  if (k == platform::AdKind::Interstitial) preloadInterstitialAd();
}

}  // namespace zestrel::screens
