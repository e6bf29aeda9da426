/*
 * Compares a link with the maker's data by exact string match; an accepted link is recorded first,
 * then opened if launching is on.
 */
#include "platform/web/web_links.hpp"

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

bool isMakersLink(const MakerData& maker, const std::string& url) {
  if (!isSafeLink(url)) return false;
  if (url == maker.socialPage) return true;
  for (const MakerApp& app : maker.apps)
    if (url == app.link) return true;
  return false;
}

void WebLinks::open(const std::string& url) {
  if (!isMakersLink(maker_, url)) return;
  opened_.push_back(url);
  if (launch_) browser::openLink(url);
}

}  // namespace zestrel::platform::web
