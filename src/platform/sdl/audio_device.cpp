/*
 * Plays the mixer through an SDL callback, which runs on SDL's audio thread while the other
 * methods are called from outside it. Both sides use mixer_, so changes to a running mixer are
 * made under the device's lock. A zero device_ means nothing is open, and voice calls then do
 * nothing. Volumes are kept outside the mixer because each opening builds a new one.
 */
#include "platform/sdl/audio_device.hpp"

#include <algorithm>
#include <thread>

#include "platform/mix/wav_file.hpp"

namespace zestrel::platform::sdl {

namespace {

/// Holds the device's lock: the audio thread renders nothing meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) {
    if (d_ != 0) SDL_LockAudioDevice(d_);
  }
  ~DeviceLock() {
    if (d_ != 0) SDL_UnlockAudioDevice(d_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

}  // namespace

AudioDevice::AudioDevice() : bank_(kRate), scratch_(kBufferFrames) {}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
  std::unique_ptr<AudioDevice> d(new AudioDevice());
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
  d->bank_.renderAll(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  if (!d->openDevice(error)) return nullptr;
  return d;
}

AudioDevice::~AudioDevice() {
  closeDevice();
}

bool AudioDevice::openDevice(std::string& error) {
  // A fresh mixer for a fresh stream: nothing from before is left half played in it.
  mixer_ = std::make_unique<mix::Mixer>(bank_);
  mixer_->setVolume(SoundBus::Music, volumes_[0]);
  mixer_->setVolume(SoundBus::Effects, volumes_[1]);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  lost_ = false;
  // SDL opens devices paused, so the callback starts only here, with the mixer and its volumes in
  // place.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::closeDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
}

void SDLCALL AudioDevice::fill(void* self, Uint8* stream, int len) {
  auto& d = *static_cast<AudioDevice*>(self);
  auto* out = reinterpret_cast<Sint16*>(stream);
  // A frame is two 16-bit samples, 4 bytes: 2048 bytes make 512 frames. Longer requests are
  // rendered in pieces no larger than scratch_.
  auto frames = static_cast<std::size_t>(len) / (2 * sizeof(Sint16));
  while (frames > 0) {
    const std::size_t n = std::min(frames, d.scratch_.size());
    d.mixer_->render(d.scratch_.data(), n);
    for (std::size_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = mix::toS16(d.scratch_[i]);
    out += 2 * n;
    frames -= n;
  }
}

void AudioDevice::startVoice(VoiceId id, const std::string& name, double fromMs, Repeat repeat) {
  if (device_ == 0) return;
  const int index = bank_.indexOf(name);
  DeviceLock lock(device_);
  mixer_->start(id, index, fromMs, repeat);
}

void AudioDevice::stopVoice(VoiceId id) {
  if (device_ == 0) return;
  DeviceLock lock(device_);
  mixer_->stop(id);
}

void AudioDevice::busVolume(SoundBus bus, double volume) {
  // Stored even without a device, so that openDevice() can give it to the next mixer.
  volumes_[bus == SoundBus::Music ? 0 : 1] = volume;
  if (device_ == 0) return;
  DeviceLock lock(device_);
  mixer_->setVolume(bus, volume);
}

AudioDevice::Change AudioDevice::handleEvent(const SDL_Event& ev) {
  if (ev.type == SDL_AUDIODEVICEREMOVED && ev.adevice.iscapture == 0) {
    if (device_ == 0 || ev.adevice.which != device_) return Change::None;
    closeDevice();
    lost_ = true;
    return Change::Lost;
  }
  if (ev.type == SDL_AUDIODEVICEADDED && ev.adevice.iscapture == 0 && lost_) {
    std::string error;
    // A failed reopening leaves lost_ set, so the next added device is tried too.
    return openDevice(error) ? Change::Back : Change::None;
  }
  return Change::None;
}

}  // namespace zestrel::platform::sdl
