#pragma once
// Text as textures, with SDL2_ttf and DejaVu Sans. A text box is laid out into lines (wrapped at
// the box width when multiline, else one line per '\n'), each line into at most two runs: the
// leading range (drawn in leadColor) and the rest (textColor). Runs are rendered in their own
// colours rather than white under a colour mod: a modulated copy is several times slower on the
// software renderer, and colours change far less often than frames are drawn. Layouts are cached
// by (text, pixel size, style, box width, lead count, colours) in an LRU cache bounded by texture
// memory.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/display.hpp"
#include "platform/sdl/app_paths.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/lru_cache.hpp"

namespace zestrel::platform::sdl {

/// Byte length of the first n UTF-8 code points of s (all of s when it has fewer).
std::size_t utf8Prefix(const std::string& s, std::size_t n);

class TextCache {
 public:
  /// The bound on texture memory at a pixel scale of 1; it grows with the pixel area up to
  /// kMaxBudgetBytes (setPixelScale).
  static constexpr std::size_t kBudgetBytes = 8u << 20;
  static constexpr std::size_t kMaxBudgetBytes = 128u << 20;

  struct Piece {
    TexturePtr texture;              ///< Glyphs in their colour on transparent.
    int x = 0, y = 0, w = 0, h = 0;  ///< Pixels, relative to the box's top-left corner.
    bool lead = false;               ///< Part of the leading range.
  };
  struct Layout {
    std::vector<Piece> pieces;
    int lines = 0;
    int height = 0;  ///< Pixels from the first line's top to the last line's bottom.
    /// The font size it was set at: smaller than asked when one line would not fit its box.
    int px = 0;
  };

  TextCache(SDL_Renderer* renderer, FontFiles fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Lays out text at a font size of px pixels in a box boxW pixels wide. nullptr when no font
  /// can be opened. Valid until the next call.
  const Layout* layout(const std::string& text, int px, bool bold, TextAlign align, bool multiline,
                       int boxW, std::size_t leadCount, Rgb colour, Rgb leadColour);
  /// A text box's layout, as layout() takes it (a list of texts to lay out ahead).
  struct Request {
    std::string text;
    int px = 0;
    bool bold = true;
    TextAlign align = TextAlign::Center;
    bool multiline = false;
    int boxW = 0;
    std::size_t leadCount = 0;
    Rgb colour = 0xFFFFFF, leadColour = 0xFFFFFF;
  };
  const Layout* layout(const Request& r) {
    return layout(r.text, r.px, r.bold, r.align, r.multiline, r.boxW, r.leadCount, r.colour,
                  r.leadColour);
  }
  /// Sets the budget for this pixel scale (see kBudgetBytes).
  void setPixelScale(double scale);
  std::size_t budget() const { return layouts_.budget(); }
  /// Drops every layout and font (the pixel scale changed).
  void clear();

  bool hasFont() const { return !fonts_.regular.empty(); }
  std::uint64_t renderCount() const { return renders_; }
  std::size_t bytes() const { return layouts_.cost(); }
  /// Each text laid out anew is appended to log as "px:text"; null: none are recorded.
  void setRenderLog(std::vector<std::string>* log) { renderLog_ = log; }

 private:
  TTF_Font* font(bool bold, int px);
  Layout build(TTF_Font* font, const std::string& text, TextAlign align, bool multiline, int boxW,
               std::size_t leadBytes, Rgb colour, Rgb leadColour);

  SDL_Renderer* renderer_;
  FontFiles fonts_;
  std::map<std::pair<bool, int>, TTF_Font*> open_;
  LruCache<Layout> layouts_{kBudgetBytes};
  std::unordered_set<std::string> warned_;
  std::uint64_t renders_ = 0;
  std::vector<std::string>* renderLog_ = nullptr;
};

}  // namespace zestrel::platform::sdl
