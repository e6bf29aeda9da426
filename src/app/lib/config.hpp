#pragma once
// The game's settings outside the code: the two ad-unit ids, in <data folder>/zestrel.cfg as
// "key = value" lines ('#' comments). Unknown keys and malformed lines are ignored.
#include <string>

namespace zestrel::app {

struct Config {
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
};

Config parseConfig(const std::string& text);
Config loadConfig(const std::string& dataDir);
/// $XDG_DATA_HOME/zestrel or ~/.local/share/zestrel (the window backend's folder).
std::string defaultDataDir();

}  // namespace zestrel::app
