#include "platform/sdl/links.hpp"

#include <SDL.h>

namespace zestrel::platform::sdl {

bool isOpenableLink(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;  // spaces and control characters
  }
  std::size_t end = url.find_first_of("/?#", kScheme.size());
  std::string_view host(url.data() + kScheme.size(),
                        (end == std::string::npos ? url.size() : end) - kScheme.size());
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
      host.back() == '-') {
    return false;
  }
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-';
    if (!ok) return false;
  }
  return host.find("..") == std::string_view::npos;
}

void SdlLinks::open(const std::string& url) {
  if (!isOpenableLink(url)) return;
  opened_.push_back(url);
  if (launch_) SDL_OpenURL(url.c_str());
}

}  // namespace zestrel::platform::sdl
