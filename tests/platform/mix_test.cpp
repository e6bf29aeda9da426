// The mixer and its parts: the true-peak limiter, the fades, the loops, the volume ramps, and the
// loudness meter the sound tests measure with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/mix/limiter.hpp"
#include "platform/mix/loudness.hpp"
#include "platform/mix/mixer.hpp"
#include "platform/mix/sound_bank.hpp"
#include "platform/mix/wav_file.hpp"

namespace zestrel::platform::mix {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;

double db(double v) {
  return 20 * std::log10(v);
}

/// Mono samples as a stereo stretch (both channels the same, as the game writes them).
Loudness measureMono(const std::vector<float>& mono, int rate = kRate) {
  std::vector<float> st(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) st[2 * i] = st[2 * i + 1] = mono[i];
  return measureLoudness(st.data(), 2, rate, 0, mono.size());
}

std::vector<float> signal(double seconds, const std::function<double(double)>& f,
                          int rate = kRate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(f(static_cast<double>(i) / rate));
  return s;
}

double sine(double hz, double amp, double t, double phase = 0) {
  return amp * std::sin(2 * kPi * hz * t + phase);
}

// --- the meter ---

TEST(Loudness, ReadsTheStandardsReferencesAndGates) {
  // A 997 Hz sine at -20 dBFS on both channels is -20 LUFS; silence and a part 20 LU down are
  // gated out; the momentary loudness is that of the loudest 400 ms.
  const auto tone = signal(10, [](double t) { return sine(997, 0.1, t); });
  Loudness l = measureMono(tone);
  EXPECT_NEAR(l.integratedLufs, -20, 0.05);
  EXPECT_NEAR(l.maxMomentaryLufs, -20, 0.05);
  EXPECT_NEAR(l.samplePeakDb, -20, 0.01);

  auto withSilence = tone;
  withSilence.resize(tone.size() * 2, 0.0f);
  // (the blocks across the edge, part tone and part silence, pass the gates and count)
  EXPECT_NEAR(measureMono(withSilence).integratedLufs, -20, 0.1);

  auto withQuiet = tone;
  for (float v : tone) withQuiet.push_back(v * 0.01f);  // -40 dBFS
  EXPECT_NEAR(measureMono(withQuiet).integratedLufs, -20, 0.1);

  auto burst = signal(10, [](double t) { return sine(997, t > 4 && t < 5 ? 0.316 : 0.01, t); });
  EXPECT_NEAR(measureMono(burst).maxMomentaryLufs, -10, 0.1);

  // K-weighting: a low tone counts less, a high one more (ffmpeg's ebur128 reads -16.6 for this
  // one).
  EXPECT_LT(measureMono(signal(5, [](double t) { return sine(40, 0.1, t); })).integratedLufs, -21);
  EXPECT_NEAR(measureMono(signal(5, [](double t) { return sine(8000, 0.1, t); })).integratedLufs,
              -16.6, 0.1);
  EXPECT_EQ(measureMono(std::vector<float>(kRate, 0.0f)).integratedLufs, -INFINITY);
}

TEST(Loudness, TruePeakFindsThePeaksBetweenTheSamples) {
  // A quarter of the rate, sampled 45 degrees off its crests: every sample at 0.707 of a peak
  // that lies between them.
  const auto s = signal(1, [](double t) { return sine(kRate / 4.0, 0.9, t, kPi / 4); });
  const Loudness l = measureMono(s);
  EXPECT_NEAR(l.samplePeakDb, db(0.9) - 3.01, 0.02);
  EXPECT_NEAR(l.truePeakDb, db(0.9), 0.1);
}

// --- the limiter ---

/// Limits a signal, returns the output with the limiter's delay taken out.
std::vector<float> limited(std::vector<float> in, double ceilingDb = -1.5) {
  TruePeakLimiter lim(kRate, ceilingDb);
  const std::size_t lag = lim.latency();
  in.resize(in.size() + lag, 0.0f);
  lim.process(in.data(), in.size());
  return std::vector<float>(in.begin() + static_cast<std::ptrdiff_t>(lag), in.end());
}

TEST(Limiter, HoldsTrueAndSamplePeaksUnderTheCeilingWhateverComesIn) {
  struct Case {
    const char* name;
    std::function<double(double)> f;
  };
  const Case cases[] = {
      {"a square at 4 times full scale",
       [](double t) { return std::fmod(t * 220, 1) < 0.5 ? 4 : -4; }},
      {"inter-sample crests at full scale",
       [](double t) { return sine(kRate / 4.0, 1.0, t, kPi / 4); }},
      {"a lone spike", [](double t) { return std::abs(t - 0.5) < 1.0 / kRate ? 3.0 : 0.0; }},
      {"a 3 kHz tone that doubles every 100 ms",
       [](double t) { return sine(3000, 0.2 * std::pow(2, std::floor(t * 10)), t); }},
      {"chords over a near-Nyquist whistle",
       [](double t) { return sine(440, 0.6, t) + sine(554, 0.6, t) + sine(19000, 0.5, t); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = limited(signal(0.8, c.f));
    const Loudness l = measureMono(out);
    EXPECT_LE(l.truePeakDb, -1.0);
    EXPECT_LE(l.samplePeakDb, -1.5 + 1e-3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
  }
}

TEST(Limiter, PassesWhatStaysUnderTheCeilingUntouchedAndComesBackAfterAPeak) {
  const auto quiet = signal(1, [](double t) { return sine(1000, 0.5, t); });
  EXPECT_EQ(limited(quiet), quiet);

  // A loud second, then the quiet tone: within a second of release the tone is whole again, and
  // the gain never jumps (no sample-to-sample step larger than the tone's own).
  auto s = signal(1, [](double t) { return sine(1000, 3.0, t); });
  s.insert(s.end(), quiet.begin(), quiet.end());
  const auto out = limited(s);
  const std::size_t last = out.size() - kRate / 10;
  EXPECT_NEAR(*std::max_element(out.begin() + static_cast<std::ptrdiff_t>(last), out.end()), 0.5,
              1e-3);
  double step = 0;
  for (std::size_t i = 1; i < out.size(); ++i)
    step = std::max(step, std::abs(double(out[i]) - out[i - 1]));
  // The limited tone's own steepest step is 0.12; a jump of the gain would add up to 0.36.
  EXPECT_LT(step, 0.14);
}

// --- the mixer ---

class MixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bank_ = new SoundBank(kRate);
    bank_->renderAll(4);
  }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  int id(const char* name) { return bank_->indexOf(name); }
  const std::vector<float>& pcm(const char* name) { return bank_->get(id(name))->samples; }
  /// n samples of the mix, the limiter's delay taken out.
  std::vector<float> run(std::size_t n) {
    std::vector<float> out(n);
    mixer.render(out.data(), n);
    return out;
  }
  void skipLatency() { run(mixer.latency()); }
  static std::size_t ms(double v) { return static_cast<std::size_t>(v * kRate / 1000); }

  static SoundBank* bank_;
  Mixer mixer{*bank_};
};
SoundBank* MixerTest::bank_ = nullptr;

TEST_F(MixerTest, AnEffectPlaysAsItIsAtItsBusLevelAndAloneNothingIsMixed) {
  EXPECT_TRUE(mixer.silent());
  EXPECT_EQ(run(1000), std::vector<float>(1000, 0.0f));
  mixer.start(1, id("Coin"), 0, Repeat::Once);
  skipLatency();
  const auto& coin = pcm("Coin");
  const auto out = run(coin.size() + 100);
  const auto level = static_cast<float>(Mixer::kEffectsLevel);
  for (std::size_t i = 0; i < coin.size(); ++i) ASSERT_EQ(out[i], coin[i] * level) << i;
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(mixer.voices(), 0u);
  // Unknown sounds and starts past the end start nothing.
  mixer.start(2, -1, 0, Repeat::Once);
  mixer.start(3, id("Coin"), 400, Repeat::Once);
  EXPECT_EQ(mixer.voices(), 0u);
}

// Every way a sound can start or stop where its wave is not at rest: a rise or a fall of 5 to
// 15 ms, never a step.
TEST_F(MixerTest, CutsAndStartsMidWaveFadeOverTenMilliseconds) {
  struct Case {
    const char* name;
    const char* sound;
    double fromMs;
    Repeat repeat;
    double stopAfterMs;  ///< < 0: not stopped
  };
  const Case cases[] = {
      {"the spin music cut at a spin's end", "Music01", 0, Repeat::Loop, 3000},
      {"the spin music resumed mid-wave", "Music01", 5500, Repeat::Loop, -1},
      {"the bonus music from its start (its last bar rings into it)", "Music02", 0, Repeat::Loop,
       -1},
      {"an effect stopped while it sounds", "Applause", 0, Repeat::Once, 600},
      {"a track played once into its end", "Music02", 12500, Repeat::Once, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer m(*bank_);
    std::vector<float> out(m.latency() + ms(c.stopAfterMs > 0 ? c.stopAfterMs + 100 : 400));
    m.start(1, id(c.sound), c.fromMs, c.repeat);
    // What starts or stops at a render's start is heard latency() samples into it.
    std::size_t at = m.latency();
    if (c.stopAfterMs > 0) {
      m.render(out.data(), ms(c.stopAfterMs));
      m.stop(1);
      m.render(out.data() + ms(c.stopAfterMs), out.size() - ms(c.stopAfterMs));
      at += ms(c.stopAfterMs);
      // Silent within 15 ms, not before 5 ms, and falling without a step.
      const std::size_t end = static_cast<std::size_t>(
          std::find_if(out.rbegin(), out.rend(), [](float v) { return v != 0.0f; }) - out.rbegin());
      const std::size_t sounding = out.size() - end - at;
      EXPECT_GE(sounding, ms(5));
      EXPECT_LE(sounding, ms(15));
      EXPECT_LT(std::abs(out[at + sounding - 1]), 0.002f);
    } else {
      m.render(out.data(), out.size());
      if (c.repeat == Repeat::Once) {
        const std::size_t len = pcm(c.sound).size() - ms(c.fromMs);
        EXPECT_LT(std::abs(out[at + len - 1]), 0.002f) << "its last sample";
        EXPECT_EQ(out[at + len], 0.0f);
        EXPECT_GT(*std::max_element(out.begin() + static_cast<std::ptrdiff_t>(at + len - ms(15)),
                                    out.begin() + static_cast<std::ptrdiff_t>(at + len - ms(12))),
                  0.01f)
            << "faded in the last 10 ms only";
        continue;
      }
      // The first sample near silence, the sound whole after 15 ms.
      EXPECT_LT(std::abs(out[at]), 0.001f);
      const auto& s = pcm(c.sound);
      const std::size_t from = ms(c.fromMs);
      const auto level = static_cast<float>(Mixer::kMusicLevel);
      for (std::size_t i = ms(15); i < ms(30); ++i)
        ASSERT_EQ(out[at + i], s[from + i] * level) << i;
    }
  }
}

TEST_F(MixerTest, ALoopRunsFromItsLastSampleIntoItsFirst) {
  const auto& track = pcm("Music02");
  const double lengthMs = 1000.0 * static_cast<double>(track.size()) / kRate;
  // Started 30 ms before its end (fading in), it plays the end and then its start on, sample for
  // sample at the music's level, twice round.
  mixer.start(7, id("Music02"), lengthMs - 30, Repeat::Loop);
  skipLatency();
  const auto level = static_cast<float>(Mixer::kMusicLevel);
  const std::size_t lead = track.size() - ms(lengthMs - 30);
  auto out = run(lead + track.size() + 1000);
  for (std::size_t i = ms(15); i < lead; ++i)
    ASSERT_EQ(out[i], track[track.size() - lead + i] * level);
  for (std::size_t i = 0; i < track.size() + 1000; ++i)
    ASSERT_EQ(out[lead + i], track[i % track.size()] * level) << i;
  EXPECT_EQ(mixer.voices(), 1u);
}

TEST_F(MixerTest, AVolumeChangeRampsAndReachesWhatIsPlayingAndWhatComes) {
  mixer.start(1, id("Music01"), 4000, Repeat::Loop);
  skipLatency();
  run(ms(20));
  mixer.setVolume(SoundBus::Music, 0);
  skipLatency();
  const auto out = run(ms(40));
  // Down over 20 ms: still sounding at 10 ms, silent from 21 ms on.
  float at10 = 0;
  for (std::size_t i = ms(8); i < ms(12); ++i) at10 = std::max(at10, std::abs(out[i]));
  EXPECT_GT(at10, 0.01f);
  for (std::size_t i = ms(21); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  // The effects bus is its own; a new voice on the silenced bus is silent too.
  mixer.start(2, id("Music02"), 0, Repeat::Loop);
  mixer.start(3, id("Btn"), 0, Repeat::Once);
  const auto& btn = pcm("Btn");
  const auto more = run(mixer.latency() + btn.size());
  for (std::size_t i = 0; i < btn.size(); ++i)
    ASSERT_EQ(more[mixer.latency() + i], btn[i] * static_cast<float>(Mixer::kEffectsLevel)) << i;
  mixer.setVolume(SoundBus::Effects, 0.5);
  mixer.start(4, id("Btn"), 0, Repeat::Once);
  run(ms(100));
  mixer.start(5, id("Coin"), 0, Repeat::Once);
  skipLatency();
  const auto half = run(ms(5));
  const auto& coin = pcm("Coin");
  for (std::size_t i = 0; i < half.size(); ++i)
    ASSERT_FLOAT_EQ(half[i], coin[i] * static_cast<float>(Mixer::kEffectsLevel * 0.5));
}

TEST_F(MixerTest, ManyLoudSoundsAtOnceStayUnderTheCeiling) {
  // Everything at once, twice over: the limiter holds it.
  VoiceId v = 1;
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < bank_->size(); ++i)
      mixer.start(v++, static_cast<int>(i), 0, Repeat::Once);
  const auto out = run(ms(3000));
  EXPECT_LE(measureMono(out).truePeakDb, -1.0);
  EXPECT_LT(mixer.takeLowestLimiterGain(), 0.5);
  std::vector<std::int16_t> s16(out.size());
  std::transform(out.begin(), out.end(), s16.begin(), toS16);
  EXPECT_TRUE(std::none_of(s16.begin(), s16.end(),
                           [](std::int16_t x) { return x >= 32767 || x <= -32767; }));
}

TEST(SoundBank, RendersOnDemandOrAheadAndAgreesWithItself) {
  SoundBank lazy(22050);
  const int coin = lazy.indexOf("Coin");
  EXPECT_FALSE(lazy.ready(coin));
  EXPECT_EQ(lazy.get(-1), nullptr);
  EXPECT_EQ(lazy.indexOf("NoSuchSound"), -1);
  const Pcm* p = lazy.get(coin);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(lazy.ready(coin));
  EXPECT_EQ(p->bus, SoundBus::Effects);
  EXPECT_TRUE(p->silentEdges);
  // The music first, then the rest, one at a time.
  ASSERT_TRUE(lazy.renderNext());
  EXPECT_TRUE(lazy.ready(lazy.indexOf("Music01")));
  SoundBank ahead(22050);
  ahead.renderAll(3);
  int rendered = 0;
  while (lazy.renderNext()) ++rendered;
  EXPECT_EQ(rendered, static_cast<int>(lazy.size()) - 2);
  for (std::size_t i = 0; i < ahead.size(); ++i)
    EXPECT_EQ(ahead.get(static_cast<int>(i))->samples, lazy.get(static_cast<int>(i))->samples);
  EXPECT_FALSE(ahead.get(ahead.indexOf("Music02"))->silentEdges);
}

}  // namespace
}  // namespace zestrel::platform::mix
