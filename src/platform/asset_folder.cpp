/*
 * Runs the asset folder search and keeps its result: findAssetFolder records each folder it tries,
 * error() words that record for the player, and defaultAssetFolder holds one search for the whole
 * run, so later changes to the environment don't reach it.
 */
#include "platform/asset_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef ZESTREL_ASSETS_FROM_PROGRAM
#define ZESTREL_ASSETS_FROM_PROGRAM "../share/zestrel"
#endif

namespace zestrel::platform {

namespace fs = std::filesystem;

namespace {

bool hasArt(const std::string& folder) {
  // With the error code, a folder that can't be read counts as one without art instead of
  // throwing.
  std::error_code ec;
  return fs::is_directory(fs::path(folder) / "art", ec);
}

}  // namespace

std::string AssetSearch::error() const {
  std::string where;
  for (std::size_t i = 0; i < tried.size(); ++i) {
    if (i > 0) where += i + 1 == tried.size() ? " or " : ", ";
    where += tried[i];
  }
  // Must match the text findAssetFolder puts in source, or the hint on giving a folder is lost.
  if (source == "the program's folder")
    return "the game's art was not found (no art folder in " + where +
           "): give the folder that holds art/ with --asset-dir DIR or ZESTREL_ASSET_DIR=DIR";
  return "no art folder in " + where + " (given by " + source + ")";
}

std::string programFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  return exe.parent_path().string();
}

AssetSearch findAssetFolder(const std::string& given) {
  AssetSearch s;
  const char* env = std::getenv("ZESTREL_ASSET_DIR");
  // A named folder ends the search even without art, so a mistyped one is reported, not replaced
  // by a fallback. A variable set to nothing counts as unset.
  if (!given.empty() || (env != nullptr && env[0] != '\0')) {
    s.source = given.empty() ? "ZESTREL_ASSET_DIR" : "--asset-dir";
    const std::string folder = given.empty() ? std::string(env) : given;
    s.tried.push_back(folder);
    if (hasArt(folder)) s.folder = folder;
    return s;
  }
  s.source = "the program's folder";
  const std::string program = programFolder();
  if (program.empty()) return s;
  for (const fs::path& candidate :
       {fs::path(program) / ZESTREL_ASSETS_FROM_PROGRAM, fs::path(program) / "assets"}) {
    // Resolved as text only: /opt/bin/../share/zestrel becomes /opt/share/zestrel.
    const std::string folder = candidate.lexically_normal().string();
    s.tried.push_back(folder);
    if (hasArt(folder)) {
      s.folder = folder;
      break;
    }
  }
  return s;
}

const std::string& defaultAssetFolder() {
  static const std::string folder = findAssetFolder("").folder;
  return folder;
}

std::string defaultAssetFile(const std::string& name) {
  const std::string& folder = defaultAssetFolder();
  // Without the check, an empty folder would give "/name", a path at the root.
  return folder.empty() ? std::string() : folder + "/" + name;
}

}  // namespace zestrel::platform
