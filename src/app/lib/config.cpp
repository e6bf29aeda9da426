/*
 * Reads and rewrites text made of "key = value" lines. Lookup and replacement share one line
 * parser and both settle on the last matching line, so a replacement lands where a lookup reads.
 * ConfigFile holds the whole text in memory, answers from it, and writes all of it out at every
 * set.
 */
#include "app/lib/config.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store.hpp"

namespace zestrel::app {

namespace {

// Carriage returns are trimmed too, so files with CRLF line ends give the same keys and values.
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

/// The key and value of a "key = value" line (a comment cut off), or false.
bool keyValue(const std::string& raw, std::string& key, std::string& value) {
  const std::string line = raw.substr(0, raw.find('#'));
  // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c". An empty value is
  // accepted, an empty key is not.
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return !key.empty();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened reads as empty text, which leaves the defaults of Config
  // standing.
  if (!f) return "";
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

Config parseConfig(const std::string& text) {
  Config c;
  if (auto v = configValue(text, "banner_ad_unit")) c.bannerAdUnit = *v;
  if (auto v = configValue(text, "interstitial_ad_unit")) c.interstitialAdUnit = *v;
  return c;
}

std::optional<std::string> configValue(const std::string& text, const std::string& key) {
  std::optional<std::string> found;
  std::string k, v;
  for (const auto& line : splitLines(text))
    if (keyValue(line, k, v) && k == key) found = v;
  return found;
}

std::string withConfigValue(const std::string& text, const std::string& key,
                            const std::string& value) {
  auto lines = splitLines(text);
  const std::string line = key + " = " + value;
  // One past the end means that no line sets the key yet.
  std::size_t last = lines.size();
  std::string k, v;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (keyValue(lines[i], k, v) && k == key) last = i;
  if (last < lines.size())
    lines[last] = line;
  else
    lines.push_back(line);
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

Config loadConfig(const std::string& dataDir) {
  return parseConfig(readFile(dataDir + "/zestrel.cfg"));
}

std::string defaultDataDir() {
  return platform::FileStorage::defaultDataDir();
}

ConfigFile::ConfigFile(const std::string& dataDir)
    : path_(dataDir + "/zestrel.cfg"), text_(readFile(path_)) {}

std::optional<std::string> ConfigFile::get(const std::string& key) const {
  return configValue(text_, key);
}

void ConfigFile::set(const std::string& key, const std::string& value) {
  // Memory changes first, so get() returns the new setting even when the write below fails.
  text_ = withConfigValue(text_, key, value);
  const std::string temp = path_ + ".new";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  bool ok = false;
  {
    // The inner block closes the stream before the rename. The old file stays untouched until the
    // new text has been written in full.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (f) {
      f << text_;
      f.flush();
      ok = static_cast<bool>(f);
    }
  }
  if (ok) {
    std::filesystem::rename(temp, path_, ec);
    ok = !ec;
  }
  if (!ok) {
    // This reuses ec, which is fine because the rename's result is already in ok.
    std::filesystem::remove(temp, ec);
    if (!warned_) std::fprintf(stderr, "zestrel: cannot write %s: settings kept for this session\n", path_.c_str());
    warned_ = true;
  }
}

}  // namespace zestrel::app
