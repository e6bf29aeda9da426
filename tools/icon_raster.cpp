// icon_raster: renders an SVG to a square PNG of the given size, for the installed icons (the
// build runs it on assets/icon/zestrel.svg for each hicolor size).
//   icon_raster IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_raster IN.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "icon_raster: SIZE takes 1 to 4096 (got %s)\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "icon_raster: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* image = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (image == nullptr || image->w != size || image->h != size) {
    std::fprintf(stderr, "icon_raster: %s is not a square SVG image: %s\n", argv[1],
                 IMG_GetError());
    return 1;
  }
  const int rc = IMG_SavePNG(image, argv[3]);
  SDL_FreeSurface(image);
  if (rc != 0) {
    std::fprintf(stderr, "icon_raster: cannot write %s: %s\n", argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
