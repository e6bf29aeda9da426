#include "platform/synth/dsp.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zestrel::platform::synth {

namespace {

// The sine table has 2^11 steps; a 32-bit phase accumulator indexes it with its top 11 bits.
constexpr int kSineBits = 11;
constexpr int kSineSize = 1 << kSineBits;
constexpr int kFracBits = 32 - kSineBits;
constexpr float kFracScale = 1.0f / static_cast<float>(1u << kFracBits);
constexpr double kPhaseScale = 4294967296.0;  // 2^32: one cycle of the phase accumulator
// Envelopes, pitch glides, vibrato and filter cutoffs move at control rate, once per chunk of this
// many samples (0.36 ms at 44.1 kHz); the level ramps linearly within a chunk. Per-sample work is
// then just oscillator, filter and mix, which keeps the whole library fast to render.
constexpr std::size_t kChunk = 16;
// A note whose envelope fell below this (-74 dB of its own peak) after its attack is cut short.
constexpr double kInaudible = 2e-4;

const std::array<float, kSineSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) {
      t[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineSize));
    }
    return t;
  }();
  return table;
}

inline float tableSine(const float* table, std::uint32_t phase) {
  const std::uint32_t i = phase >> kFracBits;
  const float frac = static_cast<float>(phase & ((1u << kFracBits) - 1u)) * kFracScale;
  return table[i] + frac * (table[i + 1] - table[i]);
}

// Band-limiting correction for a unit step at phase 0 of an oscillator advancing dt per sample.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

template <Wave W>
inline float oscillator(const float* table, std::uint32_t phase, float dt) {
  if constexpr (W == Wave::Sine) {
    return tableSine(table, phase);
  } else {
    const float p = static_cast<float>(phase) * (1.0f / 4294967296.0f);
    if constexpr (W == Wave::Triangle) {
      return 1.0f - 4.0f * std::abs(p - 0.5f);
    } else if constexpr (W == Wave::Saw) {
      return 2.0f * p - 1.0f - polyBlep(p, dt);
    } else {
      float half = p + 0.5f;
      if (half >= 1.0f) half -= 1.0f;
      return (p < 0.5f ? 1.0f : -1.0f) + polyBlep(p, dt) - polyBlep(half, dt);
    }
  }
}

// tan(x) for x in [0, 1.42] (cutoffs up to 0.45 of the sample rate) by a continued fraction;
// relative error below 1e-5 there, and several times cheaper than std::tan.
double fastTan(double x) {
  const double x2 = x * x;
  return x * (135135.0 + x2 * (-17325.0 + x2 * (378.0 - x2))) /
         (135135.0 + x2 * (-62370.0 + x2 * (3150.0 - 28.0 * x2)));
}

std::size_t samplesOf(double seconds, int rate) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate));
}

// Shared gate of Tone and NoiseBurst: linear attack, hold, linear release, exponential decay.
class Envelope {
 public:
  Envelope(double attack, double hold, double release, double decay, int rate)
      : attackStep_(attack > 0 ? 1.0 / (attack * rate) : 1.0),
        releaseStep_(release > 0 ? 1.0 / (release * rate) : 1.0),
        decayMul_(decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0),
        decayChunkMul_(std::pow(decayMul_, static_cast<double>(kChunk))),
        holdSamples_(samplesOf(hold, rate)),
        total_(holdSamples_ + samplesOf(release, rate)),
        attackSamples_(samplesOf(attack, rate)) {}
  std::size_t total() const { return total_; }
  std::size_t attackSamples() const { return attackSamples_; }
  /// Attack and gate at sample j, without the decay.
  double shape(std::size_t j) const {
    const auto t = static_cast<double>(j);
    const double rise = std::min(1.0, t * attackStep_);
    if (j < holdSamples_) return rise;
    return rise * std::max(0.0, 1.0 - (t - static_cast<double>(holdSamples_)) * releaseStep_);
  }
  /// Decay factor over a chunk of count samples.
  double decayOver(std::size_t count) const {
    return count == kChunk ? decayChunkMul_ : std::pow(decayMul_, static_cast<double>(count));
  }

