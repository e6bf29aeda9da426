#pragma once
// Library sounds through SDL2_mixer. Every sound is synthesised once at start-up (renderSound at
// 44100 Hz, several at a time) and kept as 16-bit stereo PCM; each play is a Mix_Chunk of its own
// over that PCM from the start offset (Mix_Music is not used: it seeks WAV only to whole seconds).
//
// Positions run on the game clock from the moment a play started, capped at the length. End
// signals: SDL_mixer reports a channel that finished on its audio thread (and on the caller's
// thread after a halt); the report becomes an SDL user event carrying the playback's serial, and
// the loop hands it back here on the event thread, where the end is posted to the scheduler. A
// stopped playback is forgotten at once, so a late report of it is dropped.
//
// The audio device: opened at 44100 Hz stereo S16 with a 512-frame buffer (SDL converts when the
// hardware differs). When the device is removed, playing sounds carry on silently on the clock
// (positions and end signals as before); when a device is added again, it is reopened.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.hpp"
#include "platform/sound.hpp"

namespace zestrel::platform::sdl {

class MixerSound : public SoundSystem {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 512;
  static constexpr int kChannels = 32;  ///< Mixer channels at start; doubled when all are busy.
  /// SDL_USEREVENT code of an end report.
  static constexpr Sint32 kEndEventCode = 0x5A534E44;  // "ZSND"

  /// Opens the audio device (SDL's audio subsystem must be up) and renders every library sound.
  /// nullptr when no device can be opened; error says why.
  static std::unique_ptr<MixerSound> open(Scheduler& scheduler, std::string& error);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  PlaybackPtr play(const std::string& name, double fromMs = 0) override;
  double lengthMs(const std::string& name) const override;

 protected:
  /// The bus's channels take its new volume at once.
  void volumeChanged(SoundBus bus) override;

 public:

  /// Handles an end report or an audio device event. Returns whether the event was ours.
  bool handleEvent(const SDL_Event& ev);
  static bool isEndReport(const SDL_Event& ev) {
    return ev.type == SDL_USEREVENT && ev.user.code == kEndEventCode;
  }

  /// Playbacks playing now.
  std::size_t playingCount() const { return live_.size(); }
  /// Whether sounds are heard (false while the device is gone).
  bool deviceOpen() const { return deviceOpen_; }
  /// Time spent synthesising the library at start-up, ms.
  double synthMs() const { return synthMs_; }

  class MixerPlayback;

 private:
  struct Pcm {
    std::vector<Sint16> frames;  ///< Interleaved stereo.
    double lengthMs = 0;
    SoundBus bus = SoundBus::Effects;
  };
  /// SDL_mixer's volume (0..MIX_MAX_VOLUME) of a bus.
  int mixVolume(SoundBus bus) const;

  explicit MixerSound(Scheduler& scheduler);
  bool openDevice(std::string& error);
  void closeDevice();
  void renderLibrary();
  bool startChannel(MixerPlayback& p);
  void finish(std::uint64_t serial);
  void halt(MixerPlayback& p);
  void toTimed(MixerPlayback& p);

  Scheduler& scheduler_;
  std::map<std::string, Pcm> pcm_;
  std::map<std::uint64_t, std::shared_ptr<MixerPlayback>> live_;
  std::uint64_t nextSerial_ = 1;
  int channels_ = kChannels;
  bool deviceOpen_ = false;
  bool deviceLost_ = false;
  double synthMs_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::platform::sdl
