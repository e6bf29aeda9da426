// zestrel-icons: the game's icons, rasterised from its own SVG art at build time by the loader the
// window backend draws with (SDL2_image's nanosvg).
//   zestrel-icons IN.svg SIZE OUT.png
// draws one square SVG at SIZE x SIZE (the installed hicolor icons, from cmake/icon.cmake's SVG);
//   zestrel-icons ASSET_DIR OUT_DIR
// writes the page's app icons, the red seven of the reels over a night-blue plate, into OUT_DIR:
//   icon-192.png, icon-512.png   the plate with its gold rim and rounded corners, on transparency
//   icon-maskable-512.png        full bleed, the seven inside the middle 80% (the safe circle a
//                                launcher's mask always keeps)
//   apple-touch-icon.png         180 x 180, full bleed and opaque (iOS rounds the corners itself)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// An SVG file rasterised at w x h, ARGB8888; null (and a line on stderr) when it cannot be.
Surface rasterise(const std::string& path, int w, int h) {
  const std::string svg = readFile(path);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = rw != nullptr && !svg.empty() ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw != nullptr) SDL_RWclose(rw);
  if (raw == nullptr) {
    std::fprintf(stderr, "zestrel-icons: cannot draw %s: %s\n", path.c_str(), IMG_GetError());
    return nullptr;
  }
  Surface s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  return s;
}

/// One icon: the plate filling the square, the seven `share` of its width wide, centred a little
/// low (its glow sits there), written as PNG.
bool icon(const std::string& assets, const std::string& plate, int size, double share,
          const std::string& out) {
  Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  Surface back = rasterise(assets + "/icon/" + plate, size, size);
  // The reel symbol's own aspect: 128 x 104.
  const int w = static_cast<int>(size * share + 0.5), h = static_cast<int>(w * 104.0 / 128 + 0.5);
  Surface seven = rasterise(assets + "/art/symbol/9.svg", w, h);
  if (!canvas || !back || !seven) return false;
  SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
  SDL_SetSurfaceBlendMode(back.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(back.get(), nullptr, canvas.get(), nullptr);
  SDL_SetSurfaceBlendMode(seven.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{(size - seven->w) / 2, (size - seven->h) / 2 + size / 64, seven->w, seven->h};
  SDL_BlitSurface(seven.get(), nullptr, canvas.get(), &at);
  if (IMG_SavePNG(canvas.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "zestrel-icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

/// One square SVG at size x size, written as PNG.
int square(const std::string& in, const char* sizeText, const std::string& out) {
  const int size = std::atoi(sizeText);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "zestrel-icons: SIZE takes 1 to 4096 (got %s)\n", sizeText);
    return 2;
  }
  Surface image = rasterise(in, size, size);
  if (!image) return 1;
  if (image->w != size || image->h != size) {
    std::fprintf(stderr, "zestrel-icons: %s is not a square SVG image\n", in.c_str());
    return 1;
  }
  if (IMG_SavePNG(image.get(), out.c_str()) != 0) {
    std::fprintf(stderr, "zestrel-icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4) {
    const int rc = square(argv[1], argv[2], argv[3]);
    IMG_Quit();
    return rc;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: zestrel-icons IN.svg SIZE OUT.png | zestrel-icons ASSET_DIR OUT_DIR\n");
    return 2;
  }
  const std::string assets = argv[1], out = argv[2];
  // A seven 62% wide keeps its corners inside the maskable icon's safe circle (diameter 80%).
  const bool ok = icon(assets, "tile.svg", 192, 0.66, out + "/icon-192.png") &&
                  icon(assets, "tile.svg", 512, 0.66, out + "/icon-512.png") &&
                  icon(assets, "bleed.svg", 512, 0.62, out + "/icon-maskable-512.png") &&
                  icon(assets, "bleed.svg", 180, 0.7, out + "/apple-touch-icon.png");
  IMG_Quit();
  return ok ? 0 : 1;
}
