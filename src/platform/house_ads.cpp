/*
 * Shows the maker's own apps as banner and interstitial ads on a separate overlay stage and
 * reports what happens to them as ad events. build() makes both ads once, hidden; later calls
 * change their frame, text, place and visibility. Loading is a scheduler delay of kLoadMs that
 * ends in Received or FailedToLoad. An interstitial passes from loading_ to ready_ to visible, and
 * closing hides it. Delayed loads and posted events hold a weak reference to alive_, so they do
 * nothing once the object is gone.
 */
#include "platform/house_ads.hpp"

#include <algorithm>

namespace zestrel::platform {

namespace {

ElementPtr textBox(Stage& st, const std::string& name, double x, double y, double w, double h,
                   double size, bool bold, TextAlign align, Rgb colour) {
  ElementPtr e = st.make(name, x, y, w, h);
  e->setText("");
  e->textStyle.size = size;
  e->textStyle.bold = bold;
  e->textStyle.align = align;
  e->textColor = colour;
  return e;
}

}  // namespace

bool adUnitEnabled(const std::string& unitId) {
  return !unitId.empty() && unitId != "off";
}

HouseAds::HouseAds(Scheduler& scheduler, LinkOpener& links, std::vector<MakerApp> apps,
                   std::string bannerUnit, std::string interstitialUnit, bool rotateBanner)
    : scheduler_(scheduler),
      links_(links),
      apps_(std::move(apps)),
      bannerUnit_(std::move(bannerUnit)),
      interstitialUnit_(std::move(interstitialUnit)),
      rotateBanner_(rotateBanner),
      stage_(scheduler),
      input_(stage_),
      alive_(std::make_shared<bool>(true)) {
  build();
}

HouseAds::~HouseAds() {
  // The rotation callback captures a bare `this` and does not look at alive_, so it must be
  // cancelled here. An id of 0 means rotation never started.
  if (rotateEvent_ != 0) scheduler_.cancel(rotateEvent_);
}

void HouseAds::build() {
  // With no apps the art still gets one frame, though neither ad can then be shown.
  const int frames = std::max(1, static_cast<int>(apps_.size()));
  Element& root = stage_.root();

  banner_ = stage_.make("adBanner", 0, 0, kBannerWidth, kBannerHeight, "ad_banner");
  banner_->setTotalFrames(frames);
  banner_->visible = false;
  bannerName_ =
      textBox(stage_, "adBannerName", 58, 4, 192, 24, 18, true, TextAlign::Left, 0xFFFFFF);
  bannerTag_ =
      textBox(stage_, "adBannerTagline", 58, 27, 192, 19, 14, false, TextAlign::Left, 0xEAF0FA);
  ElementPtr get =
      textBox(stage_, "adBannerGet", 256, 12, 56, 26, 15, true, TextAlign::Center, 0x4A2A00);
  get->setText("GET");
  for (const ElementPtr& t : {bannerName_, bannerTag_, get}) {
    // The lettering ignores presses, leaving them to the one listener on the banner itself.
    t->ignoresPresses = true;
    banner_->addChild(t);
  }
  banner_->addPressListener("houseAd", [this](const PressEvent&) {
    // The index is read at the time of the press, so after a rotation the link belongs to the app
    // now on the banner.
    links_.open(apps_[bannerApp_].link);
    emit(Event::LeftApp, AdKind::Banner);
  });
  root.addChild(banner_);

  inter_ = stage_.make("adInterstitial", 0, 0, Stage::kWidth, Stage::kHeight, "ad_interstitial");
  inter_->setTotalFrames(frames);
  inter_->visible = false;
  // Full screen: nothing of the game shows beside it either.
  inter_->bleed = Bleed::Fill;
  inter_->bleedColor = 0x05070F;
  inter_->bleedAlpha = 0.8;
  ElementPtr label =
      textBox(stage_, "adLabel", 20, 22, 200, 24, 14, true, TextAlign::Left, 0xFFFFFF);
  label->setText("FROM THE MAKERS OF ZESTREL");
  label->alpha = 0.75;
  interName_ =
      textBox(stage_, "adName", 0, 312, Stage::kWidth, 64, 52, true, TextAlign::Center, 0xFFFFFF);
  interTag_ = textBox(stage_, "adTagline", 0, 376, Stage::kWidth, 36, 24, false, TextAlign::Center,
                      0xF2F2F2);
  ElementPtr install =
      textBox(stage_, "adInstall", 370, 436, 220, 60, 24, true, TextAlign::Center, 0x4A2A00);
  install->setText("PLAY FREE");
  for (const ElementPtr& t : {label, interName_, interTag_, install}) {
    t->ignoresPresses = true;
    inter_->addChild(t);
  }
  // The close mark takes presses well beyond its art (a thumb's width and more), and a margin
  // round that opens nothing: a tap that just misses the mark never leaves the game for a store.
  closeMargin_ = stage_.make("adCloseMargin", Stage::kWidth - kCloseMarginSide, 0, kCloseMarginSide,
                             kCloseMarginSide);
  inter_->addChild(closeMargin_);
  close_ = stage_.make("adClose", Stage::kWidth - 56 - 18, 18, 56, 56, "ad_close");
  // Relative to the mark: 16 + 56 + 16 = 88 a side. On the stage that is x from kWidth - 90 to
  // kWidth - 2 and y from 2 to 90, inside the 114-unit margin square.
  close_->hit = Box{-16, -16, 88, 88};
  close_->addPressListener("houseAd", [this](const PressEvent&) { closeInterstitial(); });
  inter_->addChild(close_);
  inter_->addPressListener("houseAd", [this](const PressEvent& ev) {
    // Presses on the close mark and its margin reach this listener too, so they are told apart by
    // target. The visibility test keeps a hidden ad from opening a link.
    if (ev.target == close_.get() || ev.target == closeMargin_.get() || !inter_->visible) return;
    links_.open(apps_[interstitialApp_].link);
    emit(Event::LeftApp, AdKind::Interstitial);
  });
  root.addChild(inter_);
  setBannerApp(0);
}

bool HouseAds::isSupported() const {
  // One enabled unit is enough; a request for the other kind then ends in FailedToLoad.
  return !apps_.empty() && (adUnitEnabled(bannerUnit_) || adUnitEnabled(interstitialUnit_));
}

void HouseAds::init(const std::string&) {}

// Even with a delay of 0 the event goes through the scheduler instead of straight to the listener.
void HouseAds::postEvent(Event e, AdKind k, TimeMs delay) {
  std::weak_ptr<bool> alive = alive_;
  scheduler_.after(delay, [this, alive, e, k] {
    if (!alive.expired()) emit(e, k);
  });
}

void HouseAds::setBannerApp(std::size_t i) {
  if (apps_.empty()) return;
  // The index wraps, so rotate() can simply add one: with three apps, 3 becomes 0. Frames count
  // from 1, hence the + 1 below.
  bannerApp_ = i % apps_.size();
  const MakerApp& app = apps_[bannerApp_];
  banner_->gotoAndStop(static_cast<int>(bannerApp_) + 1);
  bannerName_->setText(app.name);
  bannerTag_->setText(app.tagline);
}

void HouseAds::showBanner(const std::string& vertical, const std::string& horizontal) {
  if (!adUnitEnabled(bannerUnit_) || apps_.empty()) {
    postEvent(Event::FailedToLoad, AdKind::Banner, kLoadMs);
    return;
  }
  // Placed on every accepted call, before the bannerRequested_ test: a repeated call moves the
  // banner but brings no second load or Received. Unknown words mean centred and at the top.
  banner_->x = horizontal == "left"    ? 0
               : horizontal == "right" ? Stage::kWidth - kBannerWidth
                                       : (Stage::kWidth - kBannerWidth) / 2;
  banner_->y = vertical == "bottom" ? Stage::kHeight - kBannerHeight : 0;
  if (bannerRequested_) return;
  bannerRequested_ = true;
  std::weak_ptr<bool> alive = alive_;
  scheduler_.after(kLoadMs, [this, alive] {
    if (alive.expired()) return;
    banner_->visible = true;
    emit(Event::Received, AdKind::Banner);
    if (rotateBanner_) rotateEvent_ = scheduler_.after(kRotateMs, [this] { rotate(); });
  });
}

void HouseAds::rotate() {
  // Rescheduled first, so the timer keeps its pace under an interstitial; a turn that falls due
  // then is skipped, not made up later.
  rotateEvent_ = scheduler_.after(kRotateMs, [this] { rotate(); });
  // The banner stays on the same app while an interstitial covers it.
  if (!interstitialShowing()) setBannerApp(bannerApp_ + 1);
}

void HouseAds::loadInterstitial(const std::string& unitId) {
  if (!adUnitEnabled(interstitialUnit_) || !adUnitEnabled(unitId) || apps_.empty()) {
    postEvent(Event::FailedToLoad, AdKind::Interstitial, kLoadMs);
    return;
  }
  // A request while one is loading or ready is absorbed without an event of its own. During a
  // showing ready_ is already false, so the next one can load.
  if (ready_ || loading_) return;
  loading_ = true;
  std::weak_ptr<bool> alive = alive_;
  scheduler_.after(kLoadMs, [this, alive] {
    if (alive.expired()) return;
    loading_ = false;
    ready_ = true;
    emit(Event::Received, AdKind::Interstitial);
  });
}

void HouseAds::showInterstitial() {
  if (!ready_ || interstitialShowing()) return;
  // Each showing uses up its load; another needs a new loadInterstitial.
  ready_ = false;
  interstitialApp_ = nextInterstitial_;
  // Takes the apps in turn: with three, 0, 1, 2, 0. The division is sound because ready_ is set
  // only after loadInterstitial found apps_ not empty.
  nextInterstitial_ = (nextInterstitial_ + 1) % apps_.size();
  const MakerApp& app = apps_[interstitialApp_];
  inter_->gotoAndStop(static_cast<int>(interstitialApp_) + 1);
  interName_->setText(app.name);
  interTag_->setText(app.tagline);
  inter_->visible = true;
  postEvent(Event::Presented, AdKind::Interstitial);
}

void HouseAds::closeInterstitial() {
  if (!interstitialShowing()) return;
  // Hidden before the event goes out, so a listener that asks interstitialShowing() gets false.
  inter_->visible = false;
  emit(Event::Dismissed, AdKind::Interstitial);
}

bool HouseAds::interstitialShowing() const {
  return inter_->visible;
}
bool HouseAds::bannerShowing() const {
  return banner_->visible;
}

bool HouseAds::takesPointerAt(double x, double y) const {
  if (interstitialShowing()) return true;
  // Points beside the banner hit nothing on the overlay and are left to the game.
  return bannerShowing() && stage_.hitTest(x, y) != nullptr;
}

}  // namespace zestrel::platform
