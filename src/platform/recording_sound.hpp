#pragma once
// A sound system that plays nothing and records everything: every play and stop with its time and
// position. It knows each library sound's length and fires end signals on the game clock, so the
// game hears the same ends as with a sound device. The headless backend plays with it, and the
// window backend when it has no audio device (or is muted, or runs on the virtual clock).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.hpp"
#include "platform/sound.hpp"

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

}  // namespace zestrel::platform
