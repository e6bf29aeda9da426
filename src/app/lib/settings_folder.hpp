#pragma once
// Where the settings file (zestrel.cfg, config.hpp) lives: with --data-dir, in that folder beside
// the saved game; otherwise in the user's configuration folder,
// $XDG_CONFIG_HOME/Orvalin/Zestrel/ (~/.config/Orvalin/Zestrel/ when XDG_CONFIG_HOME is unset or
// not an absolute path), while the saved game stays in the data folder,
// $XDG_DATA_HOME/Orvalin/Zestrel/ (~/.local/share/Orvalin/Zestrel/). Earlier versions kept the
// settings file beside the saved game: such a file is moved to the configuration folder once.
#include <string>

namespace zestrel::app {

/// $XDG_CONFIG_HOME/Orvalin/Zestrel, ~/.config/Orvalin/Zestrel, or empty when there is no home.
std::string configFolder();

/// The folder of the settings file for a game whose saved game is in dataFolder, when no
/// --data-dir was given: configFolder(), after moving <dataFolder>/zestrel.cfg there if that is the
/// only one; dataFolder itself when there is no configuration folder or the old file cannot be
/// moved (nothing is lost: the old file is then used where it is). Says on standard error what it
/// moved or could not move.
std::string settingsFolder(const std::string& dataFolder);

}  // namespace zestrel::app
