/*
 * Finds, replaces and checks settings in a text of "key = value" lines, and keeps that text in
 * step with a file on disk. The parsing functions work on the whole text; ConfigFile holds one
 * copy in text_, looks keys up in it and rewrites it through them. Loading happens once, in the
 * constructor, and what it finds governs later writes: blocked_ forbids replacing the file, and
 * unusableKeys_ decides whether a copy must be kept first. A change reaches text_ before the disk,
 * so a failed write still leaves the new value readable.
 */
#include "app/lib/config.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "platform/safe_files.hpp"
#include "platform/store.hpp"
#include "state/preferences.hpp"

namespace zestrel::app {

namespace {

constexpr const char* kFileName = "zestrel.cfg";

// Carriage return counts as blank, so a file with CRLF line ends gives the same keys and values as
// one with LF.
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

/// The key and value of a "key = value" line (a comment cut off), or false.
bool keyValue(const std::string& raw, std::string& key, std::string& value) {
  const std::string line = raw.substr(0, raw.find('#'));
  // The first '=' splits the line: "a = b = c" gives key "a" and value "b = c".
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return !key.empty();
}

// A final newline opens no further line: "a\nb\n" and "a\nb" both give two. Blank lines are kept,
// so index + 1 is the line number in the file.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

/// A line or value in quotes for a message: bytes that would not print shown as \xNN, shortened.
std::string quoted(const std::string& s) {
  constexpr std::size_t kMax = 60;
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The limit counts the opening quote and is tested before each byte, so 59 plain bytes still
    // fit uncut.
    if (out.size() >= kMax) {
      out += "...";
      break;
    }
    // Without the cast, bytes from 0x80 up could be negative and pass for control characters; with
    // it, UTF-8 text stays unescaped.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string reason(int err) {
  return std::generic_category().message(err);
}

void toStandardError(const std::string& line) {
  std::fprintf(stderr, "zestrel: %s\n", line.c_str());
}

}  // namespace

Config parseConfig(const std::string& text) {
  Config c;
  if (auto v = configValue(text, "banner_ad_unit")) c.bannerAdUnit = *v;
  if (auto v = configValue(text, "interstitial_ad_unit")) c.interstitialAdUnit = *v;
  return c;
}

// The last line setting the key wins. A key with nothing after '=' is found as an empty string,
// not as nullopt.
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
  // lines.size() stands for "no line sets the key". Otherwise the last such line is replaced,
  // since configValue reads that one; earlier duplicates stay.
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

std::vector<UnusableLine> unusableLines(const std::string& text) {
  std::vector<UnusableLine> out;
  const auto lines = splitLines(text);
  std::map<std::string, std::size_t> lastOf;  // key -> index of the last line setting it
  std::string k, v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trim(lines[i]);
    // Blank and comment lines have no key either, so they must be passed over before keyValue
    // fails on them.
    if (t.empty() || t[0] == '#') continue;
    if (keyValue(lines[i], k, v)) {
      lastOf[k] = i;
    } else {
      out.push_back({static_cast<int>(i + 1), lines[i], {}, {}, {}});
    }
  }
  // Only the line that takes effect is judged; a bad value overridden further down is not listed.
  // Keys readPreference gives no reading for are passed over.
  for (const auto& [key, i] : lastOf) {
    keyValue(lines[i], k, v);
    const auto reading = state::readPreference(key, v);
    if (reading && !reading->usable)
      out.push_back({static_cast<int>(i + 1), lines[i], key, v, reading->used});
  }
  // The map yields lines in key order, after the malformed ones; sorting restores file order.
  std::sort(out.begin(), out.end(),
            [](const UnusableLine& a, const UnusableLine& b) { return a.number < b.number; });
  return out;
}

// Whatever keeps the file from being read gives the defaults, without a report and without moving
// the file, unlike ConfigFile.
Config loadConfig(const std::string& dataDir) {
  const platform::FileText f = platform::readRegularFile(
      platform::posixFileOps(), dataDir + "/" + kFileName, ConfigFile::kMaxBytes);
  return parseConfig(f.kind == platform::FileText::ok ? f.text : "");
}

std::string defaultDataDir() {
  return platform::FileStorage::defaultDataDir();
}

ConfigFile::ConfigFile(const std::string& dataDir)
    : ConfigFile(dataDir, platform::posixFileOps(), toStandardError) {}

// ops is kept by address and must outlive this object. load() comes last because it already uses
// the paths, ops_ and report_.
ConfigFile::ConfigFile(const std::string& dataDir, platform::FileOps& ops, Reporter report)
    : dir_(dataDir), path_(dataDir + "/" + kFileName), ops_(&ops), report_(std::move(report)) {
  load();
}

