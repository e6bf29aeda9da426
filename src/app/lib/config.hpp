#pragma once
// The settings file, zestrel.cfg in $XDG_CONFIG_HOME/Orvalin/Zestrel/ (or --data-dir's folder;
// settings_folder.hpp says which): "key = value" lines, '#' starting a comment.
// Unknown keys are ignored. The program reads the two ad-unit ids from it; the game keeps the
// player's comforts in it (the volumes, reduced motion, quick spin and vibration:
// state/preferences.hpp names those keys), through a ConfigFile handed to the platform as its
// settings.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_ops.hpp"
#include "platform/settings.hpp"

namespace zestrel::app {

struct Config {
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
};

Config parseConfig(const std::string& text);
/// The ad units of the settings file in dataDir, read as ConfigFile reads it but without any
/// effect and without a word (defaults when it cannot be read): the ConfigFile the program makes
/// for the game does what needs doing and says what needs saying.
Config loadConfig(const std::string& dataDir);
/// $XDG_DATA_HOME/Orvalin/Zestrel or ~/.local/share/Orvalin/Zestrel (the window backend's
/// folder of the saved game).
std::string defaultDataDir();

/// The value of the last line that sets the key, or nothing.
std::optional<std::string> configValue(const std::string& text, const std::string& key);
/// The text with the key set: the last line that sets it replaced, or a line appended when none
/// does; every other line kept as it was, comments, unknown keys and unusable lines too.
std::string withConfigValue(const std::string& text, const std::string& key,
                            const std::string& value);

/// A line of a settings text the game cannot use: not "key = value" (and not blank or a
/// comment), or the line that sets one of the game's keys (the last one that does) to a value
/// it cannot read.
struct UnusableLine {
  int number = 0;     ///< from 1
  std::string text;   ///< the line as it is
  std::string key;    ///< empty when the line is not "key = value"
  std::string value;  ///< the value the line gives the key
  std::string used;   ///< the value used instead (the key's default)
};
std::vector<UnusableLine> unusableLines(const std::string& text);

/// The settings file as the platform's settings, under the defences of the saved record
/// (platform/safe_files.hpp):
/// - read when made: only a regular file (a link to one is followed) of at most kMaxBytes,
///   opened without blocking. Anything else in its place (a FIFO, a device, a folder, a link to
///   nothing, a file too big) is renamed aside to zestrel.cfg.damaged-<n>, said, and the settings
///   start from their defaults; a file that cannot be read because an operation fails is left
///   as it is and never written over in this run.
/// - its unusable lines (unusableLines) are said once, at load, one line each. They are kept:
///   a change replaces only the line of its key, and before a change first replaces a line whose
///   value could not be used, the file is kept aside as zestrel.cfg.damaged-<n> (unless a copy
///   of the same bytes is there already).
/// - written again at every change: through zestrel.cfg.tmp-<pid>, created exclusively (a name
///   planted there is removed, never followed), fsynced, renamed over the file, the folder
///   fsynced. A folder that cannot be written leaves the settings in memory for the session,
///   said once per failing streak (and once when writing works again).
/// Lines go to the reporter: standard error by default.
class ConfigFile final : public platform::Settings {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 10;
  using Reporter = std::function<void(const std::string& line)>;

  explicit ConfigFile(const std::string& dataDir);
  ConfigFile(const std::string& dataDir, platform::FileOps& ops, Reporter report);
  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override;
  const std::string& path() const { return path_; }

 private:
  void load();
  void write();
  void failed(const std::string& why);

  std::string dir_;
  std::string path_;
  std::string text_;
  platform::FileOps* ops_;
  Reporter report_;
  bool blocked_ = false;  ///< what stands at path_ could not be read: never written over
  /// Keys whose line holds a value the game could not use, until a copy of the file is kept.
  std::set<std::string> unusableKeys_;
  bool keepPending_ = false;  ///< the next write keeps the file aside first
  bool failing_ = false;
};

}  // namespace zestrel::app
