#pragma once
// Game time for the page, from the page's monotonic clock (performance.now(), ms). Game time is
// that clock minus an offset that only grows, so game time never runs backwards.
//
// A jump: a hidden page gets no frames, and a phone may freeze it for minutes. When a reading lies
// more than kMaxLateMs past the earliest pending event, the offset moves so that the game resumes
// at that event's time: the span never happens to the game (no burst of frame ticks or timers).
// The caller moves the calendar epoch on by the skipped span, so dates stay on the wall clock.
#include <cmath>
#include <cstdint>

#include "platform/scheduler.hpp"

namespace zestrel::platform::web {

class WebClock {
 public:
  static constexpr TimeMs kMaxLateMs = 1000;

  explicit WebClock(double monoNowMs) : offset_(monoNowMs) {}

  struct Reading {
    TimeMs now;      ///< Game time, ms.
    TimeMs skipped;  ///< Span dropped by this reading (0 unless it was a jump), ms.
  };

  /// nextDue: time of the earliest pending event, or -1 when there is none.
  Reading read(double monoNowMs, TimeMs nextDue) {
    TimeMs now = static_cast<TimeMs>(std::floor(monoNowMs - offset_));
    if (now < last_) now = last_;
    TimeMs skipped = 0;
    if (nextDue >= 0 && now > nextDue + kMaxLateMs) {
      TimeMs resume = nextDue > last_ ? nextDue : last_;
      skipped = now - resume;
      offset_ += static_cast<double>(skipped);
      now = resume;
    }
    last_ = now;
    return {now, skipped};
  }

 private:
  double offset_;
  TimeMs last_ = 0;
};

}  // namespace zestrel::platform::web
