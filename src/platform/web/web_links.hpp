#pragma once
// Links from the page: only the catalogue's own https links (platform/house_apps) open, each in a
// new tab without access back to the page; anything else is refused. Script runs record them and
// open nothing.
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace zestrel::platform::web {

/// Whether url is one of the catalogue's links (and so an https link).
bool isCatalogueLink(const std::string& url);

class WebLinks : public LinkOpener {
 public:
  explicit WebLinks(bool launch) : launch_(launch) {}
  void open(const std::string& url) override;
  /// The links accepted, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool launch_;
  std::vector<std::string> opened_;
};

}  // namespace zestrel::platform::web
