#pragma once
// Headless backend: everything the game needs, without a window or a sound device.
//  [x] Virtual clock: advance(ms) runs every due event (timers, frames, tween steps and
//      completions, sound ends) in order and never sleeps.
//  [x] Sound: the RecordingSound: every play and stop with its time and position; each library
//      sound's length, and end signals on the virtual clock.
//  [x] Store: memory storage (default; shows exactly what has been flushed) or file storage.
//  [x] Ads: the house ads, as the window backend shows them (without banner rotation), or an ad
//      service the caller owns (tests steer one).
//  [x] Input: the input router, as in the window backend: the house ads' overlay takes the
//      gestures that land on it.
//  [x] Links and app exit: recorded (no browser is started, nothing exits).
//  [ ] Rendering: none (the tree is there to read; screenshots need the SDL backend).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/asset_folder.hpp"
#include "platform/house_ads.hpp"
#include "platform/input_router.hpp"
#include "platform/platform.hpp"
#include "platform/recording_sound.hpp"

namespace zestrel::platform::headless {

using platform::RecordingSound;
using platform::SoundRecord;

/// Links the game asked to open, in order; none is opened.
class RecordedLinks : public LinkOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

/// Remembers that the game asked to end the app.
class ExitRecorder : public AppControl {
 public:
  void exit() override { exitRequested = true; }
  bool exitRequested = false;
};

struct HeadlessOptions {
  std::uint64_t seed = 1;
  /// Empty: memory storage. Otherwise a data folder for file storage.
  std::string dataDir;
  /// Tween values stepped at 60 Hz (as a screen would see them). Off: values move at completions
  /// and whenever the tree is prepared for reading; a simulation that nobody watches runs faster.
  bool tweenSteps = true;
  /// The device has an accelerometer (Input::hasAccelerometer): the die then waits for its
  /// first reading before it takes taps. Readings come only from the script or the test.
  bool accelerometer = false;
  /// Calendar date of game time 0 (ms since 1970). Default: 2026-01-01 12:00 UTC.
  std::int64_t epochMs = 1767268800000;
  /// An ad service the caller owns and that outlives the platform; null: the house ads.
  AdService* ads = nullptr;
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
  /// The maker's data: given here, or read from the file (default: maker.json of the asset folder
  /// beside the program, platform/asset_folder.hpp; none found: no maker's data).
  std::optional<MakerData> maker;
  std::string makerFile = defaultAssetFile("maker.json");
};

/// Owns one of everything. Members are declared so that they outlive a game built on them.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const HeadlessOptions& opts = {});
  ~HeadlessPlatform();

  Platform& platform() { return *platform_; }
  Scheduler& scheduler() { return scheduler_; }
  Stage& stage() { return *stage_; }
  TweenEngine& tweens() { return *tweens_; }
  Input& input() { return *input_; }
  InputRouter& router() { return *router_; }
  RecordingSound& sound() { return *sound_; }
  Storage& storage() { return *storage_; }
  /// The memory storage, or nullptr when file storage is in use.
  MemoryStorage* memoryStorage() { return memory_; }
  AdService& ads() { return *ads_; }
  /// The house ads, or nullptr when the caller gave its own ad service.
  HouseAds* houseAds() { return houseAds_.get(); }
  RecordedLinks& links() { return links_; }
  /// The settings in memory (the Platform's unless a host gave it a settings file).
  MemorySettings& memorySettings() { return settings_; }
  ExitRecorder& app() { return app_; }
  Random& random() { return random_; }

  /// The virtual clock.
  void advance(TimeMs ms) { scheduler_.advance(ms); }

 private:
  Scheduler scheduler_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<RecordingSound> sound_;
  std::unique_ptr<Storage> storage_;
  MemoryStorage* memory_ = nullptr;
  RecordedLinks links_;
  ExitRecorder app_;
  MemorySettings settings_;
  std::unique_ptr<HouseAds> houseAds_;
  AdService* ads_ = nullptr;
  std::unique_ptr<InputRouter> router_;
  Random random_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace zestrel::platform::headless
