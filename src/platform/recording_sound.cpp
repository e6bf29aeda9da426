#include "platform/recording_sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sound_library.hpp"

namespace zestrel::platform {

namespace {

std::map<std::string, double> libraryLengths() {
  std::map<std::string, double> out;
  for (const SoundInfo& s : soundLibrary()) out[s.name] = s.lengthMs;
  return out;
}

TimeMs wholeMs(double ms) {
  return static_cast<TimeMs>(std::llround(std::max(0.0, ms)));
}

}  // namespace

// A playback on the game clock: its position is worked out from the time and the position its
// pass started at, and the end of the pass is an event at start + (length - from). The pending
// event keeps it alive, so a sound whose handle the game dropped still plays to its end.
class RecordingSound::ClockPlayback : public Playback,
                                      public std::enable_shared_from_this<ClockPlayback> {
 public:
  ClockPlayback(RecordingSound& owner, std::string name, VoiceId id, double fromMs, double lengthMs,
                Repeat repeat, bool playing)
      : owner_(&owner),
        ownerAlive_(owner.alive_),
        scheduler_(owner.scheduler_),
        name_(std::move(name)),
        id_(id),
        from_(fromMs),
        length_(lengthMs),
        startedAt_(scheduler_.now()),
        stoppedAt_(fromMs),
        // A loop needs passes of a millisecond at least, or its passes would never let time on.
        repeat_(wholeMs(lengthMs) > 0 ? repeat : Repeat::Once),
        playing_(playing) {}

  double position() const override {
    if (!playing_) return stoppedAt_;
    return std::min(from_ + static_cast<double>(scheduler_.now() - startedAt_), length_);
  }
  bool playing() const override { return playing_; }

  void start() {
    auto self = shared_from_this();
    passEnd_ = scheduler_.after(wholeMs(length_ - from_), [self] { self->passEnded(); });
  }

  void stop() override {
    if (!playing_) return;
    const auto keep = shared_from_this();  // cancelling the pass's end drops its reference
    stoppedAt_ = position();
    playing_ = false;
    scheduler_.cancel(passEnd_);
    passEnd_ = 0;
    if (ownerAlive_.expired()) return;
    owner_->record(SoundRecord{scheduler_.now(), name_, true, stoppedAt_, 1});
    if (owner_->sink_ != nullptr) owner_->sink_->stopVoice(id_);
  }

  /// The recorder goes: nothing more happens on the clock.
  void orphan() {
    scheduler_.cancel(passEnd_);
    passEnd_ = 0;
    stoppedAt_ = position();
    playing_ = false;
  }

  void startIn(VoiceSink& sink) const { sink.startVoice(id_, name_, position(), repeat_); }
  VoiceId id() const { return id_; }

 private:
  void passEnded() {
    passEnd_ = 0;
    if (!playing_) return;
    if (repeat_ == Repeat::Loop) {
      // The sink loops the sound itself, joined without a gap; here only the clock starts over.
      from_ = 0;
      startedAt_ = scheduler_.now();
      owner_->record(SoundRecord{startedAt_, name_, false, 0, owner_->volume(busOf(name_))});
      start();
      return;
    }
    playing_ = false;
    stoppedAt_ = length_;
    signalEnd();
  }

  RecordingSound* owner_;
  std::weak_ptr<bool> ownerAlive_;
  Scheduler& scheduler_;
  std::string name_;
  VoiceId id_;
  double from_, length_;
  TimeMs startedAt_;
  double stoppedAt_;
  Repeat repeat_;
  bool playing_;
  EventId passEnd_ = 0;
};

RecordingSound::RecordingSound(Scheduler& scheduler)
    : RecordingSound(scheduler, libraryLengths()) {}

RecordingSound::RecordingSound(Scheduler& scheduler, std::map<std::string, double> lengths)
    : scheduler_(scheduler), lengths_(std::move(lengths)), alive_(std::make_shared<bool>(true)) {}

RecordingSound::~RecordingSound() {
  alive_.reset();
  for (auto& w : live_)
    if (auto p = w.lock()) p->orphan();
}

PlaybackPtr RecordingSound::play(const std::string& name, double fromMs, Repeat repeat) {
  if (!(fromMs > 0)) fromMs = 0;
  record(SoundRecord{scheduler_.now(), name, false, fromMs, volume(busOf(name))});
  auto it = lengths_.find(name);
  if (it == lengths_.end()) {
    // Unknown sound: already ended, at position 0, and it never signals.
    return std::make_shared<ClockPlayback>(*this, name, 0, 0, 0, Repeat::Once, false);
  }
  const double from = std::min(fromMs, it->second);
  auto p =
      std::make_shared<ClockPlayback>(*this, name, nextVoice_++, from, it->second, repeat, true);
  p->start();
  std::erase_if(live_, [](const std::weak_ptr<ClockPlayback>& w) {
    auto q = w.lock();
    return !q || !q->playing();
  });
  live_.push_back(p);
  if (sink_ != nullptr && from < it->second) p->startIn(*sink_);
  return p;
}

double RecordingSound::lengthMs(const std::string& name) const {
  auto it = lengths_.find(name);
  return it != lengths_.end() ? it->second : 0;
}

void RecordingSound::setSink(VoiceSink* sink) {
  sink_ = sink;
  if (sink_ == nullptr) return;
  sink_->busVolume(SoundBus::Music, volume(SoundBus::Music));
  sink_->busVolume(SoundBus::Effects, volume(SoundBus::Effects));
  resync();
}

void RecordingSound::resync() {
  if (sink_ == nullptr) return;
  for (auto& w : live_) {
    auto p = w.lock();
    if (!p || !p->playing()) continue;
    sink_->stopVoice(p->id());
    p->startIn(*sink_);
  }
}

void RecordingSound::volumeChanged(SoundBus bus) {
  if (sink_ != nullptr) sink_->busVolume(bus, volume(bus));
}

std::vector<SoundRecord> RecordingSound::takeLog() {
  std::vector<SoundRecord> out;
  out.swap(log_);
  return out;
}

std::size_t RecordingSound::playingCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const std::weak_ptr<ClockPlayback>& w) {
        auto q = w.lock();
        return q && q->playing();
      }));
}

}  // namespace zestrel::platform