 private:
  double attackStep_, releaseStep_, decayMul_, decayChunkMul_;
  std::size_t holdSamples_, total_, attackSamples_;
};

// Walks a sound event (a note or a burst) chunk by chunk from its start on the track. For each
// chunk it calls control(level) once, with the envelope level at the chunk start, then
// render(out, count, level, levelStep) for each contiguous run of the chunk within the track (a
// chunk crossing the end of a wrapping track is split in two).
template <class Control, class Render>
void forEachChunk(Track& track, double start, const Envelope& env, Control&& control,
                  Render&& render) {
  const std::size_t n = track.s.size();
  std::size_t idx = track.index(start);
  if (n == 0 || (!track.wrap && idx >= n)) return;
  idx %= n;
  float* out = track.s.data();
  double decay = 1.0;
  for (std::size_t j = 0; j < env.total(); j += kChunk) {
    const std::size_t count = std::min(kChunk, env.total() - j);
    const double l0 = env.shape(j) * decay;
    if (j > env.attackSamples() && l0 < kInaudible) return;
    decay *= env.decayOver(count);
    const double l1 = env.shape(j + count) * decay;
    const auto step = static_cast<float>((l1 - l0) / static_cast<double>(count));
    control(l0);
    const std::size_t first = std::min(count, n - idx);
    render(out + idx, first, static_cast<float>(l0), step);
    idx += first;
    if (idx == n) {
      if (!track.wrap) return;
      idx = 0;
      if (first < count) {
        render(out, count - first, static_cast<float>(l0) + step * static_cast<float>(first), step);
        idx = count - first;
      }
    }
  }
}

template <Wave W, bool Filtered>
void renderTone(Track& track, const Tone& tone) {
  const int rate = track.rate;
  const float* table = sineTable().data();
  const Envelope env(tone.attack, tone.hold, tone.release, tone.decay, rate);
  double inc = tone.freq / rate;  // cycles per sample
  std::size_t glideLeft = 0;
  double glideMul = 1.0;
  if (tone.freqEnd > 0 && tone.glide > 0) {
    glideLeft = std::max<std::size_t>(1, samplesOf(tone.glide, rate));
    glideMul = std::pow(tone.freqEnd / tone.freq,
                        static_cast<double>(kChunk) / static_cast<double>(glideLeft));
  }
  const bool vibrato = tone.vibratoDepth > 0 && tone.vibratoHz > 0;
  const double vibChunk = tone.vibratoHz * static_cast<double>(kChunk) / rate;
  double vibPhase = 0.0;
  std::uint32_t phase = 0, phaseInc = 0;
  // The detuned oscillator starts a third of a cycle on, so the pair does not start in unison.
  std::uint32_t phase2 = 0x55555555u, phaseInc2 = 0;
  const bool dual = tone.detune > 0;
  const float oscGain = dual ? 0.5f : 1.0f;
  float dt = 0, dt2 = 0;
  Svf filter;
  const float amp = tone.amp;
  auto control = [&](double level) {
    double f = inc;
    if (vibrato) {
      f *= 1.0 + tone.vibratoDepth * sineCycles(vibPhase);
      vibPhase += vibChunk;
    }
    f = std::min(f, 0.49);
    phaseInc = static_cast<std::uint32_t>(f * kPhaseScale);
    dt = static_cast<float>(f);
    if (dual) {
      const double f2 = std::min(f * (1.0 + tone.detune), 0.49);
      phaseInc2 = static_cast<std::uint32_t>(f2 * kPhaseScale);
      dt2 = static_cast<float>(f2);
    }
    if (glideLeft > 0) {
      inc *= glideMul;
      glideLeft = glideLeft > kChunk ? glideLeft - kChunk : 0;
    }
    if constexpr (Filtered) filter.set(tone.cutoff + tone.cutoffEnv * level, tone.q, rate);
  };
  auto render = [&](float* out, std::size_t count, float level, float step) {
    for (std::size_t k = 0; k < count; ++k) {
      float v = oscillator<W>(table, phase, dt);
      phase += phaseInc;
      if (dual) {
        v += oscillator<W>(table, phase2, dt2);
        phase2 += phaseInc2;
      }
      v *= oscGain;
      if constexpr (Filtered) {
        filter.process(v);
        v = filter.low;
      }
      out[k] += amp * level * v;
      level += step;
    }
  };
  forEachChunk(track, tone.start, env, control, render);
}