void ConfigFile::load() {
  platform::removeStaleTemps(*ops_, dir_, kFileName);
  platform::FileText f = platform::readRegularFile(*ops_, path_, kMaxBytes);
  // A failed read gets one more try before writing is blocked for good.
  if (f.kind == platform::FileText::failed) f = platform::readRegularFile(*ops_, path_, kMaxBytes);
  switch (f.kind) {
    case platform::FileText::missing:
      return;
    case platform::FileText::failed:
      blocked_ = true;
      report_(
          path_ + " cannot be read (" + f.why +
          "); it is left as it is and not written over, the settings start from their defaults");
      return;
    // Once the file is moved aside or found gone, blocked_ stays unset and a later set may create
    // a new one.
    case platform::FileText::unusable: {
      std::string aside;
      int err = 0;
      switch (platform::moveAside(*ops_, path_, &aside, err)) {
        case platform::Aside::moved:
          report_(path_ + " cannot be read (" + f.why + "); kept as " + platform::baseName(aside) +
                  ", the settings start from their defaults");
          break;
        case platform::Aside::missing:
          break;
        case platform::Aside::failed:
          blocked_ = true;
          report_(path_ + " cannot be read (" + f.why + ") nor moved aside (" + reason(err) +
                  "); it is not written over, the settings start from their defaults");
          break;
      }
      return;
    }
    case platform::FileText::ok:
      break;
  }
  text_ = std::move(f.text);
  // Said once, here: the lines stay in the file, and a change leaves them as they are.
  constexpr std::size_t kMaxLines = 5;
  // With 8 unusable lines, five are reported singly and a last message counts the other 3.
  const auto unusable = unusableLines(text_);
  for (std::size_t i = 0; i < unusable.size() && i < kMaxLines; ++i) {
    const UnusableLine& u = unusable[i];
    const std::string where = path_ + ": line " + std::to_string(u.number);
    if (u.key.empty()) {
      report_(where + " is not \"key = value\" and is left as it is: " + quoted(u.text));
    } else {
      report_(where + ": " + u.key + ": found " + quoted(u.value) + ", using " + u.used);
    }
  }
  // Takes in the lines beyond the reporting limit too. Malformed lines have no key, and set never
  // replaces them.
  for (const UnusableLine& u : unusable)
    if (!u.key.empty()) unusableKeys_.insert(u.key);
  if (unusable.size() > kMaxLines)
    report_(path_ + ": and " + std::to_string(unusable.size() - kMaxLines) +
            " more lines that cannot be used, left as they are");
}

std::optional<std::string> ConfigFile::get(const std::string& key) const {
  return configValue(text_, key);
}

void ConfigFile::set(const std::string& key, const std::string& value) {
  std::string next = withConfigValue(text_, key, value);
  if (next == text_) return;
  text_ = std::move(next);
  if (unusableKeys_.count(key) > 0) keepPending_ = true;  // the line replaced is kept aside first
  write();
}

// Only the first of a run of failures is reported; the next successful write ends the run and says
// so.
void ConfigFile::failed(const std::string& why) {
  if (!failing_) report_("cannot write " + path_ + ": " + why + "; settings kept for this session");
  failing_ = true;
}

void ConfigFile::write() {
  if (blocked_) return failed("it could not be read and is not written over");
  // Checked before the disk is touched, against the same limit load reads with.
  if (text_.size() > kMaxBytes)
    return failed("the settings would be " + platform::tooBigReason(kMaxBytes));
  if (const int err = platform::makeFolders(*ops_, dir_); err != 0) return failed(reason(err));
  // The copy must exist before replaceFile overwrites the line. If it fails, the file stays
  // untouched and keepPending_ stays set, so the next write tries again.
  if (keepPending_) {
    std::string aside;
    bool already = false;
    int err = 0;
    if (!platform::keepCopyAside(*ops_, path_, kMaxBytes, &aside, &already, err))
      return failed("cannot keep it aside first: " + reason(err));
    keepPending_ = false;
    unusableKeys_.clear();  // the copy holds every line as it was
    if (!aside.empty() && !already)
      report_("kept " + path_ + " as " + platform::baseName(aside) + " before replacing it");
  }
  if (const int err = platform::replaceFile(*ops_, dir_, path_, text_); err != 0)
    return failed(reason(err));
  if (failing_) report_("writing " + path_ + " works again");
  failing_ = false;
}

}  // namespace zestrel::app
