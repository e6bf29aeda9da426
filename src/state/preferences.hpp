#pragma once
// The player's comforts in the settings file, one key each: music_volume and effects_volume (a
// whole number 0 to 100), reduced_motion and quick_spin ("on" or "off"). A key that is missing, or
// whose value is anything else (a damaged file), takes its default; the other keys are read as
// they are.
#include <optional>
#include <string>

#include "platform/settings.hpp"
#include "state/game_state.hpp"

namespace zestrel::state {

inline constexpr const char* kMusicVolumeKey = "music_volume";
inline constexpr const char* kEffectsVolumeKey = "effects_volume";
inline constexpr const char* kReducedMotionKey = "reduced_motion";
inline constexpr const char* kQuickSpinKey = "quick_spin";

Preferences readPreferences(const platform::Settings& settings);

/// What the game makes of the text of one of its keys: whether it can use it, and the value it
/// then uses (the text's own, or the key's default). Nothing for a key it does not read here.
struct PreferenceReading {
  bool usable = false;
  std::string used;
};
std::optional<PreferenceReading> readPreference(const std::string& key, const std::string& text);
/// Writes every key whose value differs from what the settings hold.
void writePreferences(platform::Settings& settings, const Preferences& prefs);

}  // namespace zestrel::state
