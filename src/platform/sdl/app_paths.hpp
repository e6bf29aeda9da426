#pragma once
// Where the window backend finds its files: the data folder for the store, the art roots and the
// fonts. Pure path logic plus SDL_GetPrefPath; nothing is created except the data folder.
#include <string>
#include <vector>

namespace zestrel::platform::sdl {

/// The store's folder: dataDir when given (created when missing), else
/// SDL_GetPrefPath("Orvalin", "Zestrel") (which honours XDG_DATA_HOME and creates the folder).
/// Falls back to FileStorage::defaultDataDir() when SDL knows no pref path.
std::string dataFolder(const std::string& dataDir);

/// The asset folder: assetDir when given, else the one beside the program
/// (platform/asset_folder.hpp).
std::string assetFolder(const std::string& assetDir);

/// Folders searched for art, in order: <assetFolder>/art, then the art of the asset folder beside
/// the program (so a test's asset folder still finds the house-ad art).
std::vector<std::string> artRoots(const std::string& assetDir);
/// The maker's data file (the social page and the more-apps list) in the asset folder.
std::string makerFile(const std::string& assetDir);

struct FontFiles {
  std::string regular;  ///< Empty when no font was found.
  std::string bold;     ///< Falls back to the regular face when there is no bold one.
};

/// DejaVu Sans from fonts-dejavu-core, else DejaVuSans*.ttf from <assetFolder>/fonts.
FontFiles findFonts(const std::string& assetDir);

}  // namespace zestrel::platform::sdl
