#pragma once
// The sound system of every backend: each playback runs on the game clock (its position from the
// moment and the position it started at, its end an event on the scheduler, a loop's next pass an
// event too), so the game hears the same ends and positions whether anything is heard or not. What
// is heard is the sink's business (sound_sink.hpp): the window backend's audio device, the page's
// Web Audio, or the mix rendered into a file; without a sink nothing is heard.
//
// It records every play and stop with its time and position (the script runner's `sounds`). A
// looping playback's every new pass is recorded as a play from 0, as the track starting over.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.hpp"
#include "platform/sound.hpp"
#include "platform/sound_sink.hpp"

namespace zestrel::platform {

struct SoundRecord {
  TimeMs at;          ///< Game time of the event.
  std::string name;   ///< Library sound.
  bool stop;          ///< false: play, true: stop.
  double positionMs;  ///< Start position for a play; position reached for a stop.
  double volume = 1;  ///< The volume of the sound's bus when it started playing (plays only).
};

class RecordingSound : public SoundSystem {
 public:
  /// Lengths of the library sounds (soundLibrary() by default).
  explicit RecordingSound(Scheduler& scheduler);
  RecordingSound(Scheduler& scheduler, std::map<std::string, double> lengths);
  ~RecordingSound() override;
  RecordingSound(const RecordingSound&) = delete;
  RecordingSound& operator=(const RecordingSound&) = delete;

  PlaybackPtr play(const std::string& name, double fromMs = 0,
                   Repeat repeat = Repeat::Once) override;
  double lengthMs(const std::string& name) const override;

  /// Where playbacks are heard from now on (nullptr: nowhere); the caller keeps it alive until it
  /// is replaced. The new sink takes both volumes, and what plays now starts in it from where the
  /// clock has it.
  void setSink(VoiceSink* sink);
  VoiceSink* sink() const { return sink_; }
  /// Starts everything playing now over in the sink, from where the clock has it: for a sink that
  /// lost what it played (a new audio device, an audio context that ran again).
  void resync();

  /// Off: plays and stops are no longer recorded (a real-time game, whose log nobody reads).
  void setRecording(bool on) { recording_ = on; }
  const std::vector<SoundRecord>& log() const { return log_; }
  /// Hands back the records since the last call and forgets them.
  std::vector<SoundRecord> takeLog();
  /// Playbacks still playing.
  std::size_t playingCount() const;

 protected:
  void volumeChanged(SoundBus bus) override;

 private:
  class ClockPlayback;
  void record(SoundRecord r) {
    if (recording_) log_.push_back(std::move(r));
  }
  Scheduler& scheduler_;
  std::map<std::string, double> lengths_;
  std::vector<SoundRecord> log_;
  std::vector<std::weak_ptr<ClockPlayback>> live_;
  VoiceSink* sink_ = nullptr;
  VoiceId nextVoice_ = 1;
  bool recording_ = true;
  std::shared_ptr<bool> alive_;  ///< Playbacks may outlive the recorder; they check this.
};

}  // namespace zestrel::platform
