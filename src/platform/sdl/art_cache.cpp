/*
 * Turns SVG files into SDL textures at exact pixel sizes and keeps them in a cache with a byte
 * budget, keyed by art id, frame, size and tint. A lookup tries the cache, then the loader
 * thread's rasters, and at last rasterises on the calling thread, with large pictures split into
 * bands over several threads. The loader makes surfaces only; textures are created on the thread
 * that calls the cache. Work for later passes through the loader's queue and its done list, both
 * under one mutex, until the calling thread adopts it.
 */
#include "platform/sdl/art_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace zestrel::platform::sdl {

namespace {

struct Attr {
  std::string name, value;
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Parses the attributes of a start tag body (between "<svg" and ">"). Returns false on a
/// malformed tag.
bool parseAttrs(const std::string& body, std::vector<Attr>& out) {
  std::size_t i = 0;
  while (true) {
    while (i < body.size() && isSpace(body[i])) ++i;
    // A slash where a name should begin is the end of a self-closing tag, so it ends the parse
    // with success.
    if (i >= body.size() || body[i] == '/') return true;
    std::size_t nameStart = i;
    while (i < body.size() && body[i] != '=' && !isSpace(body[i])) ++i;
    std::string name = body.substr(nameStart, i - nameStart);
    while (i < body.size() && isSpace(body[i])) ++i;
    if (i >= body.size() || body[i] != '=') return false;
    ++i;
    while (i < body.size() && isSpace(body[i])) ++i;
    if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) return false;
    char quote = body[i++];
    // The value runs to the same kind of quote that opened it, so the other kind may stand inside.
    // Entities are left as written.
    std::size_t close = body.find(quote, i);
    if (close == std::string::npos) return false;
    out.push_back({name, body.substr(i, close - i)});
    i = close + 1;
  }
}

/// A length in px ("128", "128px"); negative when absent or in other units.
double pxLength(const std::string& v) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // When strtod reads nothing, end stays at the start. Zero and negative lengths count as absent
  // too, so a caller needs just one test, > 0. "100%" and "12pt" fail on the unit below.
  if (end == v.c_str() || d <= 0) return -1;
  std::string unit(end);
  return unit.empty() || unit == "px" ? d : -1;
}

// insert() tells whether the key is new, so the first message for a key is printed and later ones
// are dropped for as long as the caller's set lives.
void warnOnce(std::unordered_set<std::string>& warned, const std::string& key,
              const std::string& what) {
  if (warned.insert(key).second) std::fprintf(stderr, "zestrel: %s\n", what.c_str());
}

}  // namespace

// Sorts the picture's tiles into empty, partial and solid and joins equal neighbours in a row into
// runs, leaving out the empty ones. An empty result means the picture is best drawn in one piece.
// Alpha is read from the top byte of 32-bit pixels, so the surface must be ARGB8888.
std::vector<ArtRun> coverageRuns(const SDL_Surface* s, int tile, bool& opaque) {
  enum Kind : char { Empty, Partial, Solid };
  // Rounded up, so a narrower last tile is counted: a width of 100 with tiles of 64 gives (100 +
  // 63) / 64 = 2 columns, the second 36 px wide.
  const int cols = (s->w + tile - 1) / tile, rows = (s->h + tile - 1) / tile;
  std::vector<char> kinds(static_cast<std::size_t>(cols) * rows, Empty);
  std::vector<char> seen(kinds.size(), 0);  // bit 1: some pixel visible, bit 2: some not opaque
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    char* line = &seen[static_cast<std::size_t>(y / tile) * cols];
    for (int x = 0; x < s->w; ++x) {
      Uint32 a = row[x] >> 24;
      // Over a whole tile the bits add up to 1 when its pixels are all opaque, 2 when all are
      // transparent, and 3 for a mixture or for translucent pixels such as alpha 128.
      line[x / tile] |= static_cast<char>((a != 0 ? 1 : 0) | (a != 255 ? 2 : 0));
    }
  }
  bool allSolid = true, anyEmpty = false;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] = (seen[i] & 1) == 0 ? Empty : (seen[i] & 2) == 0 ? Solid : Partial;
    allSolid = allSolid && kinds[i] == Solid;
    anyEmpty = anyEmpty || kinds[i] == Empty;
  }
  // Set before the early return below, so the caller learns of full opacity even when it gets no
  // runs.
  opaque = allSolid;
  // Small or without transparent tiles and opaque runs: one copy is cheaper than several.
  bool anySolid = std::find(kinds.begin(), kinds.end(), Solid) != kinds.end();
  if (allSolid || (!anyEmpty && !anySolid) || cols * rows < 4) return {};
  std::vector<ArtRun> runs;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols;) {
      char k = kinds[static_cast<std::size_t>(r) * cols + c];
      int end = c + 1;
      while (end < cols && kinds[static_cast<std::size_t>(r) * cols + end] == k) ++end;
      if (k != Empty) {
        int x0 = c * tile, y0 = r * tile;
        // Runs at the right and bottom edges are cut to the surface, since the last tile may reach
        // beyond it.
        runs.push_back(
            {SDL_Rect{x0, y0, std::min(end * tile, s->w) - x0, std::min(y0 + tile, s->h) - y0},
             k == Solid});
      }
      c = end;
    }
  }
  // An empty list would tell the caller to draw the whole picture, so one run of zero size stands
  // for nothing to draw.
  if (runs.empty()) runs.push_back({SDL_Rect{0, 0, 0, 0}, false});  // nothing visible at all
  return runs;
}

