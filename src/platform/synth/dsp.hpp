#pragma once
// Building blocks of the sound synthesiser: a seeded noise source, oscillators, a state-variable
// filter, and renderers for one note (Tone) or one noise burst (NoiseBurst) that mix into a Track.
// Times are in seconds from the start of the sound, frequencies in Hz, levels linear.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zestrel::platform::synth {

/// Deterministic noise (xorshift32 behind a splitmix seed). Every sound seeds its own, so a render
/// never depends on what was rendered before.
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  std::uint32_t nextU32() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [0, 1).
  double uniform() { return static_cast<double>(nextU32() >> 8) * (1.0 / 16777216.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  /// White noise in [-1, 1).
  float white() {
    return static_cast<float>(static_cast<std::int32_t>(nextU32())) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint32_t state_;
};

/// sin(2 pi phase) for a phase in cycles, by table lookup (error below 1e-5).
float sineCycles(double phase);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

/// Topology-preserving state-variable filter (two poles); one call gives all three outputs.
class Svf {
 public:
  void set(double cutoffHz, double q, int sampleRate);
  void process(float in) {
    const float v3 = in - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = v1;
    high = in - k_ * v1 - v2;
  }
  /// Bandpass scaled to unit gain at the centre frequency.
  float bandUnity() const { return band * k_; }
  float low = 0, band = 0, high = 0;

 private:
  float a1_ = 1, a2_ = 0, a3_ = 0, k_ = 1;
  float ic1_ = 0, ic2_ = 0;
};

/// A mono sample buffer being built. A wrapping track (music loops) sends everything written past
/// its end around to its start, so tails ring on into the start of the next pass and the loop
/// joins without a click; a plain track drops what falls past its end.
struct Track {
  Track(int sampleRate, std::size_t samples, bool wraps)
      : rate(sampleRate), wrap(wraps), s(samples, 0.0f) {}
  /// Sample index of a time (s), rounded; negative times clamp to 0.
  std::size_t index(double seconds) const;
  int rate;
  bool wrap;
  std::vector<float> s;
};

enum class Wave { Sine, Triangle, Saw, Square };

/// One note. Its level is attack ramp x hold/release gate x exponential decay; it sounds from
/// start to start + hold + release, or until its level has fallen below -74 dB. Level, glide,
/// vibrato and cutoff move at control rate (every 16 samples, ramping the level in between).
struct Tone {
  double start = 0;
  double hold = 0.1;      ///< s from the note start until the release begins.
  double release = 0.05;  ///< s of linear fade to zero.
  double attack = 0.005;  ///< s of linear rise.
  double decay = 0;       ///< Exponential decay time constant, s (0 = no decay).
  double freq = 440;
  double freqEnd = 0;  ///< Frequency reached at the end of the glide (0 = no glide).
  double glide = 0;    ///< s of exponential glide from freq to freqEnd.
  double vibratoHz = 0;
  double vibratoDepth = 0;  ///< Fraction of the frequency.
  Wave wave = Wave::Sine;
  double detune = 0;  ///< A second oscillator this fraction higher (0 = one oscillator).
  float amp = 0.5f;
  double cutoff = 0;     ///< Lowpass cutoff, Hz (0 = unfiltered).
  double cutoffEnv = 0;  ///< Hz added to the cutoff in proportion to the envelope level.
  double q = 0.7;
};
void addTone(Track& track, const Tone& tone);

enum class Filter { None, Low, Band, High };

/// One burst of filtered noise with the same envelope as a Tone; the filter centre sweeps
/// exponentially from freq to freqEnd over the whole burst.
struct NoiseBurst {
  double start = 0;
  double hold = 0.05;
  double release = 0.02;
  double attack = 0.001;
  double decay = 0;
  float amp = 0.5f;
  Filter filter = Filter::Band;
  double freq = 1000;
  double freqEnd = 0;  ///< 0 = no sweep.
  double q = 1;
};
void addNoise(Track& track, const NoiseBurst& burst, Noise& noise);

/// Struck bar/bell: sine partials at ratio x freq, each with its own level and decay (s).
struct Partial {
  double ratio;
  float amp;
  double decay;
};
/// The bell sounds for length s at most (a partial stops earlier once it has decayed by 60 dB) and
/// fades out over the last tenth of that.
void addBell(Track& track, double start, double freq, float amp,
             std::initializer_list<Partial> partials, double length);

/// Adds src into dst delayed by delay s and scaled by gain (wrapping like dst).
void addDelayed(Track& dst, const Track& src, double delay, float gain);

}  // namespace zestrel::platform::synth
