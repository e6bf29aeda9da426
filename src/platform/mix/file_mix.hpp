#pragma once
// The mix rendered on the game clock into a WAV file (`--audio-out`): the sink of the sound system
// on the virtual clock. Every start, stop and volume change lands on the sample of the game time it
// came at, and the file holds what the audio device would play from the moment the sink was made
// to the last render: 44100 Hz, 16-bit, stereo (both channels the mono mix), sample n at game time
// n / 44100 s after the start (the limiter's look-ahead taken out).
#include <memory>
#include <string>

#include "platform/mix/mixer.hpp"
#include "platform/mix/sound_bank.hpp"
#include "platform/mix/wav_file.hpp"
#include "platform/scheduler.hpp"
#include "platform/sound_sink.hpp"

namespace zestrel::platform::mix {

class FileMix : public VoiceSink {
 public:
  static constexpr int kRate = 44100;
  /// Opens path and renders the sound library (workers threads at a time).
  FileMix(Scheduler& scheduler, const std::string& path, unsigned workers = 4, int rate = kRate);
  /// Whether the file could be opened and written so far.
  bool ok() const { return wav_.ok(); }

  void startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) override;
  void stopVoice(VoiceId id) override;
  void busVolume(SoundBus bus, double volume) override;

  /// Renders the mix up to the clock's now.
  void catchUp();
  /// Renders up to now and closes the file. false with a reason on a write error, or when the
  /// session was longer than a WAV file holds (4 GiB, 6.7 hours; the file then ends there).
  bool finish(std::string& error);
  /// Seconds written so far.
  double seconds() const { return static_cast<double>(wav_.frames()) / bank_.rate(); }
  const SoundBank& bank() const { return bank_; }
  Mixer& mixer() { return mixer_; }

 private:
  std::uint64_t frameAt(TimeMs t) const;
  void renderFrames(std::uint64_t n);

  Scheduler& scheduler_;
  SoundBank bank_;
  Mixer mixer_;
  WavWriter wav_;
  TimeMs origin_;
  std::uint64_t rendered_ = 0;  ///< Frames the mixer has made.
  std::size_t lead_;            ///< Frames out still to drop (the limiter's delay).
  bool finished_ = false;
  std::vector<float> buffer_;
};

}  // namespace zestrel::platform::mix
