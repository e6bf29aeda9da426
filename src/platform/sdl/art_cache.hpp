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
//
// Ahead: a loader thread rasterises what may show next (ahead()) while the game plays, and the
// render thread only turns the finished surfaces into textures (adopt(), a copy), so that art
// showing for the first time costs its frame almost nothing. A frame that needs art the loader
// has not reached yet rasterises it itself.
#include <SDL.h>

#include <cstdint>
#include <functional>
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

/// The width and height the SVG's root element gives itself, in px; false when it has none.
bool svgOwnSize(const std::string& svg, double& w, double& h);

/// The SVG text with its root element sized to w x h pixels, stretching (viewBox kept or made from
/// the old width and height). Returns the text unchanged when it has no usable size at all.
std::string svgSizedTo(const std::string& svg, int w, int h);
/// The SVG text sized to show rows y0 .. y0 + rows - 1 of its w x h pixel picture, in a raster of
/// w x rows (a band of a large raster, made side by side with the others). Empty when the root
/// has no usable size.
std::string svgBand(const std::string& svg, int w, int h, int y0, int rows);

class ArtCache {
 public:
  /// The bound on texture memory at a pixel scale of 1. It grows with the pixel area (a screen of
  /// twice the pixels across holds four times the bytes of the same art), up to kMaxBudgetBytes.
  /// All of the game's art at scale 1 takes about 95 MiB; the loader's share of the bound holds
  /// it, so a bonus screen or a window page met again is never rasterised in its frame.
  static constexpr std::size_t kBudgetBytes = 160u << 20;
  static constexpr std::size_t kMaxBudgetBytes = 768u << 20;
  /// The share of the budget that ahead() may fill; the rest is for art that shows unannounced.
  static constexpr double kAheadShare = 0.75;
  static constexpr int kMaxSide = 4096;  ///< Rasters are never larger than this per side.
  static constexpr int kTile = 64;       ///< Coverage tile side, pixels.
  static constexpr int kSmallArea = 64 * 64;
  static constexpr int kAlphaSteps = 32;
  /// Rasters of at least this many pixels that a frame needs are made in bands of rows on
  /// several threads at once (the canvas background alone takes some 40 ms on one).
  static constexpr int kBandArea = 128 * 128;
  static constexpr int kMinBandRows = 16;

  /// opaqueFormat: the pixel format for fully opaque rasters (the window's own, so that copying
  /// them is a plain memory copy on the software renderer).
  ArtCache(SDL_Renderer* renderer, std::vector<std::string> roots,
           Uint32 opaqueFormat = SDL_PIXELFORMAT_RGB888);
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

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
  /// art has no file or cannot be read. Valid until the next call. Art the loader has queued is
  /// taken over and art it is rasterising is waited for: what is drawn never depends on how far
  /// the loader has got.
  ///
  /// standIn: art not ready at this size is drawn from a raster of the same art at another size
  /// when there is one (art growing or shrinking through many sizes, a particle ring), while the
  /// loader makes this size next; then the result does depend on the loader's progress.
  Art get(const std::string& artId, int frame, int w, int h, std::optional<Rgb> tint,
          Uint8 alpha = 255, bool standIn = false);
  struct Request {
    std::string artId;
    int frame = 1;
    int w = 0, h = 0;
    std::optional<Rgb> tint;
  };
  /// Rasterises the requests that are not cached yet on a few threads at once (a new screen's
  /// art appears in one go rather than one nanosvg call after another).
  void prefetch(const std::vector<Request>& wanted);