namespace {

/// The start tag of the root svg element: its body (between "<svg" and ">") and where it is.
bool rootTag(const std::string& svg, std::size_t& open, std::size_t& close, std::string& body) {
  // The character after "<svg" must be a space or '>', so a longer element name that merely begins
  // the same way is passed over.
  open = svg.find("<svg");
  while (open != std::string::npos && open + 4 < svg.size() && !isSpace(svg[open + 4]) &&
         svg[open + 4] != '>') {
    open = svg.find("<svg", open + 4);
  }
  if (open == std::string::npos) return false;
  std::size_t bodyStart = open + 4;
  // The start tag ends at the first '>' outside quotes.
  close = bodyStart;
  // Holds the open quote character, or 0 outside quotes, so that a '>' within an attribute value
  // does not end the tag.
  char quote = 0;
  for (; close < svg.size(); ++close) {
    char c = svg[close];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (close >= svg.size()) return false;
  body = svg.substr(bodyStart, close - bodyStart);
  return true;
}

}  // namespace

// Succeeds when the root tag gives both width and height as positive px lengths; a viewBox alone
// is not enough. After a failure w and h hold nothing usable.
bool svgOwnSize(const std::string& svg, double& w, double& h) {
  std::size_t open = 0, close = 0;
  std::string body;
  std::vector<Attr> attrs;
  if (!rootTag(svg, open, close, body) || !parseAttrs(body, attrs)) return false;
  w = h = -1;
  for (const Attr& a : attrs) {
    if (a.name == "width") w = pxLength(a.value);
    if (a.name == "height") h = pxLength(a.value);
  }
  return w > 0 && h > 0;
}

// A band that covers all rows is the whole picture at the new size. Text whose root tag cannot be
// rewritten comes back unchanged.
std::string svgSizedTo(const std::string& svg, int w, int h) {
  std::string out = svgBand(svg, w, h, 0, h);
  return out.empty() ? svg : out;
}

// Rewrites the root tag so that a rasteriser draws just rows y0 to y0 + rows - 1 of the w x h
// picture; the rest of the text is copied as it is. It works by narrowing the viewBox: with "0 0
// 200 100", h = 400, y0 = 100 and rows = 100, one row is 0.25 units and the band's viewBox is "0
// 25 200 25". Returns an empty string when the tag cannot be parsed or gives no usable size.
std::string svgBand(const std::string& svg, int w, int h, int y0, int rows) {
  std::size_t open = 0, close = 0;
  std::string body;
  if (!rootTag(svg, open, close, body)) return {};
  // parseAttrs stops at the slash without reporting it, so it is remembered here and put back into
  // the new tag.
  bool selfClosing = !body.empty() && body.back() == '/';
  std::vector<Attr> attrs;
  if (!parseAttrs(body, attrs)) return {};

  double oldW = -1, oldH = -1;
  std::string viewBox;
  std::string kept;
  for (const Attr& a : attrs) {
    if (a.name == "width") {
      oldW = pxLength(a.value);
    } else if (a.name == "height") {
      oldH = pxLength(a.value);
    } else if (a.name == "preserveAspectRatio") {
      // replaced below
    } else if (a.name == "viewBox") {
      viewBox = a.value;
    } else {
      kept += " " + a.name + "=\"" + a.value + "\"";
    }
  }
  // A whole picture that has a viewBox keeps it as written; the numbers are worked out only for a
  // band or when there is none.
  const bool whole = y0 == 0 && rows == h;
  if (viewBox.empty() || !whole) {
    // Without a viewBox the tag's own size in px takes its place. A missing size is -1 here and is
    // turned down by the check below, which also keeps h = 0 out of the division.
    double vb[4] = {0, 0, oldW, oldH};
    if (!viewBox.empty()) {
      std::string v = viewBox;
      std::replace(v.begin(), v.end(), ',', ' ');
      std::istringstream in(v);
      if (!(in >> vb[0] >> vb[1] >> vb[2] >> vb[3])) return {};
    }
    if (vb[2] <= 0 || vb[3] <= 0 || h <= 0) return {};
    const double unit = vb[3] / h;  // picture units per row
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.9g %.9g %.9g %.9g", vb[0], vb[1] + unit * y0, vb[2],
                  unit * rows);
    viewBox = buf;
  }
  // With "none" the picture is stretched to fill w x rows exactly. Otherwise a band whose
  // proportions differ from its viewBox would be centred with gaps, and the bands would not join
  // up.
  std::string tag = "<svg" + kept + " viewBox=\"" + viewBox + "\" width=\"" + std::to_string(w) +
                    "\" height=\"" + std::to_string(rows) + "\" preserveAspectRatio=\"none\"" +
                    (selfClosing ? "/" : "");
  return svg.substr(0, open) + tag + svg.substr(close);
}

/// The loader thread and what it shares with the render thread. Jobs carry the SVG text by
/// pointer: file texts are never unloaded while the cache lives.
struct ArtCache::Loader {
  struct Job {
    std::string key;
    std::string artId;
    int frame = 1;
    const std::string* svg = nullptr;
    int w = 0, h = 0;
    std::optional<Rgb> tint;
    // What this job added to pendingBytes, kept so that the same amount is taken off when it
    // leaves.
    std::size_t cost = 0;
    Raster raster;
  };

