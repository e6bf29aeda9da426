#pragma once
// Where the game's assets are (the folder that holds art/ and maker.json), looked up when the
// program runs; no path is compiled in. In order:
//   1. the folder given (--asset-dir), then the environment's ZESTREL_ASSET_DIR: taken as they are;
//   2. beside the program: <program folder>/<ZESTREL_ASSETS_FROM_PROGRAM> (the installed layout,
//      ../share/zestrel from bin/), then <program folder>/assets (the build tree's link to the
//      source tree's assets/).
// A folder is the asset folder when it holds an art/ folder.
#include <string>
#include <vector>

namespace zestrel::platform {

struct AssetSearch {
  std::string folder;              ///< the asset folder; empty when none was found
  std::vector<std::string> tried;  ///< the folders looked at, in order
  std::string source;              ///< "--asset-dir", "ZESTREL_ASSET_DIR" or "the program's folder"

  bool found() const { return !folder.empty(); }
  /// One line that says where the art was looked for and how to give its folder.
  std::string error() const;
};

/// The search above; given: the command line's folder (empty: none).
AssetSearch findAssetFolder(const std::string& given);
/// The asset folder of a search without a given folder (looked up once), or empty.
const std::string& defaultAssetFolder();
/// A file of the default asset folder, or empty when there is none.
std::string defaultAssetFile(const std::string& name);
/// The folder of the running program (from /proc/self/exe), or empty where it cannot be told.
std::string programFolder();

}  // namespace zestrel::platform
