// Win, bonus and table sounds: crowd, coins, fanfares, dice and the cash register.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/synth/sounds.hpp"

namespace zestrel::platform::synth {

namespace {

// One metallic ping of a small coin: inharmonic partials, the high ones dying first, and the tick
// of the contact.
void coinPing(Track& t, Noise& noise, double start, double freq, float amp, double ring) {
  addBell(t, start, freq, amp,
          {{1.0, 1.0f, ring},
           {1.58, 0.55f, ring * 0.7},
           {2.31, 0.4f, ring * 0.45},
           {3.62, 0.2f, ring * 0.3}},
          std::min(0.4, std::max(0.05, static_cast<double>(t.s.size()) / t.rate - start)));
  addNoise(t,
           {.start = start,
            .hold = 0.006,
            .release = 0.003,
            .attack = 0.0003,
            .decay = 0.002,
            .amp = 0.4f * amp,
            .filter = Filter::Band,
            .freq = 6000,
            .q = 1.5},
           noise);
}

// A brass-like voice: two slightly detuned saws behind a lowpass that opens with the level,
// scooping up into the pitch.
void brass(Track& t, double start, double hold, double release, int midi, float amp) {
  const double f = midiHz(midi) * 0.997;
  addTone(t, {.start = start,
              .hold = hold,
              .release = release,
              .attack = 0.035,
              .freq = f * 0.97,
              .freqEnd = f,
              .glide = 0.06,
              .vibratoHz = 5.0,
              .vibratoDepth = 0.003,
              .wave = Wave::Saw,
              .detune = 0.006,
              .amp = 2 * amp,
              .cutoff = 400,
              .cutoffEnv = 2600,
              .q = 0.9});
}

void timpani(Track& t, double start, double freq, float amp, double decay) {
  addTone(t, {.start = start,
              .hold = decay * 3,
              .release = decay,
              .attack = 0.002,
              .decay = decay,
              .freq = freq * 1.1,
              .freqEnd = freq,
              .glide = 0.05,
              .amp = amp});
}

}  // namespace

// A clapping crowd: each clapper claps at its own rate and stops at its own time; each clap is a
// short bandpassed noise burst; a soft wash of noise joins them.
void renderApplause(Track& t, int /*variant*/) {
  Noise noise(1009);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  const double fadeFrom = length * 0.5;
  constexpr int kClappers = 18;
  for (int c = 0; c < kClappers; ++c) {
    const double period = 1.0 / noise.range(3.5, 5.5);
    const double centre = noise.range(900, 2300);
    const double q = noise.range(1.0, 2.0);
    const double stop = noise.range(fadeFrom, length - 0.1);
    const float level = static_cast<float>(noise.range(0.4, 1.0));
    for (double at = noise.range(0.0, 0.25); at < stop; at += period * noise.range(0.9, 1.1)) {
      // Clappers join over the first 0.2 s and the crowd dies down over the second half.
      const double swell = std::min(1.0, 0.3 + at / 0.2);
      const double fade =
          at < fadeFrom ? 1.0 : std::max(0.0, 1.0 - (at - fadeFrom) / (length - fadeFrom));
      addNoise(t,
               {.start = at,
                .hold = 0.03,
                .release = 0.012,
                .attack = 0.0008,
                .decay = noise.range(0.006, 0.012),
                .amp = level * static_cast<float>(swell * fade),
                .filter = Filter::Band,
                .freq = centre,
                .q = q},
               noise);
    }
  }
  addNoise(t,
           {.hold = fadeFrom,
            .release = length - fadeFrom - 0.05,
            .attack = 0.2,
            .amp = 0.12f,
            .filter = Filter::Band,
            .freq = 1500,
            .q = 0.5},
           noise);
}

// A disappointed crowd: five saw voices sliding down, shaped by three formants that move from
// "ah" toward "aw".
void renderAww(Track& t, int /*variant*/) {
  Noise noise(1103);
  Track voices(t.rate, t.s.size(), false);
  for (int v = 0; v < 5; ++v) {
    const double f = noise.range(230, 330);
    addTone(voices, {.start = noise.range(0.0, 0.06),
                     .hold = 0.7,
                     .release = 0.28,
                     .attack = 0.12,
                     .freq = f,
                     .freqEnd = f * 0.62,
                     .glide = 0.85,
                     .vibratoHz = noise.range(4.5, 6.0),
                     .vibratoDepth = 0.012,
                     .wave = Wave::Saw,
                     .amp = 0.3f});
  }
  struct Formant {
    double from, to, q;
    float gain;
  };
  constexpr Formant kFormants[] = {
      {760, 560, 5, 1.0f}, {1150, 850, 6, 0.6f}, {2500, 2400, 8, 0.25f}};
  for (const Formant& fm : kFormants) {
    Svf filter;
    const double mul = std::pow(fm.to / fm.from, 16.0 / (0.9 * t.rate));
    double centre = fm.from;
    for (std::size_t i = 0; i < voices.s.size(); ++i) {
      if (i % 16 == 0) {
        filter.set(centre, fm.q, t.rate);
        centre = std::max(fm.to, centre * mul);
      }
      filter.process(voices.s[i]);
      t.s[i] += fm.gain * filter.band;
    }
  }
}

// A coin going into a slot: a ping and two quick bounces.
void renderCoin(Track& t, int /*variant*/) {
  Noise noise(1201);
  coinPing(t, noise, 0.0, 1850, 1.0f, 0.09);
  coinPing(t, noise, 0.055, 1905, 0.45f, 0.07);
  coinPing(t, noise, 0.095, 1880, 0.2f, 0.05);
}

// Coins clinking onto each other. Variant 0: a handful; variant 1: a pour that thins out.
void renderCoinDrop(Track& t, int variant) {
  Noise noise(variant == 0 ? 1301 : 1319);
  const int count = variant == 0 ? 7 : 13;
  const double length = static_cast<double>(t.s.size()) / t.rate;
  double at = 0.0;
  for (int k = 0; k < count && at < length - 0.2; ++k) {
    const double freq = variant == 0 ? noise.range(1700, 2600) : noise.range(1300, 2500);
    const auto amp = static_cast<float>(noise.range(0.5, 1.0) * (1.0 - 0.04 * k));
    coinPing(t, noise, at, freq, amp, noise.range(0.07, 0.11));
    coinPing(t, noise, at + noise.range(0.02, 0.04), freq * 1.02, amp * 0.35f, 0.05);
    at += variant == 0 ? noise.range(0.05, 0.11) : noise.range(0.02, 0.05) * (1.0 + 0.12 * k);
  }
}

// A fanfare: two short brass stabs climbing (A flat, B flat) into a held C major chord over a
// timpani hit and a cymbal crash.
void renderDramaticBonus(Track& t, int /*variant*/) {
  Noise noise(1409);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  constexpr int kStab1[] = {56, 60, 63, 68};
  constexpr int kStab2[] = {58, 62, 65, 70};
  constexpr int kFinal[] = {48, 55, 60, 64, 67, 72};
  for (int m : kStab1) brass(t, 0.0, 0.14, 0.07, m, 0.16f);
  for (int m : kStab2) brass(t, 0.22, 0.14, 0.07, m, 0.17f);
  const double finalAt = 0.45;
  for (int m : kFinal) brass(t, finalAt, length - finalAt - 0.42, 0.4, m, 0.15f);
  timpani(t, 0.0, midiHz(32), 0.5f, 0.12);
  timpani(t, 0.22, midiHz(34), 0.5f, 0.12);
  timpani(t, finalAt, midiHz(36), 0.8f, 0.3);
  addNoise(t,
           {.start = finalAt,
            .hold = 1.1,
            .release = length - finalAt - 1.1,
            .attack = 0.004,
            .decay = 0.45,
            .amp = 0.3f,
            .filter = Filter::High,
            .freq = 5000,
            .q = 0.7},
           noise);
  // A snare roll leading into the chord.
  for (double at = 0.3; at < finalAt; at += 0.03) {
    addNoise(t,
             {.start = at,
              .hold = 0.02,
              .release = 0.01,
              .attack = 0.001,
              .decay = 0.015,
              .amp = static_cast<float>(0.1 + (at - 0.3)),
              .filter = Filter::Band,
              .freq = 2500,
              .q = 0.8},
             noise);
  }
}

// A cheerful jingle: C major arpeggio up to a ringing high chord.
void renderAchievement(Track& t, int /*variant*/) {
  const double length = static_cast<double>(t.s.size()) / t.rate;
  constexpr int kArp[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const double at = 0.09 * k;
    const double f = midiHz(kArp[k]);
    addTone(t, {.start = at,
                .hold = 0.2,
                .release = 0.1,
                .attack = 0.004,
                .decay = 0.18,
                .freq = f,
                .wave = Wave::Triangle,
                .amp = 0.4f});
    addTone(t, {.start = at,
                .hold = 0.1,
                .release = 0.05,
                .attack = 0.002,
                .decay = 0.06,
                .freq = 2 * f,
                .amp = 0.12f});
  }
  constexpr int kChord[] = {84, 88, 91, 96};
  const double chordAt = 0.36;
  for (int m : kChord) {
    addBell(t, chordAt, midiHz(m), 0.2f, {{1.0, 1.0f, 0.35}, {2.0, 0.3f, 0.15}, {3.0, 0.1f, 0.08}},
            length - chordAt);
    addTone(t, {.start = chordAt,
                .hold = 0.4,
                .release = length - chordAt - 0.4,
                .attack = 0.01,
                .decay = 0.3,
                .freq = midiHz(m - 12),
                .vibratoHz = 6,
                .vibratoDepth = 0.004,
                .wave = Wave::Triangle,
                .amp = 0.12f});
  }
}

// Two dice rattling and tumbling to a stop: clicks of plastic on wood, slowing down, over a low
// rumble of the table.
void renderDiceRolling(Track& t, int /*variant*/) {
  Noise noise(1511);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  const double stopAt = length - 0.2;
  double at = 0.0;
  while (at < stopAt) {
    const double progress = at / stopAt;
    const auto amp = static_cast<float>(noise.range(0.5, 1.0) * (1.0 - 0.6 * progress));
    addNoise(t,
             {.start = at,
              .hold = 0.01,
              .release = 0.004,
              .attack = 0.0003,
              .decay = 0.003,
              .amp = amp,
              .filter = Filter::Band,
              .freq = noise.range(2500, 5000),
              .q = 2},
             noise);
    addTone(t, {.start = at,
                .hold = 0.024,
                .release = 0.008,
                .attack = 0.0005,
                .decay = 0.008,
                .freq = noise.range(900, 1600),
                .amp = 0.5f * amp});
    if (noise.uniform() < 0.3) {
      addTone(t, {.start = at,
                  .hold = 0.03,
                  .release = 0.01,
                  .attack = 0.001,
                  .decay = 0.012,
                  .freq = 180,
                  .amp = 0.35f * amp});
    }
    at += noise.range(0.02, 0.07) + 0.12 * progress * noise.uniform();
  }
  addNoise(t,
           {.hold = stopAt - 0.1,
            .release = 0.15,
            .attack = 0.05,
            .amp = 0.1f,
            .filter = Filter::Low,
            .freq = 500,
            .q = 0.7},
           noise);
}

// "Cha-ching": a key clack and the rattle of the mechanism, the bell, then the drawer sliding out
// and stopping.
void renderRegister(Track& t, int /*variant*/) {
  Noise noise(1601);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  addNoise(t,
           {.hold = 0.03,
            .release = 0.01,
            .attack = 0.0005,
            .decay = 0.006,
            .amp = 0.7f,
            .filter = Filter::Band,
            .freq = 2000,
            .q = 1},
           noise);
  addTone(
      t,
      {.hold = 0.04, .release = 0.01, .attack = 0.001, .decay = 0.015, .freq = 400, .amp = 0.4f});
  for (int k = 0; k < 6; ++k) {
    addNoise(t,
             {.start = 0.02 + 0.018 * k,
              .hold = 0.008,
              .release = 0.004,
              .attack = 0.0003,
              .decay = 0.003,
              .amp = static_cast<float>(noise.range(0.25, 0.5)),
              .filter = Filter::Band,
              .freq = 3500,
              .q = 1.5},
             noise);
  }
  addNoise(t,
           {.start = 0.02,
            .hold = 0.09,
            .release = 0.03,
            .attack = 0.005,
            .decay = 0.05,
            .amp = 0.3f,
            .filter = Filter::Band,
            .freq = 2500,
            .q = 0.7},
           noise);
  const double bellAt = 0.13;
  addBell(t, bellAt, 2093, 0.55f,
          {{1.0, 1.0f, 0.35},
           {1.004, 0.5f, 0.3},
           {2.0, 0.3f, 0.2},
           {2.76, 0.45f, 0.15},
           {5.4, 0.2f, 0.06},
           {8.93, 0.1f, 0.03}},
          length - bellAt);
  addNoise(t,
           {.start = 0.25,
            .hold = 0.22,
            .release = 0.08,
            .attack = 0.08,
            .amp = 0.25f,
            .filter = Filter::Low,
            .freq = 900,
            .q = 0.8},
           noise);
  addNoise(t,
           {.start = 0.25,
            .hold = 0.22,
            .release = 0.08,
            .attack = 0.08,
            .amp = 0.15f,
            .filter = Filter::Band,
            .freq = 300,
            .q = 1},
           noise);
  addTone(t, {.start = 0.55,
              .hold = 0.12,
              .release = 0.05,
              .attack = 0.001,
              .decay = 0.05,
              .freq = 110,
              .freqEnd = 70,
              .glide = 0.05,
              .amp = 0.5f});
  addNoise(t,
           {.start = 0.55,
            .hold = 0.03,
            .release = 0.01,
            .attack = 0.0005,
            .decay = 0.01,
            .amp = 0.3f,
            .filter = Filter::Band,
            .freq = 1200,
            .q = 1},
           noise);
}

}  // namespace zestrel::platform::synth

