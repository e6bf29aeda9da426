#include "platform/sdl/art_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
  if (end == v.c_str() || d <= 0) return -1;
  std::string unit(end);
  return unit.empty() || unit == "px" ? d : -1;
}

void warnOnce(std::unordered_set<std::string>& warned, const std::string& key,
              const std::string& what) {
  if (warned.insert(key).second) std::fprintf(stderr, "zestrel: %s\n", what.c_str());
}

}  // namespace

std::vector<ArtRun> coverageRuns(const SDL_Surface* s, int tile, bool& opaque) {
  enum Kind : char { Empty, Partial, Solid };
  const int cols = (s->w + tile - 1) / tile, rows = (s->h + tile - 1) / tile;
  std::vector<char> kinds(static_cast<std::size_t>(cols) * rows, Empty);
  std::vector<char> seen(kinds.size(), 0);  // bit 1: some pixel visible, bit 2: some not opaque
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    char* line = &seen[static_cast<std::size_t>(y / tile) * cols];
    for (int x = 0; x < s->w; ++x) {
      Uint32 a = row[x] >> 24;
      line[x / tile] |= static_cast<char>((a != 0 ? 1 : 0) | (a != 255 ? 2 : 0));
    }
  }
  bool allSolid = true, anyEmpty = false;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] = (seen[i] & 1) == 0 ? Empty : (seen[i] & 2) == 0 ? Solid : Partial;
    allSolid = allSolid && kinds[i] == Solid;
    anyEmpty = anyEmpty || kinds[i] == Empty;
  }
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
        runs.push_back(
            {SDL_Rect{x0, y0, std::min(end * tile, s->w) - x0, std::min(y0 + tile, s->h) - y0},
             k == Solid});
      }
      c = end;
    }
  }
  if (runs.empty()) runs.push_back({SDL_Rect{0, 0, 0, 0}, false});  // nothing visible at all
  return runs;
}

std::string svgSizedTo(const std::string& svg, int w, int h) {
  std::size_t open = svg.find("<svg");
  while (open != std::string::npos && open + 4 < svg.size() && !isSpace(svg[open + 4]) &&
         svg[open + 4] != '>') {
    open = svg.find("<svg", open + 4);
  }
  if (open == std::string::npos) return svg;
  std::size_t bodyStart = open + 4;
  // The start tag ends at the first '>' outside quotes.
  std::size_t close = bodyStart;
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
  if (close >= svg.size()) return svg;
  std::string body = svg.substr(bodyStart, close - bodyStart);
  bool selfClosing = !body.empty() && body.back() == '/';
  std::vector<Attr> attrs;
  if (!parseAttrs(body, attrs)) return svg;

  double oldW = -1, oldH = -1;
  bool hasViewBox = false;
  std::string kept;
  for (const Attr& a : attrs) {
    if (a.name == "width") {
      oldW = pxLength(a.value);
    } else if (a.name == "height") {
      oldH = pxLength(a.value);
    } else if (a.name == "preserveAspectRatio") {
      // replaced below
    } else {
      if (a.name == "viewBox") hasViewBox = true;
      kept += " " + a.name + "=\"" + a.value + "\"";
    }
  }
  if (!hasViewBox) {
    if (oldW <= 0 || oldH <= 0) return svg;
    kept += " viewBox=\"0 0 " + std::to_string(oldW) + " " + std::to_string(oldH) + "\"";
  }
  std::string tag = "<svg" + kept + " width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\" preserveAspectRatio=\"none\"" +
                    (selfClosing ? "/" : "");
  return svg.substr(0, open) + tag + svg.substr(close);
}

ArtCache::ArtCache(SDL_Renderer* renderer, std::vector<std::string> roots, Uint32 opaqueFormat)
    : renderer_(renderer),
      roots_(std::move(roots)),
      opaqueFormat_(SDL_ISPIXELFORMAT_ALPHA(opaqueFormat) || SDL_BITSPERPIXEL(opaqueFormat) != 24
                        ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)
                        : opaqueFormat) {}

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
    slot = std::make_unique<std::string>(text.str());
    return slot.get();
  }
  return nullptr;
}

