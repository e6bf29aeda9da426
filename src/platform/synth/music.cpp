// The two music loops. Both are eight bars of 4/4 written on an eighth-note grid; the track wraps,
// so notes ringing past the last bar sound on at the start and the loop joins seamlessly.
#include <algorithm>
#include <array>

#include "platform/synth/sounds.hpp"

namespace zestrel::platform::synth {

namespace {

constexpr int kBars = 8;
constexpr int kStepsPerBar = 8;  // eighth notes

struct Note {
  int bar;
  double step;  ///< Eighth notes from the start of the bar.
  double len;   ///< Eighth notes.
  int midi;
};

struct Chord {
  int root;                  ///< Bass note.
  std::array<int, 4> tones;  ///< Voicing for the comping instrument.
};

class Grid {
 public:
  explicit Grid(double bpm) : step_(30.0 / bpm) {}
  double at(int bar, double step) const { return (bar * kStepsPerBar + step) * step_; }
  double len(double steps) const { return steps * step_; }

 private:
  double step_;
};

// An instrument hit rendered once into its own short track (not wrapping), to be added with
// addDelayed wherever it plays.
Track shotOf(const Track& like, double seconds) {
  return Track(like.rate, like.index(seconds), false);
}

// --- Drums -------------------------------------------------------------------------------------

void kick(Track& t, Noise& noise, double at, float amp) {
  addTone(t, {.start = at,
              .hold = 0.2,
              .release = 0.06,
              .attack = 0.001,
              .decay = 0.11,
              .freq = 150,
              .freqEnd = 48,
              .glide = 0.05,
              .amp = amp});
  addNoise(t,
           {.start = at,
            .hold = 0.006,
            .release = 0.004,
            .attack = 0.0005,
            .decay = 0.004,
            .amp = 0.2f * amp,
            .filter = Filter::Low,
            .freq = 1500,
            .q = 0.7},
           noise);
}

void snap(Track& t, Noise& noise, double at, float amp) {
  addNoise(t,
           {.start = at,
            .hold = 0.06,
            .release = 0.02,
            .attack = 0.0008,
            .decay = 0.025,
            .amp = amp,
            .filter = Filter::Band,
            .freq = 1800,
            .q = 1.5},
           noise);
  addTone(t, {.start = at,
              .hold = 0.03,
              .release = 0.01,
              .attack = 0.0008,
              .decay = 0.015,
              .freq = 420,
              .wave = Wave::Triangle,
              .amp = 0.3f * amp});
}

void clap(Track& t, Noise& noise, double at, float amp) {
  for (int k = 0; k < 3; ++k) {
    addNoise(t,
             {.start = at + 0.009 * k,
              .hold = 0.012,
              .release = 0.004,
              .attack = 0.0005,
              .decay = 0.005,
              .amp = amp,
              .filter = Filter::Band,
              .freq = 1300,
              .q = 1.2},
             noise);
  }
  addNoise(t,
           {.start = at + 0.027,
            .hold = 0.1,
            .release = 0.04,
            .attack = 0.001,
            .decay = 0.05,
            .amp = 0.8f * amp,
            .filter = Filter::Band,
            .freq = 1200,
            .q = 0.9},
           noise);
}

void hat(Track& t, Noise& noise, double at, float amp, bool open) {
  addNoise(t,
           {.start = at,
            .hold = open ? 0.14 : 0.035,
            .release = 0.02,
            .attack = 0.0005,
            .decay = open ? 0.06 : 0.014,
            .amp = amp,
            .filter = Filter::High,
            .freq = 7500,
            .q = 0.7},
           noise);
}

// --- Pitched instruments -----------------------------------------------------------------------

// A plucked synth bass: a saw under a lowpass that snaps open, over a sine for body.
void bass(Track& t, double at, double len, int midi, float amp) {
  const double f = midiHz(midi);
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.05,
              .attack = 0.004,
              .decay = 0.35,
              .freq = f,
              .wave = Wave::Saw,
              .amp = 0.6f * amp,
              .cutoff = 250,
              .cutoffEnv = 900,
              .q = 1.0});
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.05,
              .attack = 0.004,
              .decay = 0.5,
              .freq = f,
              .amp = amp});
}

