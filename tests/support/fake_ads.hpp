#pragma once
// A steerable ad service for tests: supported or not, interstitial ready or not, events fired on
// demand, and a log of every call.
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace zestrel::testing {

class FakeAds : public platform::AdService {
 public:
  bool supported = true;
  bool autoReady = true;  ///< loadInterstitial makes one ready at once.
  bool isSupported() const override { return supported; }
  void init(const std::string& unitId) override { calls.push_back("init:" + unitId); }
  void showBanner(const std::string& vertical, const std::string& horizontal) override {
    calls.push_back("banner:" + vertical + "," + horizontal);
  }
  void loadInterstitial(const std::string& unitId) override {
    calls.push_back("load:" + unitId);
    ++loads;
    if (autoReady) ready_ = true;
  }
  bool isInterstitialReady() const override { return ready_; }
  void showInterstitial() override {
    calls.push_back("show");
    if (!ready_) return;
    ready_ = false;
    showing = true;
    ++shown;
    emit(Event::Presented, platform::AdKind::Interstitial);
  }
  // steering
  void setReady(bool r) { ready_ = r; }
  void fire(Event e, platform::AdKind k) { emit(e, k); }
  /// Closes a shown interstitial (fires Dismissed).
  void dismiss() {
    if (!showing) return;
    showing = false;
    emit(Event::Dismissed, platform::AdKind::Interstitial);
  }
  // what happened
  std::vector<std::string> calls;  ///< "init:ID", "banner:top,center", "load:ID", "show"
  int shown = 0;
  int loads = 0;
  bool showing = false;

 private:
  bool ready_ = false;
};

}  // namespace zestrel::testing
