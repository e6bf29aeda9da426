/*
 * Turns the playing voices into one mono stream. start() adds a voice that reads the bank's
 * samples, stop() only marks it, and render() does the rest in blocks: it moves both bus gains
 * sample by sample, lets mixVoice() add the voices into acc_, drops those that ended and runs the
 * sum through the limiter. Fades and ramps keep their place in the voice and the bus, so they
 * carry on across blocks and calls.
 */
#include "platform/mix/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zestrel::platform::mix {

namespace {

constexpr std::size_t kBlock = 256;

// At least 1, since fades and ramps divide by these lengths; 10 ms at 44100 Hz is 441 samples.
std::size_t samplesOf(double ms, int rate) {
  return static_cast<std::size_t>(std::max(1L, std::lround(ms * rate / 1000)));
}

/// Raised-cosine rise: 0 at k = 0, 1 at k = n.
float rise(std::size_t k, std::size_t n) {
  return static_cast<float>(
      0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / static_cast<double>(n)));
}

}  // namespace

Mixer::Mixer(SoundBank& bank)
    : bank_(bank),
      limiter_(bank.rate(), kCeilingDb),
      fadeLen_(samplesOf(kFadeMs, bank.rate())),
      silenceLen_(samplesOf(1, bank.rate())),
      rampLen_(samplesOf(kVolumeRampMs, bank.rate())),
      buses_{{kMusicLevel, kMusicLevel, kMusicLevel},
             {kEffectsLevel, kEffectsLevel, kEffectsLevel}},
      acc_(kBlock),
      gains_{std::vector<float>(kBlock), std::vector<float>(kBlock)} {
  voices_.reserve(64);
}

void Mixer::start(VoiceId id, int sound, double fromMs, Repeat repeat) {
  // The first request for a sound renders it here, which takes time.
  const Pcm* pcm = bank_.get(sound);
  if (pcm == nullptr || pcm->samples.empty()) return;
  const double at = std::max(0.0, fromMs) * rate() / 1000;
  const auto from = static_cast<std::size_t>(std::llround(at));
  if (from >= pcm->samples.size()) return;
  // A start where the sound is not silent just before (inside it, or at the start of a track
  // whose end runs on into it) would click: it fades in. Out of the sound's own silence it rises
  // by itself.
  bool outOfSilence = pcm->silentEdges;
  if (from > 0) {
    const std::size_t before = std::min(from, silenceLen_);
    const float* s = pcm->samples.data() + from;
    outOfSilence = std::all_of(s - before, s + 1, [](float v) { return std::abs(v) < kSilence; });
  }
  const std::size_t fadeIn = outOfSilence ? 0 : fadeLen_;
  voices_.push_back(Voice{id, pcm, from, repeat == Repeat::Loop, fadeIn, 0, 0, false});
}

void Mixer::stop(VoiceId id) {
  for (Voice& v : voices_) {
    // A fade already under way keeps its pace; voices that share the id all fade.
    if (v.id != id || v.stopping) continue;
    v.stopping = true;
    v.fadeOut = v.fadeOutLen = fadeLen_;
  }
}

void Mixer::setVolume(SoundBus b, double volume) {
  Bus& bus = this->bus(b);
  bus.target = bus.level * std::clamp(volume, 0.0, 1.0);
  // The ramp starts from the present gain, so a call in mid-ramp causes no jump. At 48 kHz,
  // effects going from full to half volume step by -0.425 / 960.
  bus.step = (bus.target - bus.gain) / static_cast<double>(rampLen_);
}

bool Mixer::mixVoice(Voice& v, const float* busGain, float* acc, std::size_t n) {
  const float* s = v.pcm->samples.data();
  const std::size_t len = v.pcm->samples.size();
  const bool fadesAtEnd = !v.loop && !v.pcm->silentEdges;
  for (std::size_t i = 0; i < n; ++i) {
    // Checked at each sample, so a voice started close to its end gets a shorter fade over what is
    // left.
    if (fadesAtEnd && !v.stopping && len - v.pos <= fadeLen_) {
      // A track played once ends where it would run on into its start: it fades into its end.
      v.stopping = true;
      v.fadeOut = v.fadeOutLen = len - v.pos;
    }
    float g = busGain[i];
    if (v.fadeIn > 0) g *= rise(fadeLen_ - v.fadeIn--, fadeLen_);
    if (v.stopping) {
      if (v.fadeOut == 0) return false;
      // With 441 samples the factor runs from rise(440) down to rise(0), so the last one is
      // silent.
      g *= rise(--v.fadeOut, v.fadeOutLen);
    }
    acc[i] += s[v.pos] * g;
    if (++v.pos == len) {
      if (!v.loop) return false;
      v.pos = 0;
    }
  }
  // A fade that finishes on the block's last sample ends the voice now, not a block later.
  return !(v.stopping && v.fadeOut == 0);
}

void Mixer::render(float* out, std::size_t n) {
  while (n > 0) {
    const std::size_t m = std::min(n, kBlock);
    std::fill_n(acc_.begin(), m, 0.0f);
    if (!voices_.empty()) {
      for (int b = 0; b < 2; ++b) {
        Bus& bus = buses_[b];
        float* g = gains_[b].data();
        for (std::size_t i = 0; i < m; ++i) {
          if (bus.step != 0) {
            bus.gain += bus.step;
            if ((bus.step > 0 && bus.gain >= bus.target) ||
                (bus.step < 0 && bus.gain <= bus.target)) {
              bus.gain = bus.target;
              bus.step = 0;
            }
          }
          g[i] = static_cast<float>(bus.gain);
        }
      }
      for (std::size_t k = 0; k < voices_.size();) {
        Voice& v = voices_[k];
        const float* g = gains_[v.pcm->bus == SoundBus::Music ? 0 : 1].data();
        if (mixVoice(v, g, acc_.data(), m)) {
          ++k;
        } else {
          // The last voice moves into slot k, and k stays so that it is mixed in this block too.
          voices_[k] = voices_.back();
          voices_.pop_back();
        }
      }
    } else {
      // Nothing plays: the ramps jump to where they go.
      for (Bus& bus : buses_) {
        bus.gain = bus.target;
        bus.step = 0;
      }
    }
    // Runs with no voices as well, so that samples held in its look-ahead still come out.
    limiter_.process(acc_.data(), m);
    std::copy_n(acc_.begin(), m, out);
    out += m;
    n -= m;
  }
}

}  // namespace zestrel::platform::mix