// A round bass for the gentle loop: triangle over sine.
void softBass(Track& t, double at, double len, int midi, float amp) {
  const double f = midiHz(midi);
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.05,
              .attack = 0.005,
              .decay = 0.45,
              .freq = f,
              .wave = Wave::Triangle,
              .amp = 0.45f * amp});
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.05,
              .attack = 0.005,
              .decay = 0.6,
              .freq = f,
              .amp = amp});
}

// An electric piano: a decaying sine with a brief second harmonic and a tine bark.
void epiano(Track& t, double at, double len, int midi, float amp) {
  const double f = midiHz(midi);
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.12,
              .attack = 0.003,
              .decay = 0.7,
              .freq = f,
              .amp = amp});
  addTone(t, {.start = at,
              .hold = std::min(len, 0.25),
              .release = 0.05,
              .attack = 0.002,
              .decay = 0.15,
              .freq = 2 * f,
              .amp = 0.25f * amp});
  addTone(t, {.start = at,
              .hold = 0.04,
              .release = 0.02,
              .attack = 0.001,
              .decay = 0.02,
              .freq = 7 * f,
              .amp = 0.04f * amp});
}

// A vibraphone-like mallet: sine with a quick fourth-harmonic strike and a slow shimmer.
void vibes(Track& t, double at, double len, int midi, float amp) {
  const double f = midiHz(midi);
  addTone(t, {.start = at,
              .hold = len + 0.25,
              .release = 0.2,
              .attack = 0.002,
              .decay = 0.55,
              .freq = f,
              .vibratoHz = 5.5,
              .vibratoDepth = 0.0015,
              .amp = amp});
  addTone(t, {.start = at,
              .hold = 0.08,
              .release = 0.04,
              .attack = 0.001,
              .decay = 0.05,
              .freq = 4 * f,
              .amp = 0.15f * amp});
}

// A bright lead: a square behind a lowpass with vibrato, doubled an octave up by a sine.
void lead(Track& t, double at, double len, int midi, float amp) {
  const double f = midiHz(midi);
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.06,
              .attack = 0.01,
              .decay = 0.9,
              .freq = f,
              .vibratoHz = 5.5,
              .vibratoDepth = 0.004,
              .wave = Wave::Square,
              .amp = amp,
              .cutoff = 1400,
              .cutoffEnv = 1600,
              .q = 0.8});
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.06,
              .attack = 0.01,
              .decay = 0.6,
              .freq = 2 * f,
              .amp = 0.25f * amp});
}

void glock(Track& t, double at, int midi, float amp) {
  addBell(t, at, midiHz(midi), amp, {{1.0, 1.0f, 0.25}, {2.76, 0.25f, 0.05}}, 0.3);
}

void brassStab(Track& t, double at, double len, int midi, float amp) {
  addTone(t, {.start = at,
              .hold = len,
              .release = 0.05,
              .attack = 0.008,
              .decay = 0.15,
              .freq = midiHz(midi) * 0.996,
              .wave = Wave::Saw,
              .detune = 0.008,
              .amp = 2 * amp,
              .cutoff = 600,
              .cutoffEnv = 2200,
              .q = 0.9});
}

// --- Spin music: C major lounge groove at 120 BPM ------------------------------------------------

constexpr Chord kSpinChords[kBars] = {
    {36, {60, 64, 67, 71}},  // Cmaj7
    {33, {57, 60, 64, 67}},  // Am7
    {41, {57, 60, 64, 65}},  // Fmaj7
    {43, {55, 59, 62, 64}},  // G6
    {36, {60, 64, 67, 71}},  // Cmaj7
    {33, {57, 60, 64, 67}},  // Am7
    {38, {57, 60, 62, 65}},  // Dm7
    {43, {55, 59, 62, 65}},  // G7
};