  explicit Loader(Uint32 format) : opaqueFormat(format) {}
  // The flag is set under the lock so that run() cannot miss it between testing and waiting.
  // Queued jobs are dropped, but join() waits for a raster already in work.
  ~Loader() {
    {
      std::lock_guard<std::mutex> lock(mu);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  // The thread is made with the first job, so a cache that loads nothing ahead has none. The check
  // is made without the lock, so start() belongs to the thread that calls the cache.
  void start() {
    if (!thread.joinable()) thread = std::thread([this] { run(); });
  }

  // Takes one job at a time from the front of the queue and rasterises it with the lock released,
  // so the render thread can queue, reorder or take jobs meanwhile.
  void run() {
    std::unique_lock<std::mutex> lock(mu);
    while (true) {
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (stopping) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      // While in work a job is in neither queue nor done. This name lets takeFromLoader wait for
      // it rather than start it a second time.
      busyKey = job.key;
      // clear() raises generation. A different number after the raster is made means the job
      // belongs to the time before the clear, and its result is thrown away.
      const std::uint64_t gen = generation;
      lock.unlock();
      job.raster = rasterise(*job.svg, job.w, job.h, job.tint, opaqueFormat);
      lock.lock();
      busyKey.clear();
      ++rasters;
      bool first = false;
      if (gen == generation) {
        first = done.empty();
        done.push_back(std::move(job));
      } else {
        pending.erase(job.key);
        // min() keeps the unsigned sum from wrapping below zero, as clear() may have set it to 0
        // while this job was in work.
        pendingBytes -= std::min(pendingBytes, job.cost);
      }
      // Sent for a dropped raster as well, or a thread waiting for that key would sleep on.
      finished.notify_all();
      // Called just when done goes from empty to filled, so a batch gives one signal. Whoever
      // handles it must come back until adopt() returns 0, because rasters added to a list that
      // still holds some give no new signal.
      if (first && onReady) {
        // Copied and then called without the lock, so it may call into the cache's locking
        // methods, and onAheadReady can replace it meanwhile. It runs on the loader thread.
        auto fn = onReady;
        lock.unlock();
        fn();
        lock.lock();
      }
    }
  }

  Uint32 opaqueFormat;
  std::thread thread;
  mutable std::mutex mu;
  std::condition_variable wake, finished;
  std::deque<Job> queue;
  std::vector<Job> done;
  std::unordered_set<std::string> pending;  ///< Keys queued, in work or done.
  std::size_t pendingBytes = 0;
  std::string busyKey;
  std::uint64_t generation = 0;
  std::uint64_t rasters = 0;
  bool stopping = false;
  std::function<void()> onReady;
};

// The format for opaque pictures must have 24 colour bits and no alpha. Others are replaced by
// RGB888: ARGB8888 because of its alpha, RGB565 because it has 16 bits.
ArtCache::ArtCache(SDL_Renderer* renderer, std::vector<std::string> roots, Uint32 opaqueFormat)
    : renderer_(renderer),
      roots_(std::move(roots)),
      opaqueFormat_(SDL_ISPIXELFORMAT_ALPHA(opaqueFormat) || SDL_BITSPERPIXEL(opaqueFormat) != 24
                        ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)
                        : opaqueFormat),
      loader_(std::make_unique<Loader>(opaqueFormat_)) {}

ArtCache::~ArtCache() {
  loader_.reset();  // the thread stops before the textures and file texts go
}

// The first root that has the file wins. A missing file is not remembered here; svgText does that.
const std::string* ArtCache::loadFile(const std::string& artId, int frame) {
  for (const std::string& root : roots_) {
    std::string path = root + "/" + artId + "/" + std::to_string(frame) + ".svg";
    auto it = files_.find(path);
    if (it != files_.end()) return it->second.get();
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    auto& slot = files_[path];
    // The text is held by pointer, so its address stays the same as files_ grows. resolved_ and
    // the loader's jobs rely on that address.
    slot = std::make_unique<std::string>(text.str());
    return slot.get();
  }
  return nullptr;
}

// Finds the text for a frame, falling back to frame 1 when that frame has no file. The answer is
// remembered even when it is null, so missing art is searched for once per frame, and a file added
// later goes unnoticed.
const std::string* ArtCache::svgText(const std::string& artId, int frame) {
  std::string key = artId + "/" + std::to_string(frame);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;
  // Art ids come from game data: keep them inside the art folders.
  bool safe = !artId.empty() && artId.find("..") == std::string::npos && artId.front() != '/';
  const std::string* text = safe ? loadFile(artId, frame) : nullptr;
  if (text == nullptr && safe && frame != 1) text = loadFile(artId, 1);
  if (text == nullptr) {
    // The key is the id without the frame, so an animation with many missing frames warns once.
    warnOnce(warned_, artId, "no art for '" + artId + "' (frame " + std::to_string(frame) + ")");
  }
  resolved_.emplace(key, text);
  return text;
}

// Makes a more transparent copy of a small raster from the pixels kept beside its texture. Alpha
// is rounded to one of kAlphaSteps levels, so a long fade makes a limited number of textures. With
// 16 steps, say, alpha 128 gives (2048 + 127) / 255 = level 8, as do its near neighbours.
ArtCache::Art ArtCache::faded(const std::string& key, Entry& base, Uint8 alpha) {
  int level = (alpha * kAlphaSteps + 127) / 255;
  std::string fadedKey = key + "|a" + std::to_string(level);
  if (Entry* hit = textures_.get(fadedKey))
    return {hit->texture.get(), hit->w, hit->h, false, nullptr, true};
  // The conversion makes a new surface, so the base pixels stay at full strength for the next
  // level.
  SurfacePtr s(SDL_ConvertSurfaceFormat(base.pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return {};
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      // Scales the pixel's own alpha by level / kAlphaSteps, rounded to nearest, so soft edges
      // stay soft. The colour bits are kept.
      Uint32 a = ((row[x] >> 24) * static_cast<Uint32>(level) + kAlphaSteps / 2) / kAlphaSteps;
      row[x] = (row[x] & 0xFFFFFFu) | (a << 24);
    }
  }
  Entry entry{
      TexturePtr(SDL_CreateTextureFromSurface(renderer_, s.get())), s->w, s->h, false, {}, nullptr};
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  std::size_t cost = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
  Entry& e = textures_.put(fadedKey, std::move(entry), cost);
  return {e.texture.get(), e.w, e.h, false, nullptr, true};
}

// For example "tree#2@64x32:255" for frame 2 at 64 x 32 with tint 255. sizeless() depends on this
// layout, with the size between '@' and ':'.
std::string ArtCache::keyFor(const std::string& artId, int frame, int w, int h,
                             std::optional<Rgb> tint) {
  std::string key =
      artId + "#" + std::to_string(frame) + "@" + std::to_string(w) + "x" + std::to_string(h);
  if (tint) key += ":" + std::to_string(*tint);
  return key;
}

namespace {

/// Rows y0 .. y0 + rows - 1 of the w x h raster of an SVG, as ARGB8888; null with the reason in
/// error.
SurfacePtr rasteriseRows(const std::string& svg, int w, int h, int y0, int rows,
                         std::string& error) {
  std::string sized = svgBand(svg, w, h, y0, rows);
  if (sized.empty()) {
    // The unsized text can stand in for the whole picture only. For a band it would give the full
    // picture squeezed into a few rows.
    if (y0 != 0 || rows != h) return nullptr;
    sized = svg;  // no usable size: as it is
  }
  // SDL reads straight from this string without copying it, so sized must live until the RWops is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* raw = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, w, rows) : nullptr;
  if (rw != nullptr) SDL_RWclose(rw);  // IMG_LoadSizedSVG_RW leaves the RWops open
  if (raw == nullptr) {
    // Read at once, because a later SDL call could replace the message.
    error = IMG_GetError();
    return nullptr;
  }
  // Brings rasters to one layout, which the tinting, the tile scan and the copying of bands read
  // as 32-bit pixels.
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  return s;
}

/// Runs fn(0) .. fn(n - 1) on up to threads threads, this one included.
void parallelFor(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& fn) {
  // The shared counter hands out each index once, in no fixed thread order, and a thread that
  // finishes early simply takes the next one.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) fn(i);
  };
  // No more threads than tasks. With n = 0 this gives 1, and the calling thread finds nothing to
  // do.
  threads =
      std::min<unsigned>(std::max(threads, 1u), static_cast<unsigned>(std::max<std::size_t>(n, 1)));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is the first worker. The joins below mean that fn has
  // returned for every index when parallelFor returns.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace

// Turns an ARGB8888 surface into the finished raster. The order matters: the tile scan and the
// kept copy need the alpha channel, which the conversion to the opaque format removes. A null
// surface gives an empty raster.
ArtCache::Raster ArtCache::finish(SurfacePtr s, std::optional<Rgb> tint, Uint32 opaqueFormat) {
  Raster out;
  if (!s) return out;
  if (tint) {
    // The tint replaces the colour of the pixels outright and keeps their alpha, so the picture
    // acts as a stencil.
    const Uint32 rgb = *tint & 0xFFFFFFu;
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = (row[x] & 0xFF000000u) | rgb;
    }
  }
  out.runs = coverageRuns(s.get(), kTile, out.opaque);
  // This copy is what faded() works from. Larger rasters keep none, to save memory.
  if (s->w * s->h <= kSmallArea) out.pixels.reset(SDL_DuplicateSurface(s.get()));
  if (out.opaque) {
    // If the conversion fails the ARGB surface stays, which shows the same picture.
    if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(s.get(), opaqueFormat, 0)) s.reset(solid);
  }
  out.surface = std::move(s);
  return out;
}

