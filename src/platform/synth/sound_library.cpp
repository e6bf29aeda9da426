/*
 * Turns a sound's name into finished mono samples by looking it up in a fixed table that pairs the
 * name with a length, a renderer and a target level. A request sizes a track from the table row,
 * lets the renderer mix into it, fades the edges of effects and finally scales the peak. The
 * public catalogue is derived from the same table, so the sounds listed and the sounds that can be
 * rendered stay in step.
 */
#include "platform/sound_library.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/synth/sounds.hpp"

namespace zestrel::platform {

namespace {

using Renderer = void (*)(synth::Track&, int);

struct Entry {
  const char* name;
  double lengthMs;
  // Makes the track wrap, skips the edge fades and routes the sound to the music bus.
  bool music;
  float peak;  ///< Peak level after rendering: sets the loudness of the sound within the game.
  Renderer render;
  // Passed through to the renderer, so rows can share one: CoinDrop and CoinDrop2 differ here and
  // in length.
  int variant;
};

// Music loops are a whole number of bars: Music01 is 8 bars at 120 BPM, Music02 8 bars at 150.
constexpr Entry kEntries[] = {
    {"Music01", 16000, true, 0.70f, synth::renderSpinMusic, 0},
    {"Music02", 12800, true, 0.54f, synth::renderBonusMusic, 0},
    {"Applause", 2500, false, 0.75f, synth::renderApplause, 0},
    {"Aww", 1100, false, 0.75f, synth::renderAww, 0},
    {"Thump", 300, false, 0.85f, synth::renderThump, 0},
    {"Coin", 400, false, 0.70f, synth::renderCoin, 0},
    {"CoinDrop", 750, false, 0.70f, synth::renderCoinDrop, 0},
    {"CoinDrop2", 850, false, 0.70f, synth::renderCoinDrop, 1},
    {"DramaticBonus", 2000, false, 0.85f, synth::renderDramaticBonus, 0},
    {"Achievement", 1200, false, 0.70f, synth::renderAchievement, 0},
    {"Zing", 600, false, 0.65f, synth::renderZing, 0},
    {"Respin", 800, false, 0.70f, synth::renderRespin, 0},
    {"DiceRolling", 1200, false, 0.70f, synth::renderDiceRolling, 0},
    {"Btn", 80, false, 0.45f, synth::renderBtn, 0},
    {"Eraser", 600, false, 0.55f, synth::renderEraser, 0},
    {"Register", 1000, false, 0.55f, synth::renderRegister, 0},
    {"Poof", 400, false, 0.60f, synth::renderPoof, 0},
    {"AddLine01", 150, false, 0.60f, synth::renderAddLine, 0},
    {"AddLine02", 150, false, 0.60f, synth::renderAddLine, 1},
    {"AddLine03", 150, false, 0.60f, synth::renderAddLine, 2},
    {"AddLine04", 150, false, 0.60f, synth::renderAddLine, 3},
    {"ReelStop", 150, false, 0.70f, synth::renderReelStop, 0},
    {"Beep", 80, false, 0.32f, synth::renderBeep, 0},
    {"BigWinCount", 4600, false, 0.55f, synth::renderBigWinCount, 0},
    {"BigWin", 1800, false, 0.80f, synth::renderBigWin, 0},
};

// Effects start from and end at silence whatever their renderer left there: a 1 ms rise and a
// 12 ms raised-cosine fall. Music is left alone, its ends join each other.
constexpr double kFadeInS = 0.001;
constexpr double kFadeOutS = 0.012;

void fadeEdges(std::vector<float>& s, int rate) {
  const std::size_t n = s.size();
  // Capped at the sound's length, so a very short sound is never indexed past its end. At 44100 Hz
  // the rise is 44 samples and the fall 529.
  const auto fadeIn = std::min(n, static_cast<std::size_t>(std::lround(kFadeInS * rate)));
  for (std::size_t i = 0; i < fadeIn; ++i) {
    s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  }
  const auto fadeOut = std::min(n, static_cast<std::size_t>(std::lround(kFadeOutS * rate)));
  for (std::size_t k = 0; k < fadeOut; ++k) {  // k samples before the last one
    // Gain is 0 at the last sample (k = 0), 0.5 halfway through the fall and close to 1 at its
    // start.
    const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) /
                                          static_cast<double>(fadeOut));
    s[n - 1 - k] *= static_cast<float>(g);
  }
}

void setPeak(std::vector<float>& s, float target) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  // A silent or empty track has no peak to scale from; dividing by it would fill the samples with
  // invalid values.
  if (peak <= 0.0f) return;
  // Works both ways: a peak of 1.4 with target 0.7 gives gain 0.5, while a quieter track is
  // raised.
  const float gain = target / peak;
  for (float& v : s) v *= gain;
}

const Entry* findEntry(const std::string& name) {
  for (const Entry& e : kEntries) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

}  // namespace

const std::vector<SoundInfo>& soundLibrary() {
  // Built on the first call and unchanged afterwards, so pointers handed out by findSound stay
  // valid.
  static const std::vector<SoundInfo> library = [] {
    std::vector<SoundInfo> out;
    for (const Entry& e : kEntries) out.push_back({e.name, e.lengthMs, e.music});
    return out;
  }();
  return library;
}

const SoundInfo* findSound(const std::string& name) {
  for (const SoundInfo& info : soundLibrary()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

SoundBus busOf(const std::string& name) {
  const SoundInfo* info = findSound(name);
  // An unknown name falls back to the effects bus.
  return info != nullptr && info->music ? SoundBus::Music : SoundBus::Effects;
}

std::vector<float> renderSound(const std::string& name, int sampleRate) {
  const Entry* e = findEntry(name);
  if (e == nullptr || sampleRate <= 0) return {};
  // For example, 150 ms at 44100 Hz gives 6615 samples.
  const auto samples = static_cast<std::size_t>(std::lround(e->lengthMs * sampleRate / 1000.0));
  synth::Track track(sampleRate, samples, e->music);
  e->render(track, e->variant);
  if (!e->music) fadeEdges(track.s, sampleRate);
  // Comes after the fades, which could otherwise lower the loudest sample below the target.
  setPeak(track.s, e->peak);
  // A member of a local is not moved implicitly on return; without the move the samples would be
  // copied.
  return std::move(track.s);
}

}  // namespace zestrel::platform
