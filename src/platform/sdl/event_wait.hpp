#pragma once
// Waiting for the next SDL event without spinning. Most video drivers wait in the system (X11,
// Wayland, Windows, Cocoa, Android); for those without a wait of their own SDL checks for events
// every millisecond, which keeps an idle game awake a thousand times a second. The drivers that
// draw off screen never see input, so there the loop checks four times a second instead: a
// window close or a quit request is seen within 250 ms, and due game events still come on time.
#include <SDL.h>

#include <cstdint>

namespace zestrel::platform::sdl {

class EventWait {
 public:
  static constexpr std::int64_t kCoarseMs = 250;

  EventWait();
  /// The next event into ev within timeoutMs (< 0: without end). Returns whether one came.
  bool wait(SDL_Event& ev, std::int64_t timeoutMs) const;
  /// Whether the driver waits by itself.
  bool nativeWait() const { return native_; }

 private:
  bool native_;
};

}  // namespace zestrel::platform::sdl