// Works from its arguments alone and touches no cache member, which lets the loader thread call it
// while the render thread uses the cache.
ArtCache::Raster ArtCache::rasterise(const std::string& svg, int w, int h, std::optional<Rgb> tint,
                                     Uint32 opaqueFormat) {
  std::string error;
  Raster out = finish(rasteriseRows(svg, w, h, 0, h, error), tint, opaqueFormat);
  if (!error.empty()) out.error = error;
  return out;
}

void ArtCache::rasteriseMany(std::vector<Work>& work, Uint32 opaqueFormat, unsigned threads) {
  // Tasks: whole rasters, and bands of the large ones so that one big raster does not keep the
  // others waiting.
  struct Task {
    std::size_t job;
    int y0, rows;
  };
  std::vector<Task> tasks;
  std::vector<SurfacePtr> whole(work.size());
  std::vector<std::string> errors(work.size());
  for (std::size_t i = 0; i < work.size(); ++i) {
    const Work& w = work[i];
    // A picture is split when there are several threads and its area reaches kBandArea, with at
    // least kMinBandRows rows to a band and no more bands than threads. If the shared surface
    // cannot be made, it falls back to one task.
    int bands = 1;
    if (threads > 1 && w.w * w.h >= kBandArea)
      bands = std::clamp(w.h / kMinBandRows, 1, static_cast<int>(threads));
    if (bands > 1) {
      whole[i].reset(SDL_CreateRGBSurfaceWithFormat(0, w.w, w.h, 32, SDL_PIXELFORMAT_ARGB8888));
      if (!whole[i]) bands = 1;
    }
    for (int b = 0; b < bands; ++b) {
      // Each band ends where the next begins, so no row is lost to rounding: 100 rows in 3 bands
      // give 0-33, 33-66 and 66-100.
      const int y0 = w.h * b / bands, y1 = w.h * (b + 1) / bands;
      tasks.push_back({i, y0, bands == 1 ? w.h : y1 - y0});
    }
  }
  // Bytes rather than vector<bool>, which packs neighbours together, so that threads on different
  // jobs would write to the same byte.
  std::vector<std::uint8_t> failed(work.size(), 0);
  parallelFor(tasks.size(), threads, [&](std::size_t t) {
    const Task& task = tasks[t];
    const Work& w = work[task.job];
    std::string error;
    SurfacePtr part = rasteriseRows(*w.svg, w.w, w.h, task.y0, task.rows, error);
    // A task with all the rows is an unsplit job, and its surface is used directly with nothing to
    // copy.
    if (task.rows == w.h) {
      whole[task.job] = std::move(part);
      errors[task.job] = error;
      return;
    }
    SDL_Surface* dst = whole[task.job].get();
    // A band of another size would not fit its rows. The job is marked, and the second pass makes
    // it again in one piece.
    if (!part || part->w != dst->w || part->h != task.rows) {
      failed[task.job] = 1;
      errors[task.job] = error;
      return;
    }
    // Bands are disjoint rows of the whole surface.
    for (int y = 0; y < task.rows; ++y) {
      // Copied row by row, because the two surfaces may have different pitches.
      std::memcpy(static_cast<Uint8*>(dst->pixels) + (task.y0 + y) * dst->pitch,
                  static_cast<const Uint8*>(part->pixels) + y * part->pitch,
                  static_cast<std::size_t>(dst->w) * 4);
    }
  });
  // Starts after the first pass has joined, so the bands are in place before the tint and the tile
  // scan read the surface.
  parallelFor(work.size(), threads, [&](std::size_t i) {
    Work& w = work[i];
    if (failed[i] != 0) {
      w.raster = rasterise(*w.svg, w.w, w.h, w.tint, opaqueFormat);  // banding failed: whole
      return;
    }
    w.raster = finish(std::move(whole[i]), w.tint, opaqueFormat);
    if (!errors[i].empty()) w.raster.error = errors[i];
  });
}

