#pragma once
// The game's mix in the page: the same mixer as the desktop's (platform/mix), run in the module
// and pulled by the page's Web Audio graph (a script processor on the main thread, where the
// module runs: web/page.js), so the page hears the desktop's levels, fades, loops and limiter. It
// is the sound system's sink (sound_sink.hpp); positions, ends and loops run on the game clock.
//
// A sound's samples are synthesised at the audio context's rate the first time it plays, and a few
// more in idle moments (music first). Browsers hold audio until the player's first gesture, and the
// page holds it while hidden: meanwhile nothing renders; when the context runs again, what still
// plays starts over from where the clock has it (RecordingSound::resync).
#include <memory>
#include <string>
#include <vector>

#include "platform/mix/mixer.hpp"
#include "platform/mix/sound_bank.hpp"
#include "platform/sound_sink.hpp"

namespace zestrel::platform::web {

class WebMix : public VoiceSink {
 public:
  /// rate: the audio context's (0: the page has no audio, and nothing is ever mixed).
  explicit WebMix(int rate);

  void startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) override;
  void stopVoice(VoiceId id) override;
  void busVolume(SoundBus bus, double volume) override;

  /// The next frames of the mix (mono), for the page's audio callback; nullptr without audio.
  const float* render(std::size_t frames);
  /// Synthesises one sound not made yet (music first). false when there is none left.
  bool prepareNext();
  /// Time spent synthesising so far, ms.
  double synthMs() const { return bank_ ? bank_->renderMs() : 0; }

 private:
  std::unique_ptr<mix::SoundBank> bank_;
  std::unique_ptr<mix::Mixer> mixer_;
  std::vector<float> buffer_;
};

}  // namespace zestrel::platform::web
