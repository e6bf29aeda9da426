#pragma once
// Art as textures: assets/art/<artId>/<frame>.svg rasterised by SDL2_image (nanosvg) at an exact
// pixel size, once per (art id, frame, pixel size, tint), kept in an LRU cache bounded by texture
// memory. A frame without its own file shows 1.svg; an art id without files draws nothing and is
// reported once on stderr.
//
// The art fills its box: the SVG's own width and height are replaced by the pixel size with
// preserveAspectRatio="none" before rasterising, so a box of another aspect stretches the art
// exactly as a scaled vector would, with no resampling blur.
//
// Tint: a solid colour that keeps the art's transparency (RGB = tint, A = the art's alpha).
//
// Coverage: a large raster that is partly transparent (a payline over the reels, a frame round a
// window) is cut into runs of kTile-pixel tiles, row by row; fully transparent tiles are left
// out and fully opaque runs are copied without blending. On the software renderer the cost of a
// frame is the pixels it blends, so this is where most of a frame's time is won.
//
// Faded small art (particles, sparkles): a copy under an alpha mod takes a slow path on the
// software renderer, so rasters of up to kSmallArea pixels also get copies with the alpha baked
// in, in 1/32 steps.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display.hpp"
#include "platform/sdl/lru_cache.hpp"

namespace zestrel::platform::sdl {

struct TextureDeleter {
  void operator()(SDL_Texture* t) const {
    if (t != nullptr) SDL_DestroyTexture(t);
  }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const {
    if (s != nullptr) SDL_FreeSurface(s);
  }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A piece of a raster to copy: its rect in the texture, and whether every pixel in it is opaque.
struct ArtRun {
  SDL_Rect src;
  bool opaque;
};

/// The runs of an ARGB8888 surface (see above). Empty when the surface is best copied whole; then
/// opaque tells whether all of it is opaque.
std::vector<ArtRun> coverageRuns(const SDL_Surface* s, int tile, bool& opaque);

/// The SVG text with its root element sized to w x h pixels, stretching (viewBox kept or made from
/// the old width and height). Returns the text unchanged when it has no usable size at all.
std::string svgSizedTo(const std::string& svg, int w, int h);

class ArtCache {
 public:
  static constexpr std::size_t kBudgetBytes = 192u << 20;
  static constexpr int kMaxSide = 4096;  ///< Rasters are never larger than this per side.
  static constexpr int kTile = 64;       ///< Coverage tile side, pixels.
  static constexpr int kSmallArea = 64 * 64;
  static constexpr int kAlphaSteps = 32;

  /// opaqueFormat: the pixel format for fully opaque rasters (the window's own, so that copying
  /// them is a plain memory copy on the software renderer).
  ArtCache(SDL_Renderer* renderer, std::vector<std::string> roots,
           Uint32 opaqueFormat = SDL_PIXELFORMAT_RGB888);

  struct Art {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  ///< Texture size, pixels.
    /// Every pixel is opaque: drawn at full alpha it can be copied without blending, which is
    /// several times faster on the software renderer.
    bool opaque = false;
    /// The pieces worth copying; null or empty: the whole texture.
    const std::vector<ArtRun>* runs = nullptr;
    /// The alpha asked for is in the texture already: copy it at full alpha.
    bool alphaBaked = false;
  };
  /// The texture of an art frame at a pixel size (clamped to 1..kMaxSide); no texture when the
  /// art has no file or cannot be read. Valid until the next call.
  Art get(const std::string& artId, int frame, int w, int h, std::optional<Rgb> tint,
          Uint8 alpha = 255);
  struct Request {
    std::string artId;
    int frame = 1;
    int w = 0, h = 0;
    std::optional<Rgb> tint;
  };
  /// Rasterises the requests that are not cached yet on a few threads at once (a new screen's
  /// art appears in one go rather than one nanosvg call after another).
  void prefetch(const std::vector<Request>& wanted);
  /// Drops every texture (the pixel scale changed); file texts stay loaded.
  void clear() { textures_.clear(); }

  std::uint64_t rasterCount() const { return rasters_; }

 private:
  const std::string* svgText(const std::string& artId, int frame);
  const std::string* loadFile(const std::string& artId, int frame);

  SDL_Renderer* renderer_;
  std::vector<std::string> roots_;
  Uint32 opaqueFormat_;
  struct Entry {
    TexturePtr texture;
    int w, h;
    bool opaque;
    std::vector<ArtRun> runs;
    SurfacePtr pixels;  ///< Kept for small rasters, to bake alphas from.
  };
  /// A rasterisation before it becomes a texture; made on any thread.
  struct Raster {
    SurfacePtr surface;  ///< In its final format.
    SurfacePtr pixels;   ///< ARGB copy of a small raster.
    bool opaque = false;
    std::vector<ArtRun> runs;
    std::string error;
  };
  static std::string keyFor(const std::string& artId, int frame, int w, int h,
                            std::optional<Rgb> tint);
  static Raster rasterise(const std::string& svg, int w, int h, std::optional<Rgb> tint,
                          Uint32 opaqueFormat);
  Entry* insert(const std::string& key, Raster&& r);
  Art faded(const std::string& key, Entry& base, Uint8 alpha);
  LruCache<Entry> textures_{kBudgetBytes};
  /// "artId/frame" -> the SVG text to use (fallback resolved), or nullptr when there is none.
  std::unordered_map<std::string, const std::string*> resolved_;
  std::unordered_map<std::string, std::unique_ptr<std::string>> files_;
  std::unordered_set<std::string> warned_;
  std::uint64_t rasters_ = 0;
};

}  // namespace zestrel::platform::sdl
