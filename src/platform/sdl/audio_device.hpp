#pragma once
// The game's mix on SDL's audio stream: SDL_OpenAudioDevice with a callback that renders the mixer
// (44100 Hz, 16-bit stereo, 512-frame buffers; SDL converts where the hardware differs). It is the
// sound system's sink (sound_sink.hpp): starts, stops and volume changes reach the mixer under the
// device's lock and are heard from the next buffer on. Every library sound is rendered once when
// the device opens, a few at a time.
//
// When the device is removed it is closed and nothing is heard (the playbacks carry on on the game
// clock); when a device is added again it is reopened, and the caller starts what still plays over
// in it (RecordingSound::resync).
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mix/mixer.hpp"
#include "platform/mix/sound_bank.hpp"
#include "platform/sound_sink.hpp"

namespace zestrel::platform::sdl {

class AudioDevice : public VoiceSink {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 512;

  /// Opens the default output device (SDL's audio subsystem must be up) and renders the sound
  /// library. nullptr when no device opens; error says why.
  static std::unique_ptr<AudioDevice> open(std::string& error);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  void startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) override;
  void stopVoice(VoiceId id) override;
  void busVolume(SoundBus bus, double volume) override;

  enum class Change { None, Lost, Back };
  /// An audio device event: whether ours went (Lost) or a device came back and ours is open again
  /// (Back: what plays must start over in it).
  Change handleEvent(const SDL_Event& ev);
  /// Whether sounds are heard (false while the device is gone).
  bool isOpen() const { return device_ != 0; }
  /// Time spent synthesising the library, ms.
  double synthMs() const { return bank_.renderMs(); }

 private:
  AudioDevice();
  bool openDevice(std::string& error);
  void closeDevice();
  static void SDLCALL fill(void* self, Uint8* stream, int len);

  mix::SoundBank bank_;
  std::unique_ptr<mix::Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool lost_ = false;
  double volumes_[2] = {1, 1};
  std::vector<float> scratch_;  ///< The audio thread's mono buffer.
};

}  // namespace zestrel::platform::sdl
