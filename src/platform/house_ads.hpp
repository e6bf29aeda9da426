#pragma once
// Built-in house ads: the ad service of the window and headless backends. Instead of a network
// the banner and the interstitials promote the maker's other apps (from the maker's data file,
// assets/maker.json; none there: ads are not supported), drawn as our own art
// (assets/art/ad_banner/<n>.svg 320x50, assets/art/ad_interstitial/<n>.svg 960x540,
// assets/art/ad_close/1.svg) with the lettering as text over it.
//
// The ads live on an overlay tree of their own (stage()), drawn above the game's stage and fed
// pointer events first: while an interstitial shows it takes every pointer event, so the game
// below cannot be pressed; the banner takes the presses that land on it.
//  - Supported unless both ad-unit ids are empty or "off"; a kind whose unit is off fails to load.
//  - Banner: shown kLoadMs after showBanner (Received), rotating to the next app every kRotateMs
//    when rotation is on (the real-time loop only: in virtual-clock runs it would keep the
//    scheduler busy for ever). A press opens the app's https store link (LeftApp).
//  - Interstitial: ready kLoadMs after loadInterstitial (Received); showInterstitial shows the
//    next app full screen (Presented); its close button hides it (Dismissed), taking presses 16
//    units round its 56-unit mark (adClose's hit box), with a margin round that which takes
//    presses and does nothing (adCloseMargin, the top right kCloseMarginSide square); a press
//    elsewhere on it opens the app's link (LeftApp) and leaves it showing.
// Events reach the listener on the event thread, posted through the scheduler (Dismissed and
// LeftApp come straight from the press that caused them).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/maker_data.hpp"
#include "platform/scheduler.hpp"
#include "platform/services.hpp"

namespace zestrel::platform {

/// Whether an ad-unit id switches ads on (not empty, not "off").
bool adUnitEnabled(const std::string& unitId);

class HouseAds : public AdService {
 public:
  static constexpr TimeMs kLoadMs = 500;
  static constexpr TimeMs kRotateMs = 20000;
  static constexpr double kBannerWidth = 320, kBannerHeight = 50;
  static constexpr double kCloseMarginSide = 114;

  HouseAds(Scheduler& scheduler, LinkOpener& links, std::vector<MakerApp> apps,
           std::string bannerUnit, std::string interstitialUnit, bool rotateBanner);
  ~HouseAds() override;

  bool isSupported() const override;
  void init(const std::string& unitId) override;
  void showBanner(const std::string& vertical, const std::string& horizontal) override;
  void loadInterstitial(const std::string& unitId) override;
  bool isInterstitialReady() const override { return ready_; }
  void showInterstitial() override;

  /// The overlay tree and the input that recognises presses on it.
  Stage& stage() { return stage_; }
  Input& input() { return input_; }
  /// Whether a pointer going down at this canvas point belongs to the ads.
  bool takesPointerAt(double x, double y) const;
  bool interstitialShowing() const;
  bool bannerShowing() const;
  /// Closes a showing interstitial as its close button does.
  void closeInterstitial();
  /// The apps the ads promote.
  const std::vector<MakerApp>& apps() const { return apps_; }
  /// Index into apps() of the banner and of the last interstitial shown.
  std::size_t bannerApp() const { return bannerApp_; }
  std::size_t interstitialApp() const { return interstitialApp_; }

 private:
  void build();
  void setBannerApp(std::size_t i);
  void rotate();
  void postEvent(Event e, AdKind k, TimeMs delay = 0);

  Scheduler& scheduler_;
  LinkOpener& links_;
  std::vector<MakerApp> apps_;
  std::string bannerUnit_, interstitialUnit_;
  bool rotateBanner_;
  Stage stage_;
  Input input_;
  ElementPtr banner_, bannerName_, bannerTag_;
  ElementPtr inter_, interName_, interTag_, close_, closeMargin_;
  std::size_t bannerApp_ = 0, interstitialApp_ = 0, nextInterstitial_ = 0;
  bool ready_ = false, loading_ = false, bannerRequested_ = false;
  EventId rotateEvent_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::platform