unsigned ArtCache::renderThreads() {
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Estimates what insert() will charge, before the raster exists: 100 x 50 costs 20000 bytes, or
// 40000 when it is small enough to keep its pixels.
std::size_t ArtCache::costOf(int w, int h) {
  std::size_t cost = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  return w * h <= kSmallArea ? cost * 2 : cost;  // small rasters keep their pixels too
}

// Uploads a raster and stores it under key. Returns null, with nothing stored, when there is no
// surface or SDL cannot make the texture.
ArtCache::Entry* ArtCache::insert(const std::string& key, Raster&& r) {
  if (!r.surface) return nullptr;
  SDL_Surface* s = r.surface.get();
  Entry entry{TexturePtr(SDL_CreateTextureFromSurface(renderer_, s)),
              s->w,
              s->h,
              r.opaque,
              std::move(r.runs),
              std::move(r.pixels)};
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  std::size_t cost = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
  if (entry.pixels) cost *= 2;
  Entry& stored = textures_.put(key, std::move(entry), cost);
  // The family of sizes, without the ones evicted since.
  auto& family = sizes_[sizeless(key)];
  // The key itself is removed too, so a size that was evicted and made again is listed once.
  std::erase_if(family, [&](const std::string& k) { return k == key || !textures_.contains(k); });
  family.push_back(key);
  return &stored;
}

void ArtCache::report(const std::string& artId, const Raster& r) {
  // The "#bad" key keeps this warning apart from the one for missing art, which uses the bare id.
  if (!r.error.empty())
    warnOnce(warned_, artId + "#bad", "art '" + artId + "' cannot be read: " + r.error);
}

// Returns true with the raster when the loader has made it. False means the caller must make it;
// with wait set, the job has then been taken off the loader. Without wait nothing is changed on
// false, and the call does not wait for a raster in work.
bool ArtCache::takeFromLoader(const std::string& key, Raster& out, bool wait) {
  Loader& l = *loader_;
  std::unique_lock<std::mutex> lock(l.mu);
  if (l.pending.count(key) == 0) return false;
  bool waited = false;
  while (true) {
    for (auto it = l.done.begin(); it != l.done.end(); ++it) {
      if (it->key != key) continue;
      out = std::move(it->raster);
      l.pendingBytes -= std::min(l.pendingBytes, it->cost);
      l.done.erase(it);
      l.pending.erase(key);
      ++loaded_;
      if (waited && missLog_ != nullptr) missLog_->push_back(key + "(waited)");
      return true;
    }
    if (!wait) return false;
    // A raster in work is sooner finished than started over. The loop looks again after waking,
    // because finished is signalled for other jobs as well.
    if (l.busyKey == key) {
      l.finished.wait(lock);
      waited = true;
      continue;
    }
    // Still queued: this thread does it now.
    for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
      if (it->key != key) continue;
      l.pendingBytes -= std::min(l.pendingBytes, it->cost);
      l.queue.erase(it);
      break;
    }
    // Also reached when the awaited raster was dropped because of clear(): it is then in no list,
    // and the caller makes it anew.
    l.pending.erase(key);
    return false;
  }
}

