#pragma once
// The maker's data: the address of the maker's page on a social network and the list of the
// maker's other apps (name, picture, store link), kept in one file that the
// maker edits (assets/maker.json) rather than in code; the more-apps window and the house ads
// both show these apps. Only links that pass isSafeLink are kept,
// so nothing else can ever be opened from it; a file that cannot be read or parsed gives no
// social page and no apps.
#include <string>
#include <vector>

namespace zestrel::platform {

struct MakerApp {
  std::string name;
  std::string picture;  ///< "art/frame": the app's picture, assets/art/<art>/<frame>.svg.
  std::string link;     ///< https store page.
  std::string tagline;  ///< One line under the name in the house ads.
};

struct MakerData {
  std::string socialPage;  ///< https page; empty when the file has none that is safe.
  std::vector<MakerApp> apps;
};

/// Whether a link may be opened: https:// with a plain host name (letters, digits, dots and
/// hyphens: no user info, no port) and no spaces or control characters anywhere.
bool isSafeLink(const std::string& url);

/// Reads the maker's data from JSON text (// comments allowed). Apps without a name or a safe
/// link are left out; a social page that is not safe is left empty.
MakerData parseMakerData(const std::string& text);
/// The same from a file; an unreadable file gives empty data.
MakerData loadMakerData(const std::string& path);

}  // namespace zestrel::platform
