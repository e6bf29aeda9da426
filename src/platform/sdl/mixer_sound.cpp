#include "platform/sdl/mixer_sound.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/clocked_playback.hpp"
#include "platform/sound_library.hpp"

namespace zestrel::platform::sdl {

namespace {

/// A chunk of one playback: the mixer's chunk first, so the pointer SDL_mixer hands back in its
/// channel-finished callback leads to the serial.
struct PlayChunk {
  Mix_Chunk chunk;
  std::uint64_t serial;
};
static_assert(std::is_standard_layout_v<PlayChunk>);

/// SDL_mixer's channel-finished callback (audio thread, or the caller's thread after a halt):
/// only pushes an event, the rest happens on the event thread.
void SDLCALL channelFinished(int channel) {
  Mix_Chunk* c = Mix_GetChunk(channel);
  if (c == nullptr) return;
  SDL_Event ev{};
  ev.type = SDL_USEREVENT;
  ev.user.code = MixerSound::kEndEventCode;
  ev.user.data1 =
      reinterpret_cast<void*>(static_cast<std::uintptr_t>(reinterpret_cast<PlayChunk*>(c)->serial));
  SDL_PushEvent(&ev);
}

Sint16 toS16(float v) {
  float c = std::clamp(v, -1.0f, 1.0f);
  return static_cast<Sint16>(std::lround(c * 32767.0f));
}

}  // namespace

class MixerSound::MixerPlayback : public ClockedPlayback {
 public:
  MixerPlayback(MixerSound& owner, std::uint64_t serial, double fromMs, double lengthMs)
      : ClockedPlayback(owner.scheduler_, fromMs, lengthMs),
        owner_(&owner),
        ownerAlive_(owner.alive_),
        serial_(serial) {}

  void stop() override {
    if (!halt()) return;
    if (!ownerAlive_.expired()) {
      auto keep = owner_->live_.extract(serial_);  // destroyed after halting
      owner_->halt(*this);
    }
  }

 private:
  friend class MixerSound;
  void ended() {
    reachEnd();
    signalEnd();
  }

  MixerSound* owner_;
  std::weak_ptr<bool> ownerAlive_;
  std::uint64_t serial_;
  int channel_ = -1;
  std::unique_ptr<PlayChunk> chunk_;
  EventId timer_ = 0;  ///< End event on the clock when no channel plays it.
  const Pcm* pcm_ = nullptr;
};

MixerSound::MixerSound(Scheduler& scheduler)
    : scheduler_(scheduler), alive_(std::make_shared<bool>(true)) {}

std::unique_ptr<MixerSound> MixerSound::open(Scheduler& scheduler, std::string& error) {
  std::unique_ptr<MixerSound> s(new MixerSound(scheduler));
  if (!s->openDevice(error)) return nullptr;
  s->renderLibrary();
  return s;
}

MixerSound::~MixerSound() {
  for (auto& [serial, p] : live_) {
    p->playing_ = false;
    if (p->timer_ != 0) scheduler_.cancel(p->timer_);
  }
  closeDevice();
  live_.clear();
}

bool MixerSound::openDevice(std::string& error) {
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    return false;
  }
  Mix_AllocateChannels(channels_);
  Mix_ChannelFinished(channelFinished);
  deviceOpen_ = true;
  deviceLost_ = false;
  return true;
}

void MixerSound::closeDevice() {
  if (!deviceOpen_) return;
  // Halts report on this thread; nothing is listening for them any more.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  deviceOpen_ = false;
}

