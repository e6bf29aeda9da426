#pragma once
// The game's mixer: the voices of the playing sounds summed into one mono stream at the bank's
// rate, each at its bus's level and volume, through the true-peak limiter.
//  - A voice that starts where its sound is not silent (inside it, or at the start of a music
//    track, which carries the end of its last bar) fades in over kFadeMs; one that starts out of
//    the sound's own silence (the start of an effect, a position after a pause in it) rises by
//    itself. A stopped voice fades out over kFadeMs from where it is; a music track played once
//    fades out into its end.
//  - A looping voice runs from its last sample on into its first: the join has no gap.
//  - A volume change ramps over kVolumeRampMs, so that a dragged slider does not crackle.
//  - The two buses' levels (kMusicLevel, kEffectsLevel) set the balance of the mix and its
//    loudness; the limiter (ceiling kCeilingDb true peak) catches what overlaps.
// Not thread-safe: a backend that renders on an audio thread holds its lock around every call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mix/limiter.hpp"
#include "platform/mix/sound_bank.hpp"
#include "platform/sound.hpp"
#include "platform/sound_sink.hpp"

namespace zestrel::platform::mix {

class Mixer {
 public:
  static constexpr double kFadeMs = 10;
  static constexpr double kVolumeRampMs = 20;
  static constexpr double kCeilingDb = -1.5;
  /// The buses' levels (linear) before the player's volumes.
  static constexpr double kMusicLevel = 0.84;
  static constexpr double kEffectsLevel = 0.85;

  /// The bank outlives the mixer.
  explicit Mixer(SoundBank& bank);
  int rate() const { return bank_.rate(); }
  /// Samples between a voice's start and its first sample out (the limiter's look-ahead).
  std::size_t latency() const { return limiter_.latency(); }

  /// Starts library sound `sound` (a bank index) as voice `id`, fromMs into it. An unknown index,
  /// or a position at or past the end, starts nothing.
  void start(VoiceId id, int sound, double fromMs, Repeat repeat);
  /// Fades voice `id` out; nothing when it is not playing.
  void stop(VoiceId id);
  /// A bus's volume, 0 to 1 (ramped).
  void setVolume(SoundBus bus, double volume);

  /// The next n samples of the mix (mono).
  void render(float* out, std::size_t n);
  /// Voices sounding (fading ones too).
  std::size_t voices() const { return voices_.size(); }
  /// Nothing sounds and nothing is left in the limiter: the output is zeros until a start.
  bool silent() const { return voices_.empty() && limiter_.idle(); }
  /// The lowest gain the limiter applied since the last call (1: it did nothing).
  double takeLowestLimiterGain() { return limiter_.takeLowestGain(); }

 private:
  struct Voice {
    VoiceId id;
    const Pcm* pcm;
    std::size_t pos;
    bool loop;
    std::size_t fadeIn;      ///< Samples of fade-in left (counting down to 0).
    std::size_t fadeOut;     ///< Samples of fade-out left.
    std::size_t fadeOutLen;  ///< The whole fade-out, samples.
    bool stopping;           ///< Fading out; the voice ends when the fade does.
  };
  struct Bus {
    double level;
    double gain;    ///< Level x volume now.
    double target;  ///< Where the ramp goes.
    double step = 0;
  };
  /// Mixes one voice into acc (n samples); false when it has ended.
  bool mixVoice(Voice& v, const float* busGain, float* acc, std::size_t n);
  Bus& bus(SoundBus b) { return buses_[b == SoundBus::Music ? 0 : 1]; }

  SoundBank& bank_;
  TruePeakLimiter limiter_;
  static constexpr float kSilence = 1e-4f;  ///< -80 dBFS: as good as silent.
  std::size_t fadeLen_;
  std::size_t silenceLen_;  ///< How much silence before a start lets it start without a fade.
  std::size_t rampLen_;
  std::vector<Voice> voices_;
  Bus buses_[2];
  std::vector<float> acc_, gains_[2];
};

}  // namespace zestrel::platform::mix
