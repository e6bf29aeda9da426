#include "app/lib/config.hpp"

#include <fstream>
#include <sstream>

#include "platform/store.hpp"

namespace zestrel::app {

namespace {
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

Config parseConfig(const std::string& text) {
  Config c;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (key == "banner_ad_unit") c.bannerAdUnit = value;
    if (key == "interstitial_ad_unit") c.interstitialAdUnit = value;
  }
  return c;
}

Config loadConfig(const std::string& dataDir) {
  std::ifstream f(dataDir + "/zestrel.cfg");
  if (!f) return Config{};
  std::stringstream ss;
  ss << f.rdbuf();
  return parseConfig(ss.str());
}

std::string defaultDataDir() {
  return platform::FileStorage::defaultDataDir();
}

}  // namespace zestrel::app
