#include "platform/recording_sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/clocked_playback.hpp"
#include "platform/sound_library.hpp"

namespace zestrel::platform {

namespace {

std::map<std::string, double> libraryLengths() {
  std::map<std::string, double> out;
  for (const SoundInfo& s : soundLibrary()) out[s.name] = s.lengthMs;
  return out;
}

}  // namespace

// A playback on the virtual clock: its position is worked out from the time it started, and its
// end is an event at start + (length - from). The pending end event keeps it alive, so a sound
// whose handle the game dropped still plays to its end.
class RecordingSound::HeadlessPlayback : public ClockedPlayback,
                                         public std::enable_shared_from_this<HeadlessPlayback> {
 public:
  HeadlessPlayback(RecordingSound& owner, std::string name, double fromMs, double lengthMs,
                   bool playing)
      : ClockedPlayback(owner.scheduler_, fromMs, lengthMs, playing),
        owner_(&owner),
        ownerAlive_(owner.alive_),
        name_(std::move(name)) {}

  void start() {
    const double rest = std::max(0.0, length_ - from_);
    auto self = shared_from_this();
    endEvent_ =
        scheduler_.after(static_cast<TimeMs>(std::llround(rest)), [self] { self->ended(); });
  }

  void stop() override {
    if (!playing_) return;
    const auto keep = shared_from_this();  // cancelling the end event drops its reference
    halt();
    scheduler_.cancel(endEvent_);
    endEvent_ = 0;
    if (!ownerAlive_.expired()) {
      owner_->log_.push_back(SoundRecord{scheduler_.now(), name_, true, stoppedAt_, 1});
    }
  }

 private:
  void ended() {
    endEvent_ = 0;
    if (!playing_) return;
    reachEnd();
    signalEnd();
  }

  RecordingSound* owner_;
  std::weak_ptr<bool> ownerAlive_;
  std::string name_;
  EventId endEvent_ = 0;
};

RecordingSound::RecordingSound(Scheduler& scheduler)
    : RecordingSound(scheduler, libraryLengths()) {}

RecordingSound::RecordingSound(Scheduler& scheduler, std::map<std::string, double> lengths)
    : scheduler_(scheduler), lengths_(std::move(lengths)), alive_(std::make_shared<bool>(true)) {}

PlaybackPtr RecordingSound::play(const std::string& name, double fromMs) {
  if (!(fromMs > 0)) fromMs = 0;
  log_.push_back(SoundRecord{scheduler_.now(), name, false, fromMs, volume(busOf(name))});
  auto it = lengths_.find(name);
  if (it == lengths_.end()) {
    // Unknown sound: already ended, at position 0, and it never signals.
    return std::make_shared<HeadlessPlayback>(*this, name, 0, 0, false);
  }
  const double from = std::min(fromMs, it->second);
  auto p = std::make_shared<HeadlessPlayback>(*this, name, from, it->second, true);
  p->start();
  std::erase_if(live_, [](const std::weak_ptr<HeadlessPlayback>& w) {
    auto q = w.lock();
    return !q || !q->playing();
  });
  live_.push_back(p);
  return p;
}

double RecordingSound::lengthMs(const std::string& name) const {
  auto it = lengths_.find(name);
  return it != lengths_.end() ? it->second : 0;
}

std::vector<SoundRecord> RecordingSound::takeLog() {
  std::vector<SoundRecord> out;
  out.swap(log_);
  return out;
}

std::size_t RecordingSound::playingCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const std::weak_ptr<HeadlessPlayback>& w) {
        auto q = w.lock();
        return q && q->playing();
      }));
}

}  // namespace zestrel::platform
