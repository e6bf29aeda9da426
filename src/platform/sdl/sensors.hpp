#pragma once
// Accelerometers through SDL's sensor API: SDL_SENSOR_ACCEL readings are m/s^2 including gravity;
// the input router gets them in g (divided by SDL_STANDARD_GRAVITY). Machines without sensors (most
// desktops: SDL_NumSensors() is 0) simply send none; the S key stands in for a shake.
#include <SDL.h>

#include <vector>

#include "platform/input_router.hpp"

namespace zestrel::platform::sdl {

class Sensors {
 public:
  explicit Sensors(InputRouter& router);
  ~Sensors();
  Sensors(const Sensors&) = delete;
  Sensors& operator=(const Sensors&) = delete;

  /// Handles a sensor update. Returns whether the event was one.
  bool handle(const SDL_Event& ev);
  std::size_t accelerometers() const { return open_.size(); }

 private:
  InputRouter& router_;
  bool initialised_ = false;
  std::vector<SDL_Sensor*> open_;
};

}  // namespace zestrel::platform::sdl
