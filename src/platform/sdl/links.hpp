#pragma once
// Opening links with SDL_OpenURL. Only https:// links with a plain host name (letters, digits,
// dots and hyphens: no user info, no port) and no spaces or control characters anywhere are
// handed on; anything else is refused silently, so a bad link in data can never start another
// program. SDL_OpenURL reports success even when no opener exists, so "accepted" does not mean a
// browser opened.
#include <string>
#include <vector>

#include "platform/services.hpp"

namespace zestrel::platform::sdl {

/// Whether a link may be opened (the rule above).
bool isOpenableLink(const std::string& url);

class SdlLinks : public LinkOpener {
 public:
  /// launch false: links are checked and recorded but not handed to the system (tests).
  explicit SdlLinks(bool launch) : launch_(launch) {}
  void open(const std::string& url) override;
  /// Links accepted so far, in order.
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool launch_;
  std::vector<std::string> opened_;
};

}  // namespace zestrel::platform::sdl