void MixerSound::renderLibrary() {
  auto t0 = std::chrono::steady_clock::now();
  const auto& lib = soundLibrary();
  // The synthesiser is pure (same name and rate, same samples): render a few sounds at a time,
  // longest first, so the music tracks do not hold up start-up on their own.
  std::vector<const SoundInfo*> order;
  for (const SoundInfo& s : lib) order.push_back(&s);
  std::sort(order.begin(), order.end(),
            [](const SoundInfo* a, const SoundInfo* b) { return a->lengthMs > b->lengthMs; });
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<Pcm> out(order.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < order.size(); i = next++) {
      std::vector<float> mono = renderSound(order[i]->name, kRate);
      Pcm& p = out[i];
      p.frames.resize(mono.size() * 2);
      for (std::size_t k = 0; k < mono.size(); ++k)
        p.frames[2 * k] = p.frames[2 * k + 1] = toS16(mono[k]);
      p.lengthMs = order[i]->lengthMs;
      p.bus = order[i]->music ? SoundBus::Music : SoundBus::Effects;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (std::size_t i = 0; i < order.size(); ++i) pcm_[order[i]->name] = std::move(out[i]);
  synthMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double MixerSound::lengthMs(const std::string& name) const {
  auto it = pcm_.find(name);
  return it != pcm_.end() ? it->second.lengthMs : 0;
}

PlaybackPtr MixerSound::play(const std::string& name, double fromMs) {
  if (!(fromMs > 0)) fromMs = 0;
  auto it = pcm_.find(name);
  if (it == pcm_.end()) {
    // Unknown sound: already ended, at position 0, and it never signals.
    auto p = std::make_shared<MixerPlayback>(*this, 0, 0, 0);
    p->playing_ = false;
    return p;
  }
  const Pcm& pcm = it->second;
  double from = std::min(fromMs, pcm.lengthMs);
  std::uint64_t serial = nextSerial_++;
  auto p = std::make_shared<MixerPlayback>(*this, serial, from, pcm.lengthMs);
  p->pcm_ = &pcm;
  live_.emplace(serial, p);
  if (!deviceOpen_ || !startChannel(*p)) toTimed(*p);
  return p;
}

bool MixerSound::startChannel(MixerPlayback& p) {
  const std::size_t totalFrames = p.pcm_->frames.size() / 2;
  const double ms = p.position();
  std::size_t first = std::min(totalFrames, static_cast<std::size_t>(ms * kRate / 1000.0));
  if (first >= totalFrames) return false;  // nothing left to hear: the clock ends it
  auto chunk = std::make_unique<PlayChunk>();
  chunk->chunk.allocated = 0;
  chunk->chunk.abuf =
      reinterpret_cast<Uint8*>(const_cast<Sint16*>(p.pcm_->frames.data() + 2 * first));
  chunk->chunk.alen = static_cast<Uint32>((totalFrames - first) * 2 * sizeof(Sint16));
  chunk->chunk.volume = static_cast<Uint8>(mixVolume(p.pcm_->bus));
  chunk->serial = p.serial_;
  int ch = Mix_PlayChannel(-1, &chunk->chunk, 0);
  if (ch < 0) {
    channels_ *= 2;
    Mix_AllocateChannels(channels_);
    ch = Mix_PlayChannel(-1, &chunk->chunk, 0);
  }
  if (ch < 0) return false;
  p.channel_ = ch;
  p.chunk_ = std::move(chunk);
  return true;
}

int MixerSound::mixVolume(SoundBus bus) const {
  return static_cast<int>(std::lround(volume(bus) * MIX_MAX_VOLUME));
}

void MixerSound::volumeChanged(SoundBus bus) {
  if (!deviceOpen_) return;
  for (auto& [serial, p] : live_)
    if (p->chunk_ && p->pcm_ != nullptr && p->pcm_->bus == bus)
      Mix_VolumeChunk(&p->chunk_->chunk, mixVolume(bus));
}

void MixerSound::toTimed(MixerPlayback& p) {
  double rest = std::max(0.0, p.length_ - p.position());
  std::uint64_t serial = p.serial_;
  p.timer_ = scheduler_.after(static_cast<TimeMs>(std::llround(rest)), [this, serial] {
    auto it = live_.find(serial);
    if (it != live_.end()) it->second->timer_ = 0;
    finish(serial);
  });
}

void MixerSound::halt(MixerPlayback& p) {
  if (p.timer_ != 0) {
    scheduler_.cancel(p.timer_);
    p.timer_ = 0;
  }
  if (p.channel_ >= 0 && deviceOpen_ && p.chunk_ && Mix_GetChunk(p.channel_) == &p.chunk_->chunk) {
    Mix_HaltChannel(p.channel_);
  }
  p.channel_ = -1;
  p.chunk_.reset();
}

void MixerSound::finish(std::uint64_t serial) {
  auto node = live_.extract(serial);
  if (node.empty()) return;  // stopped, or already ended
  std::shared_ptr<MixerPlayback> p = std::move(node.mapped());
  halt(*p);
  p->ended();
}

bool MixerSound::handleEvent(const SDL_Event& ev) {
  if (isEndReport(ev)) {
    auto serial = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ev.user.data1));
    auto it = live_.find(serial);
    // A timed playback ends on the clock, not by a report.
    if (it == live_.end() || it->second->channel_ < 0) return true;
    std::weak_ptr<bool> alive = alive_;
    scheduler_.post([this, alive, serial] {
      if (!alive.expired()) finish(serial);
    });
    return true;
  }
  if (ev.type == SDL_AUDIODEVICEREMOVED && ev.adevice.iscapture == 0) {
    if (!deviceOpen_) return true;
    // Carry on silently: everything playing finishes on the clock. The chunks go only after the
    // device is closed, the mixer reads them until then.
    closeDevice();
    deviceLost_ = true;
    for (auto& [serial, p] : live_) {
      if (p->channel_ >= 0) {
        p->channel_ = -1;
        p->chunk_.reset();
        toTimed(*p);
      }
    }
    return true;
  }
  if (ev.type == SDL_AUDIODEVICEADDED && ev.adevice.iscapture == 0) {
    if (deviceLost_) {
      std::string error;
      openDevice(error);
    }
    return true;
  }
  return false;
}

}  // namespace zestrel::platform::sdl