  // --- rasterising ahead ---
  /// Hands the requests, in order, to the loader thread, which rasterises them one after another
  /// into surfaces; adopt() makes textures of them on this thread. Requests cached already are
  /// marked as used, so that what may show next stays in the cache ahead of art met once, long
  /// ago. Requests are taken in order while they fit kAheadShare of the budget; the rest are left
  /// out. Calling again with the same requests costs lookups only.
  void ahead(const std::vector<Request>& wanted);
  /// Whether some size of this art frame is cached (get() with standIn would draw at once).
  bool canStandIn(const std::string& artId, int frame, std::optional<Rgb> tint);
  /// Puts the request at the front of the loader's queue.
  void aheadFirst(const Request& r);
  /// Makes textures of the rasters the loader has finished, for about budgetMs of this thread's
  /// time (at least one). Returns how many finished rasters are left.
  std::size_t adopt(double budgetMs);
  /// Waits up to ms of real time for the loader to finish everything it was given (benchmarks and
  /// tests). Returns whether it has.
  bool waitAhead(double ms);
  /// Called on the loader thread when a raster is finished while none was waiting to be adopted
  /// (the window backend posts an event that wakes its loop).
  void onAheadReady(std::function<void()> fn);
  /// Every frame file in the first art folder at the size it gives itself times scale, largest
  /// first (art that may show before any tree holds it, such as the reels' blurred symbols before
  /// the first spin, or the opening's background while the game is still being made).
  void listFolderArt(double scale, std::vector<Request>& out);
  /// Requests queued on the loader, being rasterised, or finished and not yet adopted.
  std::size_t aheadPending() const;

  /// Sets the budget for this pixel scale (see kBudgetBytes).
  void setPixelScale(double scale);
  /// Drops every texture and whatever the loader holds (the pixel scale changed); file texts
  /// stay loaded.
  void clear();

  /// Keys of the rasters made on this thread (a frame that needed art not ready yet) are appended
  /// to log; null: none are recorded.
  void setMissLog(std::vector<std::string>* log) { missLog_ = log; }

  /// SVG rasterisations, on any thread.
  std::uint64_t rasterCount() const;
  /// Of those, the ones made on this thread because a frame needed them.
  std::uint64_t missCount() const { return misses_; }
  /// Rasters made by the loader that became textures.
  std::uint64_t loadedCount() const { return loaded_; }
  std::size_t bytes() const { return textures_.cost(); }
  std::size_t budget() const { return textures_.budget(); }
  std::size_t entries() const { return textures_.size(); }

  /// The cache key of a request, as written in the frame log: artId#frame@WxH[:tint].
  static std::string keyFor(const std::string& artId, int frame, int w, int h,
                            std::optional<Rgb> tint);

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
  struct Loader;
  struct Work {
    const std::string* svg;
    int w, h;
    std::optional<Rgb> tint;
    Raster raster;
  };
  static Raster finish(SurfacePtr argb, std::optional<Rgb> tint, Uint32 opaqueFormat);
  static Raster rasterise(const std::string& svg, int w, int h, std::optional<Rgb> tint,
                          Uint32 opaqueFormat);
  /// Rasterises every piece of work on up to threads threads, large rasters in bands.
  static void rasteriseMany(std::vector<Work>& work, Uint32 opaqueFormat, unsigned threads);
  static unsigned renderThreads();
  static std::size_t costOf(int w, int h);
  Entry* insert(const std::string& key, Raster&& r);
  void report(const std::string& artId, const Raster& r);
  /// The finished raster of key from the loader; false when the loader does not have it
  /// (anymore). wait: waits when the loader is rasterising it right now, and takes it off the
  /// queue when it has not started it (false: leaves both alone).
  bool takeFromLoader(const std::string& key, Raster& out, bool wait);
  /// The key without its size (artId#frame[:tint]).
  static std::string sizeless(const std::string& key);
  /// The cached raster of key's art, frame and tint nearest to w x h, if any.
  Entry* standInFor(const std::string& key, int w, int h);
  Art faded(const std::string& key, Entry& base, Uint8 alpha);
  LruCache<Entry> textures_{kBudgetBytes};
  /// "artId/frame" -> the SVG text to use (fallback resolved), or nullptr when there is none.
  std::unordered_map<std::string, const std::string*> resolved_;
  std::unordered_map<std::string, std::unique_ptr<std::string>> files_;
  std::unordered_set<std::string> warned_;
  /// Sizeless key -> the keys of its sizes inserted (some may have been evicted since).
  std::unordered_map<std::string, std::vector<std::string>> sizes_;
  std::uint64_t rasters_ = 0;
  std::uint64_t misses_ = 0;
  std::uint64_t loaded_ = 0;
  std::vector<std::string>* missLog_ = nullptr;
  struct FolderArt {
    std::string id;
    int frame;
    double w, h;
  };
  std::vector<FolderArt> folderArt_;
  bool folderScanned_ = false;
  std::unique_ptr<Loader> loader_;
};

}  // namespace zestrel::platform::sdl
