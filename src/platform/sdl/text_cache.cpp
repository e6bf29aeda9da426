/*
 * Turns a text into positioned textures and keeps the result for the next time it is asked for.
 * layout() builds a key from the text and its style and returns a cached layout on a hit. On a
 * miss it opens the font, shrinks an overlong single line, lets breakLines() cut the text into
 * byte ranges and build() render them. Fonts stay open until clear(), which drops them together
 * with the layouts.
 */
#include "platform/sdl/text_cache.hpp"

#include <algorithm>
#include <cstdio>

namespace zestrel::platform::sdl {

namespace {

// UTF-8 bytes after the first of a code point have the form 10xxxxxx.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

struct Line {
  std::size_t begin, end;  // byte range in the text
};

int textWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

/// Bytes of the longest prefix of text[begin, end) that fits maxW (at least one code point).
std::size_t fittingBytes(TTF_Font* font, const std::string& text, std::size_t begin,
                         std::size_t end, int maxW) {
  std::string part = text.substr(begin, end - begin);
  int extent = 0, count = 0;
  if (TTF_MeasureUTF8(font, part.c_str(), maxW, &extent, &count) != 0) count = 0;
  // SDL_ttf counts characters while the caller needs bytes. At least one character is taken even
  // when none fits; otherwise breakLines would never advance in a very narrow box.
  std::size_t bytes = utf8Prefix(part, static_cast<std::size_t>(std::max(count, 1)));
  return std::max<std::size_t>(bytes, 1);
}

std::vector<Line> breakLines(TTF_Font* font, const std::string& text, bool multiline, int maxW) {
  std::vector<Line> lines;
  std::size_t pb = 0;
  // The <= matters: an empty text gives one empty line, and a trailing newline gives an empty last
  // line.
  while (pb <= text.size()) {
    std::size_t pe = text.find('\n', pb);
    if (pe == std::string::npos) pe = text.size();
    if (!multiline || maxW <= 0) {
      lines.push_back({pb, pe});
    } else {
      std::size_t start = pb;
      bool first = true;
      // The first flag gives an empty paragraph its one blank line.
      while (first || start < pe) {
        first = false;
        std::size_t fit = start;
        std::size_t pos = start;
        // Adds one word at a time while the line from start still fits. If "aa bb" fits but "aa bb
        // cc" does not, fit stops at 5, the line is [0, 5), and the next one starts at 6, past the
        // space.
        while (pos < pe) {
          std::size_t wordEnd = text.find(' ', pos + 1);
          if (wordEnd == std::string::npos || wordEnd > pe) wordEnd = pe;
          if (textWidth(font, text.substr(start, wordEnd - start)) > maxW) break;
          fit = wordEnd;
          pos = wordEnd;
        }
        if (fit == start && start < pe) {
          // A word wider than the box: break it where it overflows.
          fit = start + fittingBytes(font, text, start, pe, maxW);
        }
        std::size_t lineEnd = fit;
        while (lineEnd > start && text[lineEnd - 1] == ' ') --lineEnd;
        lines.push_back({start, lineEnd});
        start = fit;
        while (start < pe && text[start] == ' ') ++start;
      }
    }
    pb = pe + 1;
  }
  return lines;
}

}  // namespace

// Stops at the first byte of code point n + 1, so a character is never cut. For a two-byte letter
// followed by "1", n = 1 gives 2.
std::size_t utf8Prefix(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if (!isContinuation(static_cast<unsigned char>(s[i]))) {
      if (seen == n) break;
      ++seen;
    }
  }
  return i;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() {
  // Fonts have to be closed before TTF_Quit, so the cache must be destroyed earlier than that.
  clear();
}

void TextCache::setPixelScale(double scale) {
  // Scale 2 gives 4 x 8 = 32 MiB, scale 5 is held at 128 MiB, and scales below 1 keep 8 MiB.
  const double area = std::max(1.0, scale * scale);
  layouts_.setBudget(static_cast<std::size_t>(
      std::min(static_cast<double>(kMaxBudgetBytes), static_cast<double>(kBudgetBytes) * area)));
}

void TextCache::clear() {
  layouts_.clear();
  for (auto& [key, f] : open_) TTF_CloseFont(f);
  open_.clear();
}

TTF_Font* TextCache::font(bool bold, int px) {
  auto key = std::make_pair(bold, px);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  const std::string& path = bold ? fonts_.bold : fonts_.regular;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
  if (f == nullptr) {
    // A failed open is not remembered and is tried again on the next call; only the message is
    // limited to one per path.
    if (warned_.insert(path).second) {
      std::fprintf(stderr, "zestrel: no font for text (%s): %s\n",
                   path.empty() ? "none found" : path.c_str(), TTF_GetError());
    }
    return nullptr;
  }
  open_.emplace(key, f);
  return f;
}

TextCache::Layout TextCache::build(TTF_Font* f, const std::string& text, TextAlign align,
                                   bool multiline, int boxW, std::size_t leadBytes, Rgb colour,
                                   Rgb leadColour) {
  Layout out;
  std::vector<Line> lines = breakLines(f, text, multiline, boxW);
  int skip = TTF_FontLineSkip(f);
  int height = TTF_FontHeight(f);
  auto sdlColour = [](Rgb c) {
    return SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                     255};
  };
  const SDL_Color colours[2] = {sdlColour(leadColour), sdlColour(colour)};
  out.lines = static_cast<int>(lines.size());
  out.height = lines.empty() ? 0 : (out.lines - 1) * skip + height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& ln = lines[i];
    // leadBytes counts from the start of the whole text, so it is clamped into each line. With
    // leadBytes 5, line [0, 3) is all lead and line [4, 9) splits at 5.
    std::size_t split = std::clamp(leadBytes, ln.begin, ln.end);
    const std::pair<std::size_t, std::size_t> runs[2] = {{ln.begin, split}, {split, ln.end}};
    std::vector<Piece> linePieces;
    int x = 0;
    for (int r = 0; r < 2; ++r) {
      auto [b, e] = runs[r];
      if (e <= b) continue;
      std::string part = text.substr(b, e - b);
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, part.c_str(), colours[r]);
      ++renders_;
      if (s == nullptr) continue;
      Piece p;
      p.texture.reset(SDL_CreateTextureFromSurface(renderer_, s));
      p.x = x;
      p.y = static_cast<int>(i) * skip;
      p.w = s->w;
      p.h = s->h;
      p.lead = r == 0;
      x += s->w;
      SDL_FreeSurface(s);
      if (!p.texture) continue;
      SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
      linePieces.push_back(std::move(p));
    }
    // x is now the width of both runs, so they are shifted together. A line of 60 in a box of 100
    // is centred by 20; a line wider than the box gets a negative offset.
    int offset = align == TextAlign::Left     ? 0
                 : align == TextAlign::Center ? (boxW - x) / 2
                                              : boxW - x;
    for (Piece& p : linePieces) {
      p.x += offset;
      out.pieces.push_back(std::move(p));
    }
  }
  return out;
}

