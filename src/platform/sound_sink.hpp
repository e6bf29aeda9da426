#pragma once
// Where the sound system's playbacks are heard: a mixer that follows them. The sound system
// (RecordingSound) keeps every playback on the game clock (its position, its end, its loop) and
// tells the sink, on the event thread and at the clock's now, what starts and stops; the sink only
// makes samples of it. A sink never calls back.
#include <cstdint>
#include <string>

#include "platform/sound.hpp"

namespace zestrel::platform {

/// A playback's number in its sink, never reused within a sound system.
using VoiceId = std::uint64_t;

class VoiceSink {
 public:
  virtual ~VoiceSink() = default;
  /// A playback of the library sound `name` starts, fromMs into the sound, once or looping.
  virtual void startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) = 0;
  /// A playback stops before its end; a voice that has ended already is left alone.
  virtual void stopVoice(VoiceId id) = 0;
  /// A bus's volume (0 to 1) for what plays now and what is to come.
  virtual void busVolume(SoundBus bus, double volume) = 0;
};

}  // namespace zestrel::platform
