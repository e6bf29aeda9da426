#pragma once
// The maker's other apps: the one catalogue that the house ads promote and the more-apps window
// lists. Fictional; the links point at the reserved .example domain. Entry n - 1 is frame n of
// their art (ad_banner, ad_interstitial, the more-apps buttons).
#include <span>

#include "platform/display.hpp"

namespace zestrel::platform {

struct HouseApp {
  const char* name;
  const char* tagline;
  const char* link;  ///< https store page.
  Rgb accent;        ///< The app's colour (its art uses the same).
};

std::span<const HouseApp> houseApps();

}  // namespace zestrel::platform