// Cuts out the size and keeps the tint: "tree#2@64x32:255" becomes "tree#2:255". The last '@' is
// taken, so an id may contain one.
std::string ArtCache::sizeless(const std::string& key) {
  const std::size_t at = key.rfind('@');
  if (at == std::string::npos) return key;
  const std::size_t tint = key.find(':', at);
  return key.substr(0, at) + (tint == std::string::npos ? "" : key.substr(tint));
}

bool ArtCache::canStandIn(const std::string& artId, int frame, std::optional<Rgb> tint) {
  // The size 1 x 1 is a filler that sizeless() cuts away again.
  auto family = sizes_.find(sizeless(keyFor(artId, frame, 1, 1, tint)));
  if (family == sizes_.end()) return false;
  for (const std::string& k : family->second)
    if (textures_.contains(k)) return true;
  return false;
}

ArtCache::Entry* ArtCache::standInFor(const std::string& key, int w, int h) {
  auto it = sizes_.find(sizeless(key));
  if (it == sizes_.end()) return nullptr;
  const std::string* best = nullptr;
  double bestGap = 0;
  for (const std::string& k : it->second) {
    const Entry* e = textures_.peek(k);
    if (e == nullptr) continue;  // evicted since
    // Logarithms judge by ratio, so half and double the size are equally far. For a wanted 100 x
    // 100, an 80 x 80 texture has a gap of about 0.45 and a 200 x 200 one about 1.39, so the
    // smaller is chosen.
    const double gap = std::abs(std::log(static_cast<double>(e->w) / w)) +
                       std::abs(std::log(static_cast<double>(e->h) / h));
    if (best == nullptr || gap < bestGap) {
      best = &k;
      bestGap = gap;
    }
  }
  return best != nullptr ? textures_.get(*best) : nullptr;
}

ArtCache::Art ArtCache::get(const std::string& artId, int frame, int w, int h,
                            std::optional<Rgb> tint, Uint8 alpha, bool standIn) {
  // Clamped before the key is made, as in prefetch, ahead and aheadFirst, so the same request
  // leads to the same key in each.
  w = std::clamp(w, 1, kMaxSide);
  h = std::clamp(h, 1, kMaxSide);
  std::string key = keyFor(artId, frame, w, h, tint);
  Entry* e = textures_.get(key);
  // With standIn set, the call settles for a finished raster or another cached size and does not
  // wait. When there is neither, it goes on to the blocking path below.
  if (e == nullptr && standIn) {
    Raster ready;
    if (takeFromLoader(key, ready, false)) {
      report(artId, ready);
      e = insert(key, std::move(ready));
    } else if (Entry* other = standInFor(key, w, h)) {
      // Drawn stretched for now; the loader makes the real one next.
      aheadFirst({artId, frame, w, h, tint});
      if (missLog_ != nullptr)
        missLog_->push_back(key + "(stand-in " + std::to_string(other->w) + "x" +
                            std::to_string(other->h) + ")");
      return {other->texture.get(), other->w, other->h, other->opaque, nullptr};
    }
  }
  if (e == nullptr) {
    Raster r;
    // Takes the raster from the loader, waiting if it is in work. A job still queued is pulled out
    // and made here, where a large picture can use several threads.
    if (!takeFromLoader(key, r, true)) {
      const std::string* svg = svgText(artId, frame);
      if (svg == nullptr) return {};
      std::vector<Work> one;
      one.push_back({svg, w, h, tint, {}});
      rasteriseMany(one, opaqueFormat_, renderThreads());
      r = std::move(one.front().raster);
      ++rasters_;
      ++misses_;
      if (missLog_ != nullptr) missLog_->push_back(key);
    }
    report(artId, r);
    e = insert(key, std::move(r));
    if (e == nullptr) return {};
  }
  // Rasters without kept pixels come back at full strength, whatever alpha was asked for.
  if (alpha < 255 && e->pixels) return faded(key, *e, alpha);
  return {e->texture.get(), e->w, e->h, e->opaque, &e->runs};
}

