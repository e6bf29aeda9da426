#include "state/preferences.hpp"

namespace zestrel::state {

namespace {

int volume(const platform::Settings& s, const char* key, int fallback) {
  const auto v = s.get(key);
  if (!v || v->empty() || v->size() > 3) return fallback;
  int n = 0;
  for (char c : *v) {
    if (c < '0' || c > '9') return fallback;
    n = n * 10 + (c - '0');
  }
  return n <= Preferences::kMaxVolume ? n : fallback;
}

bool onOff(const platform::Settings& s, const char* key, bool fallback) {
  const auto v = s.get(key);
  if (v == "on") return true;
  if (v == "off") return false;
  return fallback;
}

void put(platform::Settings& s, const char* key, const std::string& value) {
  if (s.get(key) != value) s.set(key, value);
}

}  // namespace

Preferences readPreferences(const platform::Settings& settings) {
  const Preferences d;
  Preferences p;
  p.musicVolume = volume(settings, kMusicVolumeKey, d.musicVolume);
  p.effectsVolume = volume(settings, kEffectsVolumeKey, d.effectsVolume);
  p.reducedMotion = onOff(settings, kReducedMotionKey, d.reducedMotion);
  p.quickSpin = onOff(settings, kQuickSpinKey, d.quickSpin);
  p.vibration = onOff(settings, kVibrationKey, d.vibration);
  return p;
}

void writePreferences(platform::Settings& settings, const Preferences& prefs) {
  put(settings, kMusicVolumeKey, std::to_string(prefs.musicVolume));
  put(settings, kEffectsVolumeKey, std::to_string(prefs.effectsVolume));
  put(settings, kReducedMotionKey, prefs.reducedMotion ? "on" : "off");
  put(settings, kQuickSpinKey, prefs.quickSpin ? "on" : "off");
  put(settings, kVibrationKey, prefs.vibration ? "on" : "off");
}

}  // namespace zestrel::state
