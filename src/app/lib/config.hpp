#pragma once
// The settings file, zestrel.cfg in $XDG_CONFIG_HOME/Orvalin/Zestrel/ (or --data-dir's folder;
// settings_folder.hpp says which): "key = value" lines, '#' starting a comment.
// Unknown keys and malformed lines are ignored. The program reads the two ad-unit ids from it; the
// game keeps the player's comforts in it (state/preferences.hpp names those keys), through a
// ConfigFile handed to the platform as its settings.
#include <optional>
#include <string>
#include <vector>

#include "platform/settings.hpp"

namespace zestrel::app {

struct Config {
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
};

Config parseConfig(const std::string& text);
Config loadConfig(const std::string& dataDir);
/// $XDG_DATA_HOME/Orvalin/Zestrel or ~/.local/share/Orvalin/Zestrel (the window backend's
/// folder of the saved game).
std::string defaultDataDir();

/// The value of the last line that sets the key, or nothing.
std::optional<std::string> configValue(const std::string& text, const std::string& key);
/// The text with the key set: the last line that sets it replaced, or a line appended when none
/// does; every other line kept as it was, comments and unknown keys too.
std::string withConfigValue(const std::string& text, const std::string& key,
                            const std::string& value);

/// The settings file as the platform's settings: read when made, and written again (to a new file
/// renamed over the old one) at every change. A folder that cannot be written leaves the settings
/// in memory for the session and says so once on standard error.
class ConfigFile final : public platform::Settings {
 public:
  explicit ConfigFile(const std::string& dataDir);
  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string text_;
  bool warned_ = false;
};

}  // namespace zestrel::app
