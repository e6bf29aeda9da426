/*
 * Turns settings text into typed preferences and back, with one strict parser per value type.
 * Reading the whole set and judging a single key both go through these parsers, so they agree on
 * what counts as usable. A bad value costs only its own key, which falls back to the default of a
 * fresh Preferences.
 */
#include "state/preferences.hpp"

#include <optional>

namespace zestrel::state {

namespace {

std::optional<int> volumeOf(const std::string& v) {
  // Three digits at most keeps n within 999, so the sum below cannot overflow; "1000" stops here,
  // while "007" passes and gives 7.
  if (v.empty() || v.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > Preferences::kMaxVolume) return std::nullopt;
  return n;
}

std::optional<bool> onOffOf(const std::string& v) {
  if (v == "on") return true;
  if (v == "off") return false;
  return std::nullopt;
}

int volume(const platform::Settings& s, const char* key, int fallback) {
  const auto v = s.get(key);
  return v ? volumeOf(*v).value_or(fallback) : fallback;
}

bool onOff(const platform::Settings& s, const char* key, bool fallback) {
  const auto v = s.get(key);
  return v ? onOffOf(*v).value_or(fallback) : fallback;
}

void put(platform::Settings& s, const char* key, const std::string& value) {
  // A missing key compares unequal to any text, so it is written too.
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
  return p;
}

std::optional<PreferenceReading> readPreference(const std::string& key, const std::string& text) {
  const Preferences d;
  if (key == kMusicVolumeKey || key == kEffectsVolumeKey) {
    const auto v = volumeOf(text);
    const int fallback = key == kMusicVolumeKey ? d.musicVolume : d.effectsVolume;
    // The text returned is rebuilt from the number, so "007" is usable and comes back as "7".
    return PreferenceReading{v.has_value(), std::to_string(v.value_or(fallback))};
  }
  if (key == kReducedMotionKey || key == kQuickSpinKey) {
    const auto v = onOffOf(text);
    const bool fallback = key == kReducedMotionKey ? d.reducedMotion : d.quickSpin;
    return PreferenceReading{v.has_value(), v.value_or(fallback) ? "on" : "off"};
  }
  return std::nullopt;
}

// Volumes are not clamped here: one outside the range volumeOf accepts would be stored, then read
// back as the default.
void writePreferences(platform::Settings& settings, const Preferences& prefs) {
  put(settings, kMusicVolumeKey, std::to_string(prefs.musicVolume));
  put(settings, kEffectsVolumeKey, std::to_string(prefs.effectsVolume));
  put(settings, kReducedMotionKey, prefs.reducedMotion ? "on" : "off");
  put(settings, kQuickSpinKey, prefs.quickSpin ? "on" : "off");
}

}  // namespace zestrel::state
