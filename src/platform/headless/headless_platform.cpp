/*
 * Assembles the headless backend in one constructor, in order of dependency. The scheduler comes
 * first, the stage and tweens are built on it, input on the stage, then sound, storage and ads.
 * The Platform handed to the game is built last, when everything it ties together exists.
 */
#include "platform/headless/headless_platform.hpp"

namespace zestrel::platform::headless {

HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& opts) : random_(opts.seed) {
  scheduler_.setEpoch(opts.epochMs);
  stage_ = std::make_unique<Stage>(scheduler_);
  tweens_ = std::make_unique<TweenEngine>(scheduler_);
  if (!opts.tweenSteps) {
    tweens_->setStepping(false);
    // With stepping off, this hook brings tween values up to date when the tree is prepared.
    stage_->addPrepareHook("tweens", [t = tweens_.get()](TimeMs) { t->step(); });
  }
  input_ = std::make_unique<Input>(*stage_);
  input_->setAccelerometer(opts.accelerometer);
  sound_ = std::make_unique<RecordingSound>(scheduler_);
  if (opts.dataDir.empty()) {
    auto memory = std::make_unique<MemoryStorage>();
    memory_ = memory.get();
    storage_ = std::move(memory);
  } else {
    storage_ = std::make_unique<FileStorage>(opts.dataDir);
  }
  MakerData maker = opts.maker ? *opts.maker : loadMakerData(opts.makerFile);
  if (opts.ads != nullptr) {
    ads_ = opts.ads;
  } else {
    houseAds_ = std::make_unique<HouseAds>(scheduler_, links_, maker.apps, opts.bannerAdUnit,
                                           opts.interstitialAdUnit, false);
    ads_ = houseAds_.get();
  }
  router_ = std::make_unique<InputRouter>(*stage_, *input_, houseAds_.get());
  platform_ = std::make_unique<Platform>(Platform{scheduler_, *stage_, *tweens_, *input_, *sound_,
                                                  *storage_, *ads_, links_, app_, random_,
                                                  opts.bannerAdUnit, opts.interstitialAdUnit});
  // Moved only now because the house ads above copied maker.apps; an earlier move would leave them
  // without apps.
  platform_->maker = std::move(maker);
  platform_->settings = &settings_;
  platform_->haptics = &haptics_;
}

HeadlessPlatform::~HeadlessPlatform() = default;

}  // namespace zestrel::platform::headless
