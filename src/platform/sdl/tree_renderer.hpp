#pragma once
// Draws a display tree into the canvas rect of the output: each visible element (visible and alpha
// above 0, with every ancestor), bottom child first, as its art for its current frame, then its
// text, then its children. Positions, scales and rotations compose down the tree (an element's
// box is (0, 0)-(width, height) in its own space; rotation turns about its origin), alpha
// multiplies down the tree. clipsChildren clips the children to the element's box (its
// axis-aligned bounds when rotated), inside the parent's clip; everything is clipped to the canvas
// so the letterbox bars stay clear.
//
// Raster sizes: art and text are rasterised at the pixel size they are shown at, with one
// exception: a scale between 0.7 and 1.45 (a press swell, a bounce) reuses the 1:1 raster and is
// stretched on the fly, so animating a scale never rasterises every frame. Other scales snap to
// eighths. collect() lists the art a frame is about to need, so that a new screen's rasters can be
// made on several threads at once before it is drawn (ArtCache::prefetch).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display.hpp"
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

  /// Draws root and its subtree. Does not clear or present. Returns the number of texture copies.
  std::size_t draw(const Element& root, const Viewport& vp);
  /// The art draw() would rasterise for root's subtree now (visible and inside the clips).
  void collect(const Element& root, const Viewport& vp, std::vector<ArtCache::Request>& out);
  /// Whether the bottom-most thing root draws is opaque art over the whole canvas (a background),
  /// so that clearing the canvas first would be wasted work.
  bool coversCanvas(const Element& root, const Viewport& vp);

 private:
  /// Local space of an element in output pixels: p = origin + R(rot) * (lx * sx, ly * sy).
  struct Xform {
    double ox = 0, oy = 0;
    double sx = 1, sy = 1;
    double rot = 0;  ///< Degrees clockwise.
    double cs = 1, sn = 0;
    double alpha = 1;
    void apply(double lx, double ly, double& px, double& py) const {
      double ax = lx * sx, ay = ly * sy;
      px = ox + ax * cs - ay * sn;
      py = oy + ax * sn + ay * cs;
    }
  };

  static Xform compose(const Xform& parent, const Element& e);
  void rasterSize(const Element& e, const Xform& xf, int& w, int& h) const;
  void collectElement(const Element& e, const Xform& parent, const SDL_Rect& clip,
                      std::vector<ArtCache::Request>& out);
  void drawElement(const Element& e, const Xform& parent, const SDL_Rect& clip);
  void drawText(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip);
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
};

}  // namespace zestrel::platform::sdl