// Blocks until the wanted art has been made and put in the cache. Missing pieces are rasterised
// together in one parallel batch, and the textures are then made on this thread in the order of
// the request.
void ArtCache::prefetch(const std::vector<Request>& wanted) {
  struct Job {
    std::string key;
    const Request* req;
    const std::string* svg;
    Raster raster;
  };
  std::vector<Job> jobs;
  std::unordered_set<std::string> queued;
  for (const Request& r : wanted) {
    Request c = r;
    c.w = std::clamp(c.w, 1, kMaxSide);
    c.h = std::clamp(c.h, 1, kMaxSide);
    std::string key = keyFor(c.artId, c.frame, c.w, c.h, c.tint);
    // Without the queued set, a picture listed twice would be rasterised twice, as neither is in
    // the cache yet.
    if (queued.count(key) != 0 || textures_.contains(key)) continue;
    Raster ready;
    if (takeFromLoader(key, ready, true)) {
      report(c.artId, ready);
      insert(key, std::move(ready));
      continue;
    }
    const std::string* svg = svgText(c.artId, c.frame);
    if (svg == nullptr) continue;
    queued.insert(key);
    // Points into wanted, which outlives the jobs. It still holds the unclamped size, so the size
    // is clamped again below.
    jobs.push_back({std::move(key), &r, svg, {}});
  }
  if (jobs.empty()) return;
  std::vector<Work> work;
  for (const Job& j : jobs)
    work.push_back({j.svg,
                    std::clamp(j.req->w, 1, kMaxSide),
                    std::clamp(j.req->h, 1, kMaxSide),
                    j.req->tint,
                    {}});
  rasteriseMany(work, opaqueFormat_, renderThreads());
  for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].raster = std::move(work[i].raster);
  for (Job& j : jobs) {
    ++rasters_;
    ++misses_;
    if (missLog_ != nullptr) missLog_->push_back(j.key);
    report(j.req->artId, j.raster);
    insert(j.key, std::move(j.raster));
  }
}

// Queues art for the loader in the order given and returns without waiting for it. The list should
// begin with what is needed soonest, since planning stops when the room is used up.
void ArtCache::ahead(const std::vector<Request>& wanted) {
  Loader& l = *loader_;
  // Just a share of the budget is planned, which leaves room for art that is not in the list.
  const auto room = static_cast<std::size_t>(static_cast<double>(budget()) * kAheadShare);
  std::size_t planned = 0;
  std::unordered_set<std::string> seen;
  {
    std::lock_guard<std::mutex> lock(l.mu);
    // The queue is put in the order of this request; what it held besides goes after.
    std::unordered_map<std::string, Loader::Job> queued;
    std::vector<std::string> queuedOrder;
    for (Loader::Job& j : l.queue) {
      queuedOrder.push_back(j.key);
      queued.emplace(j.key, std::move(j));
    }
    l.queue.clear();
    for (const Request& r : wanted) {
      const int w = std::clamp(r.w, 1, kMaxSide), h = std::clamp(r.h, 1, kMaxSide);
      std::string key = keyFor(r.artId, r.frame, w, h, r.tint);
      if (!seen.insert(key).second) continue;
      const std::size_t cost = costOf(w, h);
      // Stops at the first picture that does not fit, even if a later one would. Cached pictures
      // were counted too, since they already take up room: with room for 10 MB and sizes 6, 5 and
      // 1, only the first is planned.
      if (planned + cost > room) break;
      planned += cost;
      if (textures_.get(key) != nullptr) continue;
      if (auto it = queued.find(key); it != queued.end()) {
        l.queue.push_back(std::move(it->second));
        queued.erase(it);
        continue;
      }
      // Jobs still queued were handled above, so a pending key here needs no new job.
      if (l.pending.count(key) != 0) continue;  // in work, or done
      const std::string* svg = svgText(r.artId, r.frame);
      if (svg == nullptr) continue;
      l.pending.insert(key);
      l.pendingBytes += cost;
      l.queue.push_back({std::move(key), r.artId, r.frame, svg, w, h, r.tint, cost, {}});
    }
    // Jobs this request did not name keep their old order among themselves.
    for (const std::string& key : queuedOrder) {
      auto it = queued.find(key);
      if (it != queued.end()) l.queue.push_back(std::move(it->second));
    }
    if (l.queue.empty()) return;
  }
  l.start();
  l.wake.notify_one();
}

void ArtCache::aheadFirst(const Request& r) {
  Loader& l = *loader_;
  const int w = std::clamp(r.w, 1, kMaxSide), h = std::clamp(r.h, 1, kMaxSide);
  std::string key = keyFor(r.artId, r.frame, w, h, r.tint);
  {
    std::lock_guard<std::mutex> lock(l.mu);
    if (l.pending.count(key) != 0) {
      for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
        if (it->key != key) continue;
        Loader::Job job = std::move(*it);
        l.queue.erase(it);
        l.queue.push_front(std::move(job));
        break;
      }
      return;
    }
    const std::string* svg = svgText(r.artId, r.frame);
    if (svg == nullptr) return;
    const std::size_t cost = costOf(w, h);
    l.pending.insert(key);
    l.pendingBytes += cost;
    l.queue.push_front({std::move(key), r.artId, r.frame, svg, w, h, r.tint, cost, {}});
  }
  l.start();
  l.wake.notify_one();
}