const std::string* ArtCache::svgText(const std::string& artId, int frame) {
  std::string key = artId + "/" + std::to_string(frame);
  auto it = resolved_.find(key);
  if (it != resolved_.end()) return it->second;
  // Art ids come from game data: keep them inside the art folders.
  bool safe = !artId.empty() && artId.find("..") == std::string::npos && artId.front() != '/';
  const std::string* text = safe ? loadFile(artId, frame) : nullptr;
  if (text == nullptr && safe && frame != 1) text = loadFile(artId, 1);
  if (text == nullptr) {
    warnOnce(warned_, artId, "no art for '" + artId + "' (frame " + std::to_string(frame) + ")");
  }
  resolved_.emplace(key, text);
  return text;
}

ArtCache::Art ArtCache::faded(const std::string& key, Entry& base, Uint8 alpha) {
  int level = (alpha * kAlphaSteps + 127) / 255;
  std::string fadedKey = key + "|a" + std::to_string(level);
  if (Entry* hit = textures_.get(fadedKey))
    return {hit->texture.get(), hit->w, hit->h, false, nullptr, true};
  SurfacePtr s(SDL_ConvertSurfaceFormat(base.pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return {};
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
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

std::string ArtCache::keyFor(const std::string& artId, int frame, int w, int h,
                             std::optional<Rgb> tint) {
  std::string key =
      artId + "#" + std::to_string(frame) + "@" + std::to_string(w) + "x" + std::to_string(h);
  if (tint) key += ":" + std::to_string(*tint);
  return key;
}

ArtCache::Raster ArtCache::rasterise(const std::string& svg, int w, int h, std::optional<Rgb> tint,
                                     Uint32 opaqueFormat) {
  Raster out;
  std::string sized = svgSizedTo(svg, w, h);
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  SDL_Surface* raw = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw != nullptr) SDL_RWclose(rw);  // IMG_LoadSizedSVG_RW leaves the RWops open
  if (raw == nullptr) {
    out.error = IMG_GetError();
    return out;
  }
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  if (!s) return out;
  if (tint) {
    const Uint32 rgb = *tint & 0xFFFFFFu;
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = (row[x] & 0xFF000000u) | rgb;
    }
  }
  out.runs = coverageRuns(s.get(), kTile, out.opaque);
  if (s->w * s->h <= kSmallArea) out.pixels.reset(SDL_DuplicateSurface(s.get()));
  if (out.opaque) {
    if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(s.get(), opaqueFormat, 0)) s.reset(solid);
  }
  out.surface = std::move(s);
  return out;
}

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
  return &textures_.put(key, std::move(entry), cost);
}

ArtCache::Art ArtCache::get(const std::string& artId, int frame, int w, int h,
                            std::optional<Rgb> tint, Uint8 alpha) {
  w = std::clamp(w, 1, kMaxSide);
  h = std::clamp(h, 1, kMaxSide);
  std::string key = keyFor(artId, frame, w, h, tint);
  Entry* e = textures_.get(key);
  if (e == nullptr) {
    const std::string* svg = svgText(artId, frame);
    if (svg == nullptr) return {};
    Raster r = rasterise(*svg, w, h, tint, opaqueFormat_);
    ++rasters_;
    if (!r.error.empty()) {
      warnOnce(warned_, artId + "#bad", "art '" + artId + "' cannot be read: " + r.error);
    }
    e = insert(key, std::move(r));
    if (e == nullptr) return {};
  }
  if (alpha < 255 && e->pixels) return faded(key, *e, alpha);
  return {e->texture.get(), e->w, e->h, e->opaque, &e->runs};
}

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
    if (queued.count(key) != 0 || textures_.get(key) != nullptr) continue;
    const std::string* svg = svgText(c.artId, c.frame);
    if (svg == nullptr) continue;
    queued.insert(key);
    jobs.push_back({std::move(key), &r, svg, {}});
  }
  if (jobs.size() < 2) return;  // get() does a single one just as well
  // nanosvg keeps no state between calls: rasterise on a few threads, make textures here.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Request& r = *jobs[i].req;
      jobs[i].raster = rasterise(*jobs[i].svg, std::clamp(r.w, 1, kMaxSide),
                                 std::clamp(r.h, 1, kMaxSide), r.tint, opaqueFormat_);
    }
  };
  unsigned workers = std::min<unsigned>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u),
                                        static_cast<unsigned>(jobs.size()));
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < workers; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (Job& j : jobs) {
    ++rasters_;
    if (!j.raster.error.empty()) {
      warnOnce(warned_, j.req->artId + "#bad",
               "art '" + j.req->artId + "' cannot be read: " + j.raster.error);
    }
    insert(j.key, std::move(j.raster));
  }
}

}  // namespace zestrel::platform::sdl
