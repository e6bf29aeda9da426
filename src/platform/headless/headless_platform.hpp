#pragma once
// Headless backend: everything the game needs, without a window or a sound device.
//  [x] Virtual clock: advance(ms) runs every due event (timers, frames, tween steps and
//      completions, sound ends) in order and never sleeps.
//  [x] Sound: records every play and stop with its time and position; knows each library sound's
//      length and fires end signals on the virtual clock.
//  [x] Store: memory storage (default; shows exactly what has been flushed) or file storage.
//  [x] Ads: a steerable fake (supported or not, interstitial ready or not, fire events).
//  [x] Links and app exit: recorded.
//  [ ] Rendering: none (the tree is there to read; screenshots need the SDL backend).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zestrel::platform::headless {

struct SoundRecord {
  TimeMs at;          ///< Game time of the event.
  std::string name;   ///< Library sound.
  bool stop;          ///< false: play, true: stop.
  double positionMs;  ///< Start position for a play; position reached for a stop.
};

class RecordingSound : public SoundSystem {
 public:
  /// Lengths of the library sounds (soundLibrary() by default).
  explicit RecordingSound(Scheduler& scheduler);
  RecordingSound(Scheduler& scheduler, std::map<std::string, double> lengths);
  PlaybackPtr play(const std::string& name, double fromMs = 0) override;
  double lengthMs(const std::string& name) const override;

  const std::vector<SoundRecord>& log() const { return log_; }
  /// Hands back the records since the last call and forgets them.
  std::vector<SoundRecord> takeLog();
  /// Playbacks still playing.
  std::size_t playingCount() const;

 private:
  class HeadlessPlayback;
  Scheduler& scheduler_;
  std::map<std::string, double> lengths_;
  std::vector<SoundRecord> log_;
  std::vector<std::weak_ptr<HeadlessPlayback>> live_;
  std::shared_ptr<bool> alive_;  ///< Playbacks may outlive the recorder; they check this.
};

class FakeAds : public AdService {
 public:
  bool supported = true;
  bool autoReady = true;  ///< loadInterstitial makes one ready at once.
  bool isSupported() const override { return supported; }
  void init(const std::string& unitId) override;
  void showBanner(const std::string& vertical, const std::string& horizontal) override;
  void loadInterstitial(const std::string& unitId) override;
  bool isInterstitialReady() const override { return ready_; }
  void showInterstitial() override;
  // steering
  void setReady(bool r) { ready_ = r; }
  void fire(Event e, AdKind k) { emit(e, k); }
  /// Closes a shown interstitial (fires Dismissed).
  void dismiss();
  // what happened
  std::vector<std::string> calls;  ///< "init:ID", "banner:top,center", "load:ID", "show"
  int shown = 0;
  int loads = 0;
  bool showing = false;

 private:
  bool ready_ = false;
};

class FakeLinks : public LinkOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class FakeApp : public AppControl {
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
  RecordingSound& sound() { return *sound_; }
  Storage& storage() { return *storage_; }
  /// The memory storage, or nullptr when file storage is in use.
  MemoryStorage* memoryStorage() { return memory_; }
  FakeAds& ads() { return ads_; }
  FakeLinks& links() { return links_; }
  FakeApp& app() { return app_; }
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
  FakeAds ads_;
  FakeLinks links_;
  FakeApp app_;
  Random random_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace zestrel::platform::headless
