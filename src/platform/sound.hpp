#pragma once
// Sound playback of library sounds by name. Every play() is an independent playback from a
// position (ms); a playback reports its position, can be stopped, and signals its end on the event
// thread when it reaches the end of its sound by itself (not when stopped). A looping playback
// (Repeat::Loop, the music tracks) runs from its end straight on into its start, joined in the mix
// without a gap, and never ends by itself; its position is the one within the current pass.
//
// Two volumes, one for the music tracks and one for the effects, each from 0 (silent) to 1 (full,
// the default): a change reaches the playbacks playing as well as those to come.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zestrel::platform {

class Playback {
 public:
  virtual ~Playback() = default;
  /// Position within the sound, ms, while playing; where it stopped or ended afterwards.
  virtual double position() const = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  /// One end listener; setting an empty function detaches it.
  void setOnEnd(std::function<void()> fn) { onEnd_ = std::move(fn); }

 protected:
  /// Backends call this on the event thread when the sound ended by itself.
  void signalEnd() {
    if (onEnd_) {
      auto fn = onEnd_;
      fn();
    }
  }

 private:
  std::function<void()> onEnd_;
};

using PlaybackPtr = std::shared_ptr<Playback>;

/// The two kinds of sound, each with its own volume.
enum class SoundBus { Music, Effects };

/// Whether a playback stops at the end of its sound or starts it again at once.
enum class Repeat { Once, Loop };

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  /// Sets a bus's volume, clamped to [0, 1].
  void setVolume(SoundBus bus, double volume) {
    const double v = volume > 0 ? (volume < 1 ? volume : 1) : 0;
    auto& slot = volume_[bus == SoundBus::Music ? 0 : 1];
    if (slot == v) return;
    slot = v;
    volumeChanged(bus);
  }
  double volume(SoundBus bus) const { return volume_[bus == SoundBus::Music ? 0 : 1]; }
  /// Starts a playback of the named sound from fromMs. Never null; an unknown sound gives a
  /// playback that is already ended (position 0, no end signal).
  virtual PlaybackPtr play(const std::string& name, double fromMs = 0,
                           Repeat repeat = Repeat::Once) = 0;
  /// Length of the named sound in ms, or 0 when unknown.
  virtual double lengthMs(const std::string& name) const = 0;

 protected:
  /// A bus's volume changed: backends that play sounds apply it to what is playing now.
  virtual void volumeChanged(SoundBus /*bus*/) {}

 private:
  std::array<double, 2> volume_{1, 1};
};

}  // namespace zestrel::platform
