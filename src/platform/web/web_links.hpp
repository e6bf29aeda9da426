#pragma once
// Links from the page: only the maker's own links open (its apps' store pages and its social page,
// from assets/maker.json, which keeps only safe https links), each in a new tab without access
// back to the page; anything else is refused. Script runs record them and open nothing.
#include <string>
#include <vector>

#include "platform/maker_data.hpp"
#include "platform/services.hpp"

namespace zestrel::platform::web {

/// Whether url is one of the maker's links (and so a safe https link).
bool isMakersLink(const MakerData& maker, const std::string& url);

class WebLinks : public LinkOpener {
 public:
  /// maker outlives the links.
  WebLinks(const MakerData& maker, bool launch) : maker_(maker), launch_(launch) {}
  void open(const std::string& url) override;
  /// The links accepted, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  const MakerData& maker_;
  bool launch_;
  std::vector<std::string> opened_;
};

}  // namespace zestrel::platform::web