const TextCache::Layout* TextCache::layout(const std::string& text, int px, bool bold,
                                           TextAlign align, bool multiline, int boxW,
                                           std::size_t leadCount, Rgb colour, Rgb leadColour) {
  px = std::clamp(px, 1, 2048);
  std::string key = text;
  key += '\x1f';
  // The key holds the size asked for, not the fitted one, so a hit skips the fitting below.
  key += std::to_string(px) + (bold ? "b" : "r") + std::to_string(static_cast<int>(align)) +
         (multiline ? "m" : "s") + std::to_string(boxW) + "/" + std::to_string(leadCount) + "/" +
         std::to_string(colour & 0xFFFFFFu);
  // Without a leading range its colour affects nothing, and leaving it out lets such layouts share
  // an entry.
  if (leadCount > 0) key += "/" + std::to_string(leadColour & 0xFFFFFFu);
  if (Layout* hit = layouts_.get(key)) return hit;
  TTF_Font* f = font(bold, px);
  if (f == nullptr) return nullptr;
  // One line wider than its box (a huge amount of cash) is set smaller until it fits, rather
  // than running over the box's neighbours.
  if (!multiline && boxW > 0) {
    // Widths do not follow the font size exactly, hence several tries; after four the last size is
    // used even if still too wide.
    for (int tries = 0; tries < 4 && px > 1; ++tries) {
      int widest = 0;
      for (std::size_t b = 0; b <= text.size();) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        int w = 0, h = 0;
        if (e > b && TTF_SizeUTF8(f, text.substr(b, e - b).c_str(), &w, &h) == 0)
          widest = std::max(widest, w);
        b = e + 1;
      }
      if (widest <= boxW) break;
      // Size 40 with a widest line of 400 in a box of 300 becomes 30. widest exceeds boxW here, so
      // it is not zero.
      px = std::max(1, static_cast<int>(static_cast<long long>(px) * boxW / widest));
      f = font(bold, px);
      if (f == nullptr) return nullptr;
    }
  }
  if (renderLog_ != nullptr) renderLog_->push_back(std::to_string(px) + ":" + text);
  Layout built =
      build(f, text, align, multiline, boxW, utf8Prefix(text, leadCount), colour, leadColour);
  built.px = px;
  // Four bytes per pixel plus a fixed 64, so that a layout without pieces still counts: one piece
  // of 200 x 30 costs 24064.
  std::size_t cost = 64;
  for (const Piece& p : built.pieces) cost += static_cast<std::size_t>(p.w) * p.h * 4;
  return &layouts_.put(key, std::move(built), cost);
}

}  // namespace zestrel::platform::sdl
