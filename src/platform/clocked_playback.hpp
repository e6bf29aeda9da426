#pragma once
// What every backend's playback shares: its position runs on the game clock from the moment and the
// position it started at, up to the sound's length, and stays where it stopped or ended.
#include <algorithm>

#include "platform/scheduler.hpp"
#include "platform/sound.hpp"

namespace zestrel::platform {

class ClockedPlayback : public Playback {
 public:
  double position() const override {
    if (!playing_) return stoppedAt_;
    return std::min(from_ + static_cast<double>(scheduler_.now() - startedAt_), length_);
  }
  bool playing() const override { return playing_; }

 protected:
  ClockedPlayback(Scheduler& scheduler, double fromMs, double lengthMs, bool playing = true)
      : scheduler_(scheduler),
        from_(fromMs),
        length_(lengthMs),
        startedAt_(scheduler.now()),
        stoppedAt_(fromMs),
        playing_(playing) {}

  /// Stops the clock where it is; false when it had stopped or ended already.
  bool halt() {
    if (!playing_) return false;
    stoppedAt_ = position();
    playing_ = false;
    return true;
  }
  /// The sound reached its end: the clock stays at its length.
  void reachEnd() {
    playing_ = false;
    stoppedAt_ = length_;
  }

  Scheduler& scheduler_;
  double from_, length_;
  TimeMs startedAt_;
  double stoppedAt_;
  bool playing_;
};

}  // namespace zestrel::platform
