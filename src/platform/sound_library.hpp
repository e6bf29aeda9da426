#pragma once
// The game's sound library, synthesised by our own code (oscillators, envelopes, noise): every
// library sound by name, its length, and its samples. Lengths are known without rendering, so the
// headless backend can time end signals exactly.
#include <string>
#include <vector>

#include "platform/sound.hpp"

namespace zestrel::platform {

struct SoundInfo {
  std::string name;  ///< Library name, e.g. "Coin", "Music01".
  double lengthMs;   ///< Exact length of the rendered sound.
  bool music;        ///< A loopable music track (joins end to start without a click).
};

/// Every library sound, effects and the two music tracks.
const std::vector<SoundInfo>& soundLibrary();
/// The entry of a name, or nullptr.
const SoundInfo* findSound(const std::string& name);
/// The bus a library sound plays on: the music tracks on the music bus, everything else (unknown
/// names too) on the effects bus.
SoundBus busOf(const std::string& name);
/// Renders the named sound as mono samples in [-1, 1] at the sample rate; the same input always
/// gives the same samples. Unknown names give an empty vector.
std::vector<float> renderSound(const std::string& name, int sampleRate);

}  // namespace zestrel::platform