// Makes textures from finished rasters until the list is empty or budgetMs has passed, and returns
// how many are left. The time is checked after a raster is handled, so even a budget of 0 makes
// progress.
std::size_t ArtCache::adopt(double budgetMs) {
  Loader& l = *loader_;
  const Uint64 start = SDL_GetPerformanceCounter();
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  while (true) {
    Loader::Job job;
    {
      std::lock_guard<std::mutex> lock(l.mu);
      if (l.done.empty()) return 0;
      // The lock covers just the taking of the job, so the loader can go on while the texture is
      // uploaded.
      job = std::move(l.done.front());
      l.done.erase(l.done.begin());
      l.pending.erase(job.key);
      l.pendingBytes -= std::min(l.pendingBytes, job.cost);
    }
    report(job.artId, job.raster);
    ++loaded_;
    if (!textures_.contains(job.key)) insert(job.key, std::move(job.raster));
    if (static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs >= budgetMs) {
      std::lock_guard<std::mutex> lock(l.mu);
      return l.done.size();
    }
  }
}

bool ArtCache::waitAhead(double ms) {
  Loader& l = *loader_;
  std::unique_lock<std::mutex> lock(l.mu);
  // Idle means nothing queued or in work. Finished rasters may still be waiting for adopt().
  auto idle = [&l] { return l.queue.empty() && l.busyKey.empty(); };
  // With no time to wait, this is a plain check of the state.
  if (ms <= 0) return idle();
  return l.finished.wait_for(lock, std::chrono::duration<double, std::milli>(ms), idle);
}

void ArtCache::onAheadReady(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(loader_->mu);
  loader_->onReady = std::move(fn);
}

std::size_t ArtCache::aheadPending() const {
  std::lock_guard<std::mutex> lock(loader_->mu);
  return loader_->pending.size();
}

std::uint64_t ArtCache::rasterCount() const {
  std::lock_guard<std::mutex> lock(loader_->mu);
  // Adds up the rasters made on the calling thread and those made by the loader, including loader
  // results dropped after a clear().
  return rasters_ + loader_->rasters;
}

// Appends the art of the first root at the given scale, largest area first. The folder is read on
// the first call and remembered, so later calls only scale the sizes.
void ArtCache::listFolderArt(double scale, std::vector<Request>& out) {
  if (!folderScanned_) {
    folderScanned_ = true;
    namespace fs = std::filesystem;
    std::unordered_set<std::string> ids;
    // The first folder only: the others are fallbacks for ids it lacks.
    for (const std::string& root :
         std::vector<std::string>(roots_.begin(), roots_.begin() + !roots_.empty())) {
      std::error_code ec;
      for (const fs::directory_entry& dir : fs::directory_iterator(root, ec)) {
        const std::string id = dir.path().filename().string();
        if (!dir.is_directory(ec) || !ids.insert(id).second) continue;
        std::vector<int> frames;
        for (const fs::directory_entry& f : fs::directory_iterator(dir.path(), ec)) {
          const std::string name = f.path().filename().string();
          char* end = nullptr;
          const long n = std::strtol(name.c_str(), &end, 10);
          // The whole name must be a number followed by ".svg": "12.svg" counts, "12a.svg" does
          // not.
          if (n >= 1 && n < 10000 && std::string(end) == ".svg")
            frames.push_back(static_cast<int>(n));
        }
        std::sort(frames.begin(), frames.end());
        for (int frame : frames) {
          double w = 0, h = 0;
          const std::string* svg = svgText(id, frame);
          // Art without its own size in px is left out, as there is nothing to scale.
          if (svg != nullptr && svgOwnSize(*svg, w, h)) folderArt_.push_back({id, frame, w, h});
        }
      }
    }
    // Largest first: they cost the most, and backgrounds are among them.
    std::sort(folderArt_.begin(), folderArt_.end(), [](const FolderArt& a, const FolderArt& b) {
      const double areaA = a.w * a.h, areaB = b.w * b.h;
      if (areaA != areaB) return areaA > areaB;
      // Folder listings have no set order, so equal areas are sorted by id and frame to give the
      // same list each time.
      return a.id != b.id ? a.id < b.id : a.frame < b.frame;
    });
  }
  for (const FolderArt& a : folderArt_) {
    // Rounded to the nearest pixel: 33 at scale 1.5 is 49.5 and becomes 50. A side that rounds to
    // 0 drops the picture below.
    const int w = static_cast<int>(std::lround(a.w * scale));
    const int h = static_cast<int>(std::lround(a.h * scale));
    if (w > 0 && h > 0) out.push_back({a.id, a.frame, w, h, std::nullopt});
  }
}

void ArtCache::setPixelScale(double scale) {
  // Texture memory grows with the square of the scale, so scale 2 gets four times the base budget,
  // up to the maximum. Scales below 1 keep the base budget.
  const double area = std::max(1.0, scale * scale);
  textures_.setBudget(static_cast<std::size_t>(
      std::min(static_cast<double>(kMaxBudgetBytes), static_cast<double>(kBudgetBytes) * area)));
}

// Forgets the textures and the loader's work but keeps the SVG texts, which a raster in work may
// still be reading.
void ArtCache::clear() {
  {
    Loader& l = *loader_;
    std::lock_guard<std::mutex> lock(l.mu);
    ++l.generation;
    sizes_.clear();
    l.queue.clear();
    l.done.clear();
    l.pending.clear();
    l.pendingBytes = 0;
    // Keeping the busy key stops ahead() from queueing it again before the loader has let go of
    // it.
    if (!l.busyKey.empty()) l.pending.insert(l.busyKey);  // its result is dropped on arrival
  }
  textures_.clear();
}

}  // namespace zestrel::platform::sdl
