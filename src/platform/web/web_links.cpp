#include "platform/web/web_links.hpp"

#include "platform/house_apps.hpp"
#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

bool isCatalogueLink(const std::string& url) {
  if (url.rfind("https://", 0) != 0) return false;
  for (const HouseApp& app : houseApps())
    if (url == app.link) return true;
  return false;
}

void WebLinks::open(const std::string& url) {
  if (!isCatalogueLink(url)) return;
  opened_.push_back(url);
  if (launch_) browser::openLink(url);
}

}  // namespace zestrel::platform::web