namespace zestrel::platform::synth {

// The big-win count: ticks that come faster and climb in pitch all the way to the end, two octaves
// up from a coin's ping. The game plays it from the point that leaves as much of it as its count
// lasts, so that every count ends on the top tick.
void renderBigWinCount(Track& t, int /*variant*/) {
  Noise noise(1601);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  // Ticks 110 ms apart at the start and 40 ms at the end: the spacing s(x) = s0 - c x falls
  // evenly, and the ticks fall at whole steps of the count phi(x) = ln(s0 / s(x)) / c.
  const double s0 = 0.11, c = 0.07 / length;
  auto phi = [&](double x) { return std::log(s0 / (s0 - c * x)) / c; };
  auto at = [&](double p) { return s0 / c * (1 - std::exp(-c * p)); };
  // A count plays the last whole seconds of the sound and ends on its top tick: a tick starts on
  // each whole second before the end, out of the silence after the tick before, so that every
  // count starts on a tick. Between those marks the spacing is stretched a little to fit.
  std::vector<double> marks{0.0};
  for (int k = static_cast<int>(length); k >= 1; --k)
    if (length - k > 0.05) marks.push_back(length - k);
  marks.push_back(length - 0.04);  // the top tick rings out to the end
  auto tick = [&](double start) {
    const double f = 900 * std::pow(2.0, 2.0 * start / length);
    addTone(t, {.start = start,
                .hold = 0.012,
                .release = 0.02,
                .attack = 0.0015,
                .decay = 0.018,
                .freq = f,
                .wave = Wave::Triangle,
                .amp = 0.5f});
    addNoise(t,
             {.start = start,
              .hold = 0.004,
              .release = 0.002,
              .attack = 0.001,
              .amp = 0.12f,
              .filter = Filter::High,
              .freq = 5000,
              .q = 0.8},
             noise);
  };
  for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
    const double from = phi(marks[m]), span = phi(marks[m + 1]) - from;
    const int n = std::max(1, static_cast<int>(std::lround(span)));
    for (int j = 0; j < n; ++j) tick(at(from + span * j / n));
  }
  tick(marks.back());
}

// The big win lands: a rising brass triad into a held major chord over a pour of coins.
void renderBigWin(Track& t, int /*variant*/) {
  Noise noise(1613);
  const double length = static_cast<double>(t.s.size()) / t.rate;
  constexpr int kRise[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) brass(t, 0.09 * k, 0.07, 0.05, kRise[k], 0.22f);
  constexpr int kChord[] = {72, 76, 79, 84};
  for (int m : kChord) brass(t, 0.3, length - 0.75, 0.4, m, 0.16f);
  timpani(t, 0.3, 98, 0.6f, 0.35);
  double at = 0.32;
  for (int k = 0; k < 16 && at < length - 0.3; ++k) {
    coinPing(t, noise, at, noise.range(1600, 2700), static_cast<float>(noise.range(0.25, 0.5)),
             noise.range(0.07, 0.11));
    at += noise.range(0.03, 0.07);
  }
}

}  // namespace zestrel::platform::synth
