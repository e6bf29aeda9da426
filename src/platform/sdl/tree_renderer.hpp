#pragma once
// Draws a display tree into the canvas rect of the output: each visible element (visible and alpha
// above 0, with every ancestor), bottom child first, as its art for its current frame, then its
// text, then its children. Positions, scales and rotations compose down the tree (an element's
// box is (0, 0)-(width, height) in its own space; rotation turns about its origin), alpha
// multiplies down the tree. clipsChildren clips the children to the element's box (its
// axis-aligned bounds when rotated), inside the parent's clip; everything is clipped to the canvas,
// but for what a bleeding element (display.hpp's Bleed) draws into the bars beside it, right after
// its own art.
//
// Raster sizes: art and text are rasterised at the pixel size they are shown at, with one
// exception: a scale between 0.7 and 1.45 (a press swell, a bounce) reuses the 1:1 raster and is
// stretched on the fly, so animating a scale never rasterises every frame. Other scales snap to
// eighths, and from 2 up to eighths of the power of two below (1/4 steps from 2, 1/2 from 4, ...):
// art growing far (a particle ring) passes a few dozen raster sizes, each stretched by at most
// 1/16. collect() lists the art a frame is about to need, so that a new screen's rasters can be
// made on several threads at once before it is drawn (ArtCache::prefetch).
//
// What may show next: collectAhead() lists every art frame on the tree, hidden elements and
// frames not showing now included, at the size it would have now, at its size unscaled, and for
// art that is small now (a notice waiting to pop in) the sizes in between, for ArtCache::ahead. A
// screen that is not showing yet gets its art ready by being on the tree, hidden; art that is not
// on any tree is listed by the window backend from the art folders.
//
// Stand-ins (setStandIns, the real-time loop): art scaled to a size it has no raster of yet is
// drawn stretched from a size it has while the loader makes the new one, so that art growing
// through many sizes (a particle ring) never stalls a frame.
//
// Covers: the top-most element drawn as opaque art over the whole canvas (a full-screen window,
// the opening splash) hides everything drawn before it, which is then neither drawn nor collected.
// With bars, only an element that mirrors its own art into them covers them as well.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display.hpp"
#include "platform/render_xform.hpp"
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/video.hpp"

namespace zestrel::platform::sdl {

/// The raster scale for an element shown at scale s (see above).
double rasterScale(double s);

class TreeRenderer {
 public:
  TreeRenderer(SDL_Renderer* renderer, ArtCache& art, TextCache& text)
      : renderer_(renderer), art_(art), text_(text) {}

  /// Scaled art whose size is not rasterised yet is drawn from another size of it meanwhile
  /// (ArtCache::get's standIn); off: every frame draws exact rasters.
  void setStandIns(bool on) { standIns_ = on; }

  /// Draws root and its subtree. Does not clear or present. Returns the number of texture copies.
  std::size_t draw(const Element& root, const Viewport& vp);
  /// The art draw() would rasterise for root's subtree now (visible and inside the clips).
  void collect(const Element& root, const Viewport& vp, std::vector<ArtCache::Request>& out);
  /// Every art frame of root's subtree that may show (see above), the ones showing first, and
  /// when texts is given the text boxes' layouts in the same way.
  void collectAhead(const Element& root, const Viewport& vp, std::vector<ArtCache::Request>& out,
                    std::vector<TextCache::Request>* texts = nullptr);
  /// Whether the bottom-most thing root draws is opaque art over the whole canvas (a background),
  /// or something drawn later covers it, so that clearing the canvas first would be wasted work.
  bool coversCanvas(const Element& root, const Viewport& vp);

 private:
  using Xform = RenderXform;

  static Xform compose(const Xform& parent, const Element& e) { return parent.child(e); }
  void rasterSize(const Element& e, const Xform& xf, int& w, int& h) const;
  /// Whether e is drawn at a raster scale other than 1 (and may stand in with another size).
  bool scaled(const Xform& xf) const;
  void collectElement(const Element& e, const Xform& parent, const SDL_Rect& clip,
                      std::vector<ArtCache::Request>& out);
  struct AheadLists {
    std::vector<ArtCache::Request> shown, hidden;
    std::vector<TextCache::Request>* texts;
  };
  void collectAheadElement(const Element& e, const Xform& parent, bool shown, AheadLists& out);
  /// The layout request of e's text at raster scale q (0: none).
  bool textRequest(const Element& e, double q, TextCache::Request& out) const;
  /// Finds the cover of root's subtree: sets cover_ to its place in drawing order (0: none).
  void findCover(const Element& root);
  void findCoverIn(const Element& e, const Xform& parent, const SDL_Rect& clip);
  /// Counts e in drawing order; whether it is drawn (not under the cover).
  bool uncovered() { return ++order_ >= cover_; }
  static Xform rootXform(const Viewport& vp);
  void drawElement(const Element& e, const Xform& parent, const SDL_Rect& clip);
  void drawText(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip);
  /// What e draws beyond the canvas (its Bleed), into the whole output; clip is restored after.
  void drawBleed(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip);
  /// Copies a texture onto the local rect (lx, ly, lw, lh), unless it lies outside the clip.
  void drawQuad(SDL_Texture* tex, const SDL_Rect* src, double lx, double ly, double lw, double lh,
                const Xform& xf, const SDL_Rect& clip);
  void drawArt(const ArtCache::Art& art, double lw, double lh, Uint8 alpha, const Xform& xf,
               const SDL_Rect& clip);
  SDL_Rect bounds(double lx, double ly, double lw, double lh, const Xform& xf) const;

  SDL_Renderer* renderer_;
  ArtCache& art_;
  TextCache& text_;
  Viewport vp_;
  std::size_t copies_ = 0;
  bool standIns_ = false;
  std::size_t order_ = 0;  ///< Elements passed in drawing order so far.
  std::size_t cover_ = 0;  ///< Place of the cover in drawing order; 0: none.
  struct Candidate {
    const Element* element;
    Xform xf;
    std::size_t order;
  };
  std::vector<Candidate> candidates_;  ///< Possible covers, in drawing order.
};

}  // namespace zestrel::platform::sdl
