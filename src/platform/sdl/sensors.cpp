/*
 * Opens the accelerometers that SDL lists, reports to the input whether there is one, and passes
 * their readings on to the router in g until destruction.
 */
#include "platform/sdl/sensors.hpp"

namespace zestrel::platform::sdl {

Sensors::Sensors(InputRouter& router) : router_(router) {
  initialised_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  if (!initialised_) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) open_.push_back(s);
  }
  router_.input().setAccelerometer(!open_.empty());
}

Sensors::~Sensors() {
  if (!open_.empty()) router_.input().setAccelerometer(false);
  for (SDL_Sensor* s : open_) SDL_SensorClose(s);
  // SDL counts subsystem users, so only a successful init is paired with a quit.
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

bool Sensors::handle(const SDL_Event& ev) {
  if (ev.type != SDL_SENSORUPDATE) return false;
  for (SDL_Sensor* s : open_) {
    if (SDL_SensorGetInstanceID(s) != ev.sensor.which) continue;
    const float g = SDL_STANDARD_GRAVITY;
    router_.shake(
        AccelReading{ev.sensor.data[0] / g, ev.sensor.data[1] / g, ev.sensor.data[2] / g});
  }
  // Updates from sensors not opened here are consumed too.
  return true;
}

}  // namespace zestrel::platform::sdl
