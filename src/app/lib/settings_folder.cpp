/*
 * Chooses the settings file's folder from the environment and brings an older file over from the
 * data folder. settingsFolder() takes configFolder()'s answer and falls back to the data folder
 * when that is empty or the move fails.
 */
#include "app/lib/settings_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zestrel::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "zestrel.cfg";

}  // namespace

std::string configFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Orvalin/Zestrel";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/Orvalin/Zestrel";
  return "";
}

std::string settingsFolder(const std::string& dataFolder) {
  const std::string folder = configFolder();
  if (folder.empty()) return dataFolder;
  const fs::path from = fs::path(dataFolder) / kFile, to = fs::path(folder) / kFile;
  std::error_code ec;
  // A file already at the new place wins over the old one, which then stays where it is.
  if (dataFolder.empty() || !fs::is_regular_file(from, ec) || fs::exists(to, ec) ||
      fs::equivalent(dataFolder, folder, ec))
    return folder;
  // An error here needs no check of its own: without the folder the rename and the copy below fail
  // too.
  fs::create_directories(folder, ec);
  fs::rename(from, to, ec);
  if (ec) {
    // Another file system: a copy, then the old one goes.
    ec.clear();
    // Copied under a temporary name, so a copy that breaks off never stands as the settings file.
    const fs::path temp = fs::path(folder) / (std::string(kFile) + ".new");
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, to, ec);
    if (ec) {
      fs::remove(temp, ec);
      std::fprintf(stderr,
                   "zestrel: cannot move the settings file %s to %s: using it where it is\n",
                   from.c_str(), folder.c_str());
      return dataFolder;
    }
    fs::remove(from, ec);
  }
  std::fprintf(stderr, "zestrel: moved the settings file to %s\n", to.c_str());
  return folder;
}

}  // namespace zestrel::app
