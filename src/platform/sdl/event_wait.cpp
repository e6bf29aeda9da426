/*
 * Blocks in SDL's own wait or polls between sleeps, a choice the constructor makes once from the
 * current video driver, so video must be initialised before it runs.
 */
#include "platform/sdl/event_wait.hpp"

#include <algorithm>
#include <cstring>

namespace zestrel::platform::sdl {

EventWait::EventWait() {
  const char* driver = SDL_GetCurrentVideoDriver();
  native_ = driver == nullptr ||
            (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

bool EventWait::wait(SDL_Event& ev, std::int64_t timeoutMs) const {
  constexpr std::int64_t kMax = 1 << 30;
  if (native_) {
    return timeoutMs < 0
               ? SDL_WaitEvent(&ev) == 1
               : SDL_WaitEventTimeout(&ev, static_cast<int>(std::min(timeoutMs, kMax))) == 1;
  }
  // A timeout of 600 sleeps 250, 250 and 100 ms, then polls once more before giving up; a negative
  // one never counts down.
  std::int64_t left = timeoutMs;
  for (;;) {
    if (SDL_PollEvent(&ev) == 1) return true;
    if (left == 0) return false;
    const std::int64_t nap = left < 0 ? kCoarseMs : std::min(left, kCoarseMs);
    SDL_Delay(static_cast<Uint32>(nap));
    if (left > 0) left -= nap;
  }
}

}  // namespace zestrel::platform::sdl
