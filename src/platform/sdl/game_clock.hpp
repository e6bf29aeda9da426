#pragma once
// Game time for the real-time loop, from a monotonic clock in ms (SDL_GetTicks64). Game time is
// the monotonic time since start minus an offset; the offset only grows, so game time never runs
// backwards.
//
// A jump: when a reading lies more than kMaxLateMs past the earliest pending event (the machine
// slept, the process was stopped in a debugger), the offset is shifted so that the game resumes
// at that event's time. The skipped span never happens to the game: no hundreds of frame ticks
// at once, no timers firing in a burst. The caller moves the calendar epoch on by the skipped
// span so that dates stay on the wall clock.
#include <cstdint>

#include "platform/scheduler.hpp"

namespace zestrel::platform::sdl {

class GameClock {
 public:
  static constexpr TimeMs kMaxLateMs = 1000;

  explicit GameClock(std::uint64_t monoNowMs) : offset_(monoNowMs) {}

  struct Reading {
    TimeMs now;      ///< Game time, ms.
    TimeMs skipped;  ///< Span dropped by this reading (0 unless it was a jump), ms.
  };

  /// nextDue: time of the earliest pending event, or -1 when there is none (no event can fire in
  /// a burst then, so nothing is dropped).
  Reading read(std::uint64_t monoNowMs, TimeMs nextDue) {
    TimeMs now = static_cast<TimeMs>(monoNowMs - offset_);
    if (now < last_) now = last_;
    TimeMs skipped = 0;
    if (nextDue >= 0 && now > nextDue + kMaxLateMs) {
      TimeMs resume = nextDue > last_ ? nextDue : last_;
      skipped = now - resume;
      offset_ += static_cast<std::uint64_t>(skipped);
      now = resume;
    }
    last_ = now;
    return {now, skipped};
  }

  /// Milliseconds until game time reaches t for a reading (0 when it is already due).
  TimeMs msUntil(std::uint64_t monoNowMs, TimeMs t) const {
    TimeMs now = static_cast<TimeMs>(monoNowMs - offset_);
    return t > now ? t - now : 0;
  }

 private:
  std::uint64_t offset_;
  TimeMs last_ = 0;
};

}  // namespace zestrel::platform::sdl
