/*
 * Passes links through isSafeLink before recording them and launching them with SDL.
 */
#include "platform/sdl/links.hpp"

#include <SDL.h>

#include "platform/maker_data.hpp"

namespace zestrel::platform::sdl {

bool isOpenableLink(const std::string& url) {
  return isSafeLink(url);
}

void SdlLinks::open(const std::string& url) {
  if (!isOpenableLink(url)) return;
  opened_.push_back(url);
  // The result is ignored: opened_ keeps the link even if this fails.
  if (launch_) SDL_OpenURL(url.c_str());
}

}  // namespace zestrel::platform::sdl