// One bar per line.
// clang-format off
constexpr Note kSpinMelody[] = {
    {0, 0, 2, 76}, {0, 2, 1, 79}, {0, 3, 1, 76}, {0, 4, 2, 72}, {0, 6, 2, 74},
    {1, 0, 3, 76}, {1, 3, 1, 72}, {1, 4, 4, 69},
    {2, 0, 2, 72}, {2, 2, 1, 77}, {2, 3, 1, 76}, {2, 4, 2, 74}, {2, 6, 2, 72},
    {3, 0, 3, 74}, {3, 3, 1, 71}, {3, 4, 2, 74}, {3, 6, 2, 79},
    {4, 0, 2, 79}, {4, 2, 1, 81}, {4, 3, 1, 79}, {4, 4, 2, 76}, {4, 6, 2, 72},
    {5, 0, 2, 76}, {5, 2, 2, 72}, {5, 4, 2, 69}, {5, 6, 2, 72},
    {6, 0, 2, 74}, {6, 2, 1, 77}, {6, 3, 1, 81}, {6, 4, 4, 77},
    {7, 0, 2, 79}, {7, 2, 2, 77}, {7, 4, 2, 74}, {7, 6, 2, 71},
};
// clang-format on

// --- Bonus music: G major party at 150 BPM -------------------------------------------------------

constexpr Chord kBonusChords[kBars] = {
    {43, {59, 62, 67, 0}},   // G
    {36, {60, 64, 67, 0}},   // C
    {38, {57, 62, 66, 0}},   // D
    {43, {59, 62, 67, 0}},   // G
    {40, {59, 64, 67, 0}},   // Em
    {36, {60, 64, 67, 0}},   // C
    {45, {57, 61, 64, 67}},  // A7
    {38, {57, 60, 62, 66}},  // D7
};

// One bar per line.
// clang-format off
constexpr Note kBonusMelody[] = {
    {0, 0, 2, 74}, {0, 2, 1, 79}, {0, 3, 1, 83}, {0, 4, 3, 86}, {0, 7, 1, 83},
    {1, 0, 2, 84}, {1, 2, 1, 83}, {1, 3, 1, 81}, {1, 4, 2, 79}, {1, 6, 2, 76},
    {2, 0, 2, 78}, {2, 2, 1, 81}, {2, 3, 1, 86}, {2, 4, 2, 84}, {2, 6, 2, 81},
    {3, 0, 3, 83}, {3, 3, 1, 81}, {3, 4, 4, 79},
    {4, 0, 2, 79}, {4, 2, 1, 83}, {4, 3, 1, 88}, {4, 4, 2, 86}, {4, 6, 2, 83},
    {5, 0, 2, 84}, {5, 2, 2, 88}, {5, 4, 2, 86}, {5, 6, 2, 84},
    {6, 0, 2, 85}, {6, 2, 1, 88}, {6, 3, 1, 85}, {6, 4, 2, 81}, {6, 6, 2, 79},
    {7, 0, 2, 78}, {7, 2, 1, 81}, {7, 3, 1, 84}, {7, 4, 2, 86}, {7, 6, 2, 78},
};
// clang-format on

}  // namespace

// Gentle and light: soft kick and finger snaps, a tresillo (3+3+2) bass and electric piano, and a
// vibraphone tune with a dotted-eighth echo.
void renderSpinMusic(Track& t, int /*variant*/) {
  const Grid g(120);
  Noise noise(2003);
  Track kickShot = shotOf(t, 0.27);
  kick(kickShot, noise, 0, 1.0f);
  Track snapShot = shotOf(t, 0.09);
  snap(snapShot, noise, 0, 1.0f);
  Track hatShots[2] = {shotOf(t, 0.06), shotOf(t, 0.06)};
  for (Track& h : hatShots) hat(h, noise, 0, 1.0f, false);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kSpinChords[bar];
    addDelayed(t, kickShot, g.at(bar, 0), 0.55f);
    addDelayed(t, kickShot, g.at(bar, 4), 0.5f);
    if (bar % 2 == 1) addDelayed(t, kickShot, g.at(bar, 7), 0.3f);
    addDelayed(t, snapShot, g.at(bar, 2), 0.22f);
    addDelayed(t, snapShot, g.at(bar, 6), 0.22f);
    for (int s = 0; s < kStepsPerBar; ++s) {
      addDelayed(t, hatShots[s % 2], g.at(bar, s), s % 2 == 1 ? 0.09f : 0.05f);
    }
    Track comp = shotOf(t, g.len(3));
    for (int m : c.tones) epiano(comp, 0, g.len(1.8), m, 0.07f);
    constexpr double kTresillo[][2] = {{0, 3}, {3, 3}, {6, 2}};
    for (const auto& [step, len] : kTresillo) {
      const int bassNote = step == 3 ? c.root + 7 : step == 6 ? c.root + 12 : c.root;
      softBass(t, g.at(bar, step), g.len(len - 0.5), bassNote, 0.45f);
      addDelayed(t, comp, g.at(bar, step), 1.0f);
    }
  }
  Track melody(t.rate, t.s.size(), true);
  for (const Note& n : kSpinMelody) vibes(melody, g.at(n.bar, n.step), g.len(n.len), n.midi, 0.2f);
  addDelayed(t, melody, 0.0, 1.0f);
  addDelayed(t, melody, g.len(3), 0.3f);
  addDelayed(t, melody, g.len(6), 0.12f);
}