template <Wave W>
void renderToneOf(Track& track, const Tone& tone) {
  if (tone.cutoff > 0) {
    renderTone<W, true>(track, tone);
  } else {
    renderTone<W, false>(track, tone);
  }
}

}  // namespace

Noise::Noise(std::uint32_t seed) {
  std::uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  state_ = z != 0 ? z : 1u;
}

float sineCycles(double phase) {
  const double p = phase - std::floor(phase);
  return tableSine(sineTable().data(), static_cast<std::uint32_t>(p * kPhaseScale));
}

double midiHz(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

void Svf::set(double cutoffHz, double q, int sampleRate) {
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
  const double g = fastTan(std::numbers::pi * fc / sampleRate);
  const double k = 1.0 / std::max(q, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  a1_ = static_cast<float>(a1);
  a2_ = static_cast<float>(g * a1);
  a3_ = static_cast<float>(g * g * a1);
  k_ = static_cast<float>(k);
}

std::size_t Track::index(double seconds) const {
  return samplesOf(seconds, rate);
}

void addTone(Track& track, const Tone& tone) {
  switch (tone.wave) {
    case Wave::Sine:
      return renderToneOf<Wave::Sine>(track, tone);
    case Wave::Triangle:
      return renderToneOf<Wave::Triangle>(track, tone);
    case Wave::Saw:
      return renderToneOf<Wave::Saw>(track, tone);
    case Wave::Square:
      return renderToneOf<Wave::Square>(track, tone);
  }
}

void addNoise(Track& track, const NoiseBurst& burst, Noise& noise) {
  const int rate = track.rate;
  const Envelope env(burst.attack, burst.hold, burst.release, burst.decay, rate);
  double freq = burst.freq;
  double sweepMul = 1.0;
  if (burst.freqEnd > 0 && env.total() > 0) {
    sweepMul = std::pow(burst.freqEnd / burst.freq,
                        static_cast<double>(kChunk) / static_cast<double>(env.total()));
  }
  Svf filter;
  const float amp = burst.amp;
  auto control = [&](double) {
    if (burst.filter == Filter::None) return;
    filter.set(freq, burst.q, rate);
    freq *= sweepMul;
  };
  auto render = [&](float* out, std::size_t count, float level, float step) {
    for (std::size_t k = 0; k < count; ++k) {
      float v = noise.white();
      switch (burst.filter) {
        case Filter::None:
          break;
        case Filter::Low:
          filter.process(v);
          v = filter.low;
          break;
        case Filter::Band:
          filter.process(v);
          v = filter.bandUnity();
          break;
        case Filter::High:
          filter.process(v);
          v = filter.high;
          break;
      }
      out[k] += amp * level * v;
      level += step;
    }
  };
  forEachChunk(track, burst.start, env, control, render);
}

void addBell(Track& track, double start, double freq, float amp,
             std::initializer_list<Partial> partials, double length) {
  for (const Partial& p : partials) {
    const double sounding = std::min(length, 7.0 * p.decay);
    Tone t;
    t.start = start;
    t.attack = 0.001;
    t.hold = sounding * 0.9;
    t.release = sounding * 0.1;
    t.decay = p.decay;
    t.freq = freq * p.ratio;
    t.amp = amp * p.amp;
    if (t.freq < 0.45 * track.rate) addTone(track, t);
  }
}

void addDelayed(Track& dst, const Track& src, double delay, float gain) {
  const std::size_t n = dst.s.size();
  if (n == 0) return;
  const std::size_t shift = dst.index(delay);
  for (std::size_t i = 0; i < src.s.size(); ++i) {
    std::size_t j = i + shift;
    if (j >= n) {
      if (!dst.wrap) break;
      j %= n;
    }
    dst.s[j] += gain * src.s[i];
  }
}

}  // namespace zestrel::platform::synth
