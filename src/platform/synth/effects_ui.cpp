// Interface and reel sounds: clicks, beeps, blips, sweeps and puffs.
#include "platform/synth/sounds.hpp"

namespace zestrel::platform::synth {

// A soft click: a short falling sine tick over a breath of noise.
void renderBtn(Track& t, int /*variant*/) {
  Noise noise(101);
  addTone(t, {.hold = 0.05,
              .release = 0.02,
              .attack = 0.001,
              .decay = 0.012,
              .freq = 1500,
              .freqEnd = 900,
              .glide = 0.02,
              .amp = 0.6f});
  addNoise(t,
           {.hold = 0.02,
            .release = 0.006,
            .attack = 0.0005,
            .decay = 0.004,
            .amp = 0.3f,
            .filter = Filter::Band,
            .freq = 3000,
            .q = 0.8},
           noise);
}

// The wheel tick: a plain tone at E6, sine with a little triangle for presence.
void renderBeep(Track& t, int /*variant*/) {
  addTone(t, {.hold = 0.058, .release = 0.018, .attack = 0.003, .freq = 1318.5, .amp = 0.6f});
  addTone(t, {.hold = 0.058,
              .release = 0.018,
              .attack = 0.003,
              .freq = 1318.5,
              .wave = Wave::Triangle,
              .amp = 0.2f});
}

// A blip rising a fifth; the four variants climb C5, E5, G5, C6.
void renderAddLine(Track& t, int variant) {
  constexpr int kNotes[] = {72, 76, 79, 84};
  const double f = midiHz(kNotes[variant & 3]);
  addTone(t, {.hold = 0.1,
              .release = 0.045,
              .attack = 0.003,
              .decay = 0.09,
              .freq = f,
              .freqEnd = f * 1.5,
              .glide = 0.05,
              .wave = Wave::Triangle,
              .amp = 0.6f});
  addTone(t, {.hold = 0.1,
              .release = 0.045,
              .attack = 0.003,
              .decay = 0.05,
              .freq = 2 * f,
              .freqEnd = 3 * f,
              .glide = 0.05,
              .amp = 0.2f});
}

// A reel locking into place: a low clunk, the latch click, a small metallic tick.
void renderReelStop(Track& t, int /*variant*/) {
  Noise noise(211);
  addTone(t, {.hold = 0.11,
              .release = 0.03,
              .attack = 0.001,
              .decay = 0.03,
              .freq = 180,
              .freqEnd = 70,
              .glide = 0.03,
              .amp = 0.8f});
  addNoise(t,
           {.hold = 0.02,
            .release = 0.005,
            .attack = 0.0005,
            .decay = 0.004,
            .amp = 0.6f,
            .filter = Filter::Band,
            .freq = 2500,
            .q = 1.2},
           noise);
  addNoise(t,
           {.start = 0.035,
            .hold = 0.015,
            .release = 0.005,
            .attack = 0.0005,
            .decay = 0.003,
            .amp = 0.25f,
            .filter = Filter::Band,
            .freq = 1800,
            .q = 1.2},
           noise);
  addBell(t, 0.0, 3100, 0.15f, {{1.0, 1.0f, 0.010}, {1.47, 0.5f, 0.006}}, 0.06);
}

// A bright upward sweep with a shimmer on top.
void renderZing(Track& t, int /*variant*/) {
  Noise noise(307);
  addTone(t, {.hold = 0.44,
              .release = 0.15,
              .attack = 0.01,
              .decay = 0.25,
              .freq = 500,
              .freqEnd = 2600,
              .glide = 0.3,
              .vibratoHz = 9,
              .vibratoDepth = 0.01,
              .amp = 0.6f});
  addTone(t, {.hold = 0.44,
              .release = 0.15,
              .attack = 0.01,
              .decay = 0.2,
              .freq = 750,
              .freqEnd = 3900,
              .glide = 0.3,
              .wave = Wave::Triangle,
              .amp = 0.2f});
  addNoise(t,
           {.start = 0.1,
            .hold = 0.2,
            .release = 0.25,
            .attack = 0.15,
            .amp = 0.06f,
            .filter = Filter::Band,
            .freq = 5000,
            .freqEnd = 9000,
            .q = 2},
           noise);
}

// A whoosh sweeping up, then two rising blips.
void renderRespin(Track& t, int /*variant*/) {
  Noise noise(401);
  addNoise(t,
           {.hold = 0.42,
            .release = 0.18,
            .attack = 0.25,
            .amp = 0.7f,
            .filter = Filter::Band,
            .freq = 300,
            .freqEnd = 2500,
            .q = 1.5},
           noise);
  addTone(t, {.start = 0.42,
              .hold = 0.14,
              .release = 0.12,
              .attack = 0.005,
              .decay = 0.12,
              .freq = midiHz(72),
              .freqEnd = midiHz(84),
              .glide = 0.1,
              .wave = Wave::Square,
              .amp = 0.3f,
              .cutoff = 2500});
  addTone(t, {.start = 0.55,
              .hold = 0.1,
              .release = 0.14,
              .attack = 0.005,
              .decay = 0.1,
              .freq = midiHz(79),
              .freqEnd = midiHz(91),
              .glide = 0.08,
              .wave = Wave::Square,
              .amp = 0.26f,
              .cutoff = 3500});
}

// A soft puff of air: noise under a closing lowpass, with a faint low body.
void renderPoof(Track& t, int /*variant*/) {
  Noise noise(503);
  addNoise(t,
           {.hold = 0.3,
            .release = 0.08,
            .attack = 0.012,
            .decay = 0.08,
            .amp = 0.9f,
            .filter = Filter::Low,
            .freq = 1800,
            .freqEnd = 250,
            .q = 0.7},
           noise);
  addTone(t, {.hold = 0.15,
              .release = 0.05,
              .attack = 0.01,
              .decay = 0.05,
              .freq = 120,
              .freqEnd = 60,
              .glide = 0.1,
              .amp = 0.2f});
}

// Four rubbing strokes of band-limited noise, roughened by a fast wobble of the level.
void renderEraser(Track& t, int /*variant*/) {
  Noise noise(601);
  for (int k = 0; k < 4; ++k) {
    const double start = 0.02 + 0.14 * k;
    addNoise(t,
             {.start = start,
              .hold = 0.08,
              .release = 0.05,
              .attack = 0.03,
              .amp = 0.8f,
              .filter = Filter::Band,
              .freq = k % 2 == 0 ? 2200.0 : 1700.0,
              .freqEnd = k % 2 == 0 ? 1700.0 : 2200.0,
              .q = 0.9},
             noise);
    addNoise(t,
             {.start = start,
              .hold = 0.08,
              .release = 0.05,
              .attack = 0.03,
              .amp = 0.3f,
              .filter = Filter::Band,
              .freq = 600,
              .q = 1.2},
             noise);
  }
  const double wobble = 33.0 / t.rate;
  for (std::size_t i = 0; i < t.s.size(); ++i) {
    t.s[i] *= 0.7f + 0.3f * sineCycles(wobble * static_cast<double>(i));
  }
}

// A low soft thud: a sine dropping from 95 to 50 Hz and a dull knock of lowpassed noise.
void renderThump(Track& t, int /*variant*/) {
  Noise noise(701);
  addTone(t, {.hold = 0.23,
              .release = 0.065,
              .attack = 0.003,
              .decay = 0.09,
              .freq = 95,
              .freqEnd = 50,
              .glide = 0.08,
              .amp = 0.9f});
  addNoise(t,
           {.hold = 0.04,
            .release = 0.02,
            .attack = 0.002,
            .decay = 0.015,
            .amp = 0.3f,
            .filter = Filter::Low,
            .freq = 400,
            .q = 0.7},
           noise);
}

}  // namespace zestrel::platform::synth