// Festive and driving: four-on-the-floor kick with claps and open hats, an octave-jumping bass,
// brass stabs on the off-beats, a square lead doubled by glockenspiel, and a sixteenth-note
// sparkle of chord tones.
void renderBonusMusic(Track& t, int /*variant*/) {
  const Grid g(150);
  Noise noise(2011);
  Track kickShot = shotOf(t, 0.27);
  kick(kickShot, noise, 0, 1.0f);
  Track clapShot = shotOf(t, 0.2);
  clap(clapShot, noise, 0, 1.0f);
  Track openHat = shotOf(t, 0.17);
  hat(openHat, noise, 0, 1.0f, true);
  Track hatShots[2] = {shotOf(t, 0.06), shotOf(t, 0.06)};
  for (Track& h : hatShots) hat(h, noise, 0, 1.0f, false);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kBonusChords[bar];
    for (int beat = 0; beat < 4; ++beat) {
      addDelayed(t, kickShot, g.at(bar, 2 * beat), 0.6f);
      addDelayed(t, openHat, g.at(bar, 2 * beat + 1), 0.1f);
      if (beat % 2 == 1) addDelayed(t, clapShot, g.at(bar, 2 * beat), 0.3f);
    }
    for (int s = 0; s < 2 * kStepsPerBar; ++s) {
      addDelayed(t, hatShots[s % 2], g.at(bar, 0.5 * s), s % 2 == 0 ? 0.03f : 0.05f);
    }
    // Within a bar the bass, the stabs and the sparkle repeat the same few notes: each is
    // rendered once and added where it plays.
    Track bassShots[2] = {shotOf(t, g.len(0.7) + 0.05), shotOf(t, g.len(0.7) + 0.05)};
    bass(bassShots[0], 0, g.len(0.7), c.root, 0.4f);
    bass(bassShots[1], 0, g.len(0.7), c.root + 12, 0.4f);
    Track stab = shotOf(t, g.len(0.5) + 0.05);
    std::size_t count = 0;
    for (int m : c.tones) {
      if (m == 0) continue;
      brassStab(stab, 0, g.len(0.5), m, 0.035f);
      ++count;
    }
    for (int s = 0; s < kStepsPerBar; ++s) {
      addDelayed(t, bassShots[s % 2], g.at(bar, s), 1.0f);
      if (s % 2 == 1) addDelayed(t, stab, g.at(bar, s), 1.0f);
    }
    Track sparkle[4] = {shotOf(t, 0.3), shotOf(t, 0.3), shotOf(t, 0.3), shotOf(t, 0.3)};
    for (std::size_t k = 0; k < count; ++k) glock(sparkle[k], 0, c.tones[k] + 24, 1.0f);
    for (int s = 0; s < 2 * kStepsPerBar; ++s) {
      const auto k = static_cast<std::size_t>(s) % count;
      addDelayed(t, sparkle[k], g.at(bar, 0.5 * s), s % 4 == 0 ? 0.05f : 0.035f);
    }
  }
  for (const Note& n : kBonusMelody) {
    lead(t, g.at(n.bar, n.step), g.len(n.len - 0.3), n.midi - 12, 0.12f);
    glock(t, g.at(n.bar, n.step), n.midi, 0.08f);
  }
}

}  // namespace zestrel::platform::synth
