/*
 * Works out where the window backend reads and writes from two optional folders, one for data and
 * one for assets. An empty argument selects a default place, and a given one wins over it. The
 * returned paths are not promised to exist, so callers must cope with a missing file.
 */
#include "platform/sdl/app_paths.hpp"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/asset_folder.hpp"
#include "platform/store.hpp"

namespace zestrel::platform::sdl {

namespace fs = std::filesystem;

std::string dataFolder(const std::string& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    return dataDir;
  }
  if (char* pref = SDL_GetPrefPath("Orvalin", "Zestrel")) {
    // SDL owns the returned buffer, so it is copied before being freed. The loop below drops
    // trailing slashes, as callers append "/name", but leaves a lone "/".
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  std::string dir = FileStorage::defaultDataDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

std::string assetFolder(const std::string& assetDir) {
  return assetDir.empty() ? defaultAssetFolder() : assetDir;
}

std::string makerFile(const std::string& assetDir) {
  // An asset folder of art alone (a test's) still promotes the maker's own apps.
  const std::string own = assetFolder(assetDir) + "/maker.json";
  std::error_code ec;
  return std::filesystem::exists(own, ec) ? own : defaultAssetFile("maker.json");
}

std::vector<std::string> artRoots(const std::string& assetDir) {
  std::vector<std::string> roots{assetFolder(assetDir) + "/art"};
  if (defaultAssetFolder().empty()) return roots;
  const std::string own = defaultAssetFolder() + "/art";
  std::error_code ec;
  // Compares the real folders, so two spellings of one folder give one root. On an error it yields
  // false and the fallback is added.
  if (!fs::equivalent(roots.front(), own, ec)) roots.push_back(own);
  return roots;
}

FontFiles findFonts(const std::string& assetDir) {
  auto exists = [](const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
  };
  FontFiles f;
  const std::string dirs[] = {"/usr/share/fonts/truetype/dejavu", assetFolder(assetDir) + "/fonts"};
  for (const auto& dir : dirs) {
    if (f.regular.empty() && exists(dir + "/DejaVuSans.ttf")) f.regular = dir + "/DejaVuSans.ttf";
    if (f.bold.empty() && exists(dir + "/DejaVuSans-Bold.ttf"))
      f.bold = dir + "/DejaVuSans-Bold.ttf";
  }
  // After both steps the faces are either both set or both empty.
  if (f.regular.empty()) f.regular = f.bold;
  if (f.bold.empty()) f.bold = f.regular;
  return f;
}

}  // namespace zestrel::platform::sdl
