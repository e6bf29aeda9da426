/*
 * Draws a tree of display elements with SDL and lists the art and texts that such a tree needs. A
 * drawing pass first walks the tree to find the top-most opaque art that fills the canvas, then
 * walks it again in the same order, skipping what lies under that cover while still visiting its
 * children. Transforms run from local units straight to output pixels, and art and text are
 * rasterised at a few stepped scales so that an animated size reuses textures. The walks share the
 * viewport, the place counter and the cover's place, so the viewport has to be set and the cover
 * found before a walk that tests for it.
 */
#include "platform/sdl/tree_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zestrel::platform::sdl {

namespace {

// False when the two share no pixel, which callers take as "nothing shows here"; rectangles that
// merely touch count as that.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

Uint8 alphaByte(double a) {
  return static_cast<Uint8>(std::clamp(std::lround(a * 255.0), 0L, 255L));
}

// The sign is dropped, so a mirrored element asks for the same raster size as an unmirrored one.
int pixels(double v) {
  return static_cast<int>(std::lround(std::abs(v)));
}

}  // namespace

// Steps a scale so that an animation asks for few distinct rasters; the renderer stretches the
// texture over the remaining difference. Near full size the answer is 1, and below 2 it is in
// eighths with a floor of 0.125: 0.3 gives 2.4 eighths, rounded to 0.25. Larger scales use wider
// steps: 5.3 lies between 4 and 8, so the step is 0.5 and the result 5.5.
double rasterScale(double s) {
  s = std::abs(s);
  if (s > 0.7 && s < 1.45) return 1;
  if (s < 2) return std::max(0.125, std::round(s * 8) / 8);
  // Eighths of the power of two below: steps of 1/4 from 2, 1/2 from 4, 1 from 8, ...
  const double step = std::exp2(std::floor(std::log2(s))) / 8;
  return std::round(s / step) * step;
}

// Transforms all four corners, since under rotation or a negative scale any of them may be the
// outermost. Edges round outwards, so no touched pixel is lost: 10.2 to 20.1 becomes x 10, width
// 11.
SDL_Rect TreeRenderer::bounds(double lx, double ly, double lw, double lh, const Xform& xf) const {
  double xs[4], ys[4];
  xf.apply(lx, ly, xs[0], ys[0]);
  xf.apply(lx + lw, ly, xs[1], ys[1]);
  xf.apply(lx, ly + lh, xs[2], ys[2]);
  xf.apply(lx + lw, ly + lh, xs[3], ys[3]);
  double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
  double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
  return SDL_Rect{ix, iy, static_cast<int>(std::ceil(x1)) - ix,
                  static_cast<int>(std::ceil(y1)) - iy};
}

// The viewport scale is part of the root transform, so scales further down the tree include it.
// Code that needs an element's own scale divides by vp_.scale again.
TreeRenderer::Xform TreeRenderer::rootXform(const Viewport& vp) {
  Xform xf;
  xf.ox = vp.x;
  xf.oy = vp.y;
  xf.sx = xf.sy = vp.scale;
  return xf;
}

// Sets cover_ to the cover's place in drawing order, or 0 for none; places start at 1. The counter
// is reset at the end because the walk that follows counts the same elements from the start.
void TreeRenderer::findCover(const Element& root) {
  candidates_.clear();
  order_ = 0;
  cover_ = 0;
  findCoverIn(root, rootXform(vp_), SDL_Rect{vp_.x, vp_.y, vp_.w, vp_.h});
  // Top-most first: the first opaque one is the cover. Only the art of candidates that show is
  // looked at (nothing above them covers them), so this rasterises nothing a frame would not.
  for (std::size_t i = candidates_.size(); i-- > 0;) {
    const Element& e = *candidates_[i].element;
    int rw = 0, rh = 0;
    rasterSize(e, candidates_[i].xf, rw, rh);
    // Art that is missing or has transparent parts is no cover, so the search goes on to the next
    // candidate below.
    ArtCache::Art a = art_.get(e.artId, e.currentFrame(), rw, rh, e.tint);
    if (a.texture != nullptr && a.opaque) {
      cover_ = candidates_[i].order;
      break;
    }
  }
  order_ = 0;
}

void TreeRenderer::findCoverIn(const Element& e, const Xform& parent, const SDL_Rect& clip) {
  // The same pruning as drawElement, so that places in drawing order agree.
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  Uint8 alpha = alphaByte(xf.alpha);
  if (alpha == 0) return;
  ++order_;
  const SDL_Rect canvas{vp_.x, vp_.y, vp_.w, vp_.h};
  // With bars, something drawn under a cover may still show beside it, unless the cover runs on
  // into them.
  const bool coversBars = !vp_.bars() || (e.bleed == Bleed::Mirror && e.bleedArt.empty());
  // A candidate hides what is under it only if it is drawn at full alpha, upright, and not cut by
  // an ancestor's clip. Whether its pixels are opaque is left to findCover, which avoids fetching
  // art for candidates under the cover.
  if (alpha == 255 && coversBars && !e.artId.empty() && e.width > 0 && e.height > 0 &&
      xf.rot == 0 && xf.sx > 0 && xf.sy > 0 && SDL_RectEquals(&clip, &canvas)) {
    // As drawQuad places it.
    double cx = 0, cy = 0;
    xf.apply(0, 0, cx, cy);
    const long x0 = std::lround(cx), y0 = std::lround(cy);
    // The far edges are rounded as sums, not as a rounded size added to a rounded origin; a
    // one-pixel disagreement with drawQuad could leave an uncovered strip where the things below
    // were skipped.
    const long x1 = std::lround(cx + e.width * xf.sx), y1 = std::lround(cy + e.height * xf.sy);
    if (x0 <= canvas.x && y0 <= canvas.y && x1 >= canvas.x + canvas.w &&
        y1 >= canvas.y + canvas.h) {
      candidates_.push_back({&e, xf, order_});
    }
  }
  if (e.children().empty()) return;
  SDL_Rect inner = clip;
  // An empty clip ends the walk before the children are counted, as it does in drawElement.
  if (e.clipsChildren && !intersect(bounds(0, 0, e.width, e.height, xf), clip, inner)) return;
  for (const ElementPtr& child : e.children()) findCoverIn(*child, xf, inner);
}

// Runs the cover search without drawing. It replaces vp_ and the cover found earlier, and may
// fetch art.
bool TreeRenderer::coversCanvas(const Element& root, const Viewport& vp) {
  vp_ = vp;
  findCover(root);
  return cover_ > 0;
}

// Returns the number of texture copies made; bleed fills are not counted. The renderer's clip is
// set to the canvas first because drawElement expects it to match the clip passed in.
std::size_t TreeRenderer::draw(const Element& root, const Viewport& vp) {
  vp_ = vp;
  copies_ = 0;
  findCover(root);
  SDL_Rect canvas{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderSetClipRect(renderer_, &canvas);
  drawElement(root, rootXform(vp), canvas);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return copies_;
}

// Draws art as one quad, or run by run when it is upright and at raster size, so that opaque runs
// can skip blending. Turned or mirrored art is blended even when opaque.
void TreeRenderer::drawArt(const ArtCache::Art& art, double lw, double lh, Uint8 alpha,
                           const Xform& xf, const SDL_Rect& clip) {
  SDL_SetTextureAlphaMod(art.texture, alpha);
  const bool straight = xf.rot == 0 && xf.sx > 0 && xf.sy > 0;
  // Runs only 1:1: scaled pieces would be filtered separately and could show seams.
  const bool oneToOne = std::abs(lw * xf.sx - art.w) < 0.5 && std::abs(lh * xf.sy - art.h) < 0.5;
  if (!straight || !oneToOne || art.runs == nullptr || art.runs->empty()) {
    SDL_SetTextureBlendMode(art.texture, art.opaque && alpha == 255 && straight
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
    drawQuad(art.texture, nullptr, 0, 0, lw, lh, xf, clip);
    return;
  }
  // Local units per raster pixel, to place a run given in pixels: a 100-unit box with a 150-pixel
  // raster puts a run at pixel 30 at unit 20.
  const double kx = lw / art.w, ky = lh / art.h;
  for (const ArtRun& run : *art.runs) {
    if (run.src.w <= 0 || run.src.h <= 0) continue;
    SDL_SetTextureBlendMode(art.texture,
                            run.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawQuad(art.texture, &run.src, run.src.x * kx, run.src.y * ky, run.src.w * kx, run.src.h * ky,
             xf, clip);
  }
}

// The clip passed here only decides whether the quad is skipped; pixels are cut by the clip
// rectangle the caller has set on the renderer. A null src means the whole texture.
void TreeRenderer::drawQuad(SDL_Texture* tex, const SDL_Rect* src, double lx, double ly, double lw,
                            double lh, const Xform& xf, const SDL_Rect& clip) {
  double cx = 0, cy = 0;
  xf.apply(lx, ly, cx, cy);
  double w = lw * xf.sx, h = lh * xf.sy;
  if (std::abs(w) < 0.5 || std::abs(h) < 0.5) return;
  SDL_Rect box = bounds(lx, ly, lw, lh, xf);
  SDL_Rect seen;
  if (!intersect(box, clip, seen)) return;
  ++copies_;
  if (xf.rot == 0 && w > 0 && h > 0) {
    // Snap both edges to whole pixels: neighbouring tiles meet without seams and 1:1 rasters stay
    // sharp.
    int x0 = static_cast<int>(std::lround(cx)), y0 = static_cast<int>(std::lround(cy));
    // The width is the difference of two rounded edges. From 10.4 with width 5.3 the quad spans 10
    // to 16, and a neighbour starting at 15.7 also begins at 16.
    SDL_Rect dst{x0, y0, static_cast<int>(std::lround(cx + w)) - x0,
                 static_cast<int>(std::lround(cy + h)) - y0};
    SDL_RenderCopy(renderer_, tex, src, &dst);
    return;
  }
  int flip = SDL_FLIP_NONE;
  SDL_FRect dst{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(std::abs(w)),
                static_cast<float>(std::abs(h))};
  SDL_FPoint centre{0, 0};
  // SDL takes a positive size plus a flip flag, so the rectangle moves to the other side of the
  // origin and the pivot moves back onto it. With cx 100 and w -40, dst.x is 60 and centre.x is
  // 40, so rotation still turns about 100.
  if (w < 0) {
    flip |= SDL_FLIP_HORIZONTAL;
    dst.x -= dst.w;
    centre.x = dst.w;
  }
  if (h < 0) {
    flip |= SDL_FLIP_VERTICAL;
    dst.y -= dst.h;
    centre.y = dst.h;
  }
  SDL_RenderCopyExF(renderer_, tex, src, &dst, xf.rot, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

// Fills out for raster scale q, or returns false and leaves it untouched when the text is empty or
// the font would round to under one pixel. Font size and box width use the same unit, so wrapping
// stays close to the same across scales.
bool TreeRenderer::textRequest(const Element& e, double q, TextCache::Request& out) const {
  const TextStyle& st = e.textStyle;
  const double unit = vp_.scale * q;  // raster pixels per local unit
  const int px = static_cast<int>(std::lround(st.size * unit));
  if (px < 1 || e.text().empty()) return false;
  out = {e.text(),    px,           st.bold,
         st.align,    st.multiline, static_cast<int>(std::lround(e.width * unit)),
         e.leadCount, e.textColor,  e.leadColor};
  return true;
}

void TreeRenderer::drawText(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip) {
  const TextStyle& st = e.textStyle;
  // The vertical scale alone picks the font size; a different horizontal scale stretches the
  // finished glyphs in drawQuad.
  double q = rasterScale(xf.sy / vp_.scale);
  double unit = vp_.scale * q;  // raster pixels per local unit
  TextCache::Request req;
  if (!textRequest(e, q, req)) return;
  // The layout is valid only until the next layout() call, so its pieces are drawn straight away.
  const TextCache::Layout* layout = text_.layout(req);
  if (layout == nullptr) return;
  // Single-line text is centred in the box's height: a 30-pixel layout at unit 1.5 is 20 units
  // high, so in a 40-unit box it starts at 10. Text taller than its box gets a negative top and
  // sticks out equally at both ends.
  double top = st.multiline ? 0 : (e.height - layout->height / unit) / 2;
  for (const TextCache::Piece& p : layout->pieces) {
    SDL_SetTextureAlphaMod(p.texture.get(), alpha);
    drawQuad(p.texture.get(), nullptr, p.x / unit, top + p.y / unit, p.w / unit, p.h / unit, xf,
             clip);
  }
}

// Each axis is stepped by itself. A 100-unit width at viewport scale 1.5, enlarged to 1.2, still
// asks for 150 pixels because 1.2 steps to 1.
void TreeRenderer::rasterSize(const Element& e, const Xform& xf, int& w, int& h) const {
  w = pixels(e.width * vp_.scale * rasterScale(xf.sx / vp_.scale));
  h = pixels(e.height * vp_.scale * rasterScale(xf.sy / vp_.scale));
}

// Tells whether the art is off its resting raster size, the condition under which another size may
// stand in for it. Art at rest is asked for exactly.
bool TreeRenderer::scaled(const Xform& xf) const {
  return rasterScale(xf.sx / vp_.scale) != 1 || rasterScale(xf.sy / vp_.scale) != 1;
}

// Lists the art that drawing this tree now would need at exact size. The cover is found first so
// that hidden art is left out; texts are not listed.
void TreeRenderer::collect(const Element& root, const Viewport& vp,
                           std::vector<ArtCache::Request>& out) {
  vp_ = vp;
  findCover(root);
  collectElement(root, rootXform(vp), SDL_Rect{vp.x, vp.y, vp.w, vp.h}, out);
}

// Lists what may show later, so neither visibility, clipping nor a cover leaves anything out.
// Requests already in out stay in front, then come those of shown elements, then those of hidden
// ones. A null texts skips the texts.
void TreeRenderer::collectAhead(const Element& root, const Viewport& vp,
                                std::vector<ArtCache::Request>& out,
                                std::vector<TextCache::Request>* texts) {
  vp_ = vp;
  AheadLists lists{std::move(out), {}, texts};
  collectAheadElement(root, rootXform(vp), true, lists);
  out = std::move(lists.shown);
  out.insert(out.end(), std::make_move_iterator(lists.hidden.begin()),
             std::make_move_iterator(lists.hidden.end()));
}

void TreeRenderer::collectAheadElement(const Element& e, const Xform& parent, bool shown,
                                       AheadLists& lists) {
  Xform xf = compose(parent, e);
  shown = shown && e.visible && e.alpha > 0;
  // Small now (a notice waiting to pop in): the raster scales it passes on the way to full size.
  std::vector<double> growing;
  const double q = rasterScale(xf.sx / vp_.scale);
  if (q < 1 && q == rasterScale(xf.sy / vp_.scale)) {
    // From q 0.25 this gives 0.375, 0.5 and 0.625. It stops there because from just above 0.7
    // rasterScale gives 1, the resting size requested separately below.
    for (double g = q + 0.125; g < 0.7; g += 0.125) growing.push_back(g);
  }
  if (lists.texts != nullptr && e.hasText()) {
    TextCache::Request req;
    const double qy = rasterScale(xf.sy / vp_.scale);
    for (double tq : {qy, 1.0}) {
      if (textRequest(e, tq, req)) lists.texts->push_back(req);
      // At a raster scale of 1 both entries are the same request, so the second is dropped.
      if (qy == 1.0) break;
    }
    for (double g : growing)
      if (textRequest(e, g, req)) lists.texts->push_back(req);
  }
  if (!e.artId.empty() && e.width > 0 && e.height > 0) {
    auto& out = shown ? lists.shown : lists.hidden;
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    const int restW = pixels(e.width * vp_.scale), restH = pixels(e.height * vp_.scale);
    // The current frame first: it is the likeliest to show.
    const int current = e.currentFrame();
    for (int i = 0; i < e.totalFrames(); ++i) {
      // Frames are numbered from 1. With current 3 of 4 the order is 3, 1, 2, 4, so the current
      // frame is not listed twice.
      const int f = i == 0 ? current : (i < current ? i : i + 1);
      if (rw > 0 && rh > 0) out.push_back({e.artId, f, rw, rh, e.tint});
      if ((restW != rw || restH != rh) && restW > 0 && restH > 0)
        out.push_back({e.artId, f, restW, restH, e.tint});
      for (double g : growing) {
        const int gw = pixels(e.width * vp_.scale * g), gh = pixels(e.height * vp_.scale * g);
        if (gw > 0 && gh > 0) out.push_back({e.artId, f, gw, gh, e.tint});
      }
      if (e.bleed == Bleed::Mirror && !e.bleedArt.empty() && vp_.bars() && rw > 0 && rh > 0)
        out.push_back({e.bleedArt, f, rw, rh, e.tint});
    }
  }
  for (const ElementPtr& child : e.children()) collectAheadElement(*child, xf, shown, lists);
}

void TreeRenderer::collectElement(const Element& e, const Xform& parent, const SDL_Rect& clip,
                                  std::vector<ArtCache::Request>& out) {
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  if (alphaByte(xf.alpha) == 0) return;
  SDL_Rect seen;
  // uncovered() stands first so that it is called for elements without art too, as in drawElement;
  // calling it for fewer would shift the places compared with the cover.
  if (uncovered() && !e.artId.empty() && e.width > 0 && e.height > 0 &&
      intersect(bounds(0, 0, e.width, e.height, xf), clip, seen)) {
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    const bool standsIn =
        standIns_ && scaled(xf) && art_.canStandIn(e.artId, e.currentFrame(), e.tint);
    if (rw > 0 && rh > 0 && !standsIn) out.push_back({e.artId, e.currentFrame(), rw, rh, e.tint});
    if (rw > 0 && rh > 0 && e.bleed == Bleed::Mirror && !e.bleedArt.empty() && vp_.bars())
      out.push_back({e.bleedArt, e.currentFrame(), rw, rh, e.tint});
  }
  if (e.children().empty()) return;
  SDL_Rect inner = clip;
  if (e.clipsChildren && !intersect(bounds(0, 0, e.width, e.height, xf), clip, inner)) return;
  for (const ElementPtr& child : e.children()) collectElement(*child, xf, inner, out);
}

// Paints art, text and bleed, then the children on top. On entry the renderer's clip must equal
// clip, and it does again on return.
void TreeRenderer::drawElement(const Element& e, const Xform& parent, const SDL_Rect& clip) {
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  Uint8 alpha = alphaByte(xf.alpha);
  if (alpha == 0) return;
  // Asked once per element, after the same pruning as in findCoverIn. A covered element paints
  // nothing itself but its children are still visited, since the cover may be one of them or lie
  // beneath them.
  const bool drawn = uncovered();

  if (drawn && !e.artId.empty() && e.width > 0 && e.height > 0) {
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    SDL_Rect box = bounds(0, 0, e.width, e.height, xf);
    SDL_Rect seen;
    if (rw > 0 && rh > 0 && intersect(box, clip, seen)) {
      ArtCache::Art a =
          art_.get(e.artId, e.currentFrame(), rw, rh, e.tint, alpha, standIns_ && scaled(xf));
      // When the alpha is already in the texture's pixels, 255 is passed so that it is not applied
      // twice.
      if (a.texture != nullptr) drawArt(a, e.width, e.height, a.alphaBaked ? 255 : alpha, xf, clip);
    }
  }
  if (drawn && e.hasText()) drawText(e, xf, alpha, clip);
  if (drawn && e.bleed != Bleed::None && vp_.bars()) drawBleed(e, xf, alpha, clip);

  if (e.children().empty()) return;
  SDL_Rect inner = clip;
  if (e.clipsChildren) {
    if (!intersect(bounds(0, 0, e.width, e.height, xf), clip, inner)) return;
    SDL_RenderSetClipRect(renderer_, &inner);
  }
  for (const ElementPtr& child : e.children()) drawElement(*child, xf, inner);
  if (e.clipsChildren) SDL_RenderSetClipRect(renderer_, &clip);
}

// Extends an element into the letterbox bars, by a plain colour or by mirrored copies. The clip is
// widened to the whole output for this and must be put back, or later siblings could paint over
// the bars.
void TreeRenderer::drawBleed(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip) {
  if (e.width <= 0 || e.height <= 0 || xf.rot != 0) return;
  const SDL_Rect out = vp_.output();
  const SDL_Rect box = bounds(0, 0, e.width, e.height, xf);
  SDL_RenderSetClipRect(renderer_, &out);
  if (e.bleed == Bleed::Fill) {
    const Uint8 a = alphaByte(alpha / 255.0 * e.bleedAlpha);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(e.bleedColor >> 16),
                           static_cast<Uint8>(e.bleedColor >> 8), static_cast<Uint8>(e.bleedColor),
                           a);
    // Around the box: full-height columns beside it, then the rows above and below it.
    const int x1 = box.x + box.w, y1 = box.y + box.h;
    // The four parts do not overlap, so a translucent colour is not blended twice at the corners.
    // Where the box reaches or passes an edge of the output, the size is zero or negative and the
    // part is skipped.
    const SDL_Rect parts[4] = {{out.x, out.y, box.x - out.x, out.h},
                               {x1, out.y, out.x + out.w - x1, out.h},
                               {box.x, out.y, box.w, box.y - out.y},
                               {box.x, y1, box.w, out.y + out.h - y1}};
    for (const SDL_Rect& r : parts)
      if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
  } else {
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    const std::string& id = e.bleedArt.empty() ? e.artId : e.bleedArt;
    ArtCache::Art a = art_.get(id, e.currentFrame(), rw, rh, e.tint, alpha, false);
    if (a.texture != nullptr) {
      // The box flipped about each of its edges: left, right, above, below.
      const double w = e.width * xf.sx, h = e.height * xf.sy;
      // A negative scale draws back from the origin, so the near copies keep it and the far ones
      // start two sizes away. For a box at 20 with width 960, the left copy spans -940 to 20, and
      // the right one, from 1940, spans 980 to 1940.
      const std::pair<double, double> origins[4] = {
          {xf.ox, xf.oy}, {xf.ox + 2 * w, xf.oy}, {xf.ox, xf.oy}, {xf.ox, xf.oy + 2 * h}};
      for (int i = 0; i < 4; ++i) {
        Xform m = xf;
        m.ox = origins[i].first;
        m.oy = origins[i].second;
        if (i < 2)
          m.sx = -xf.sx;
        else
          m.sy = -xf.sy;
        drawArt(a, e.width, e.height, a.alphaBaked ? 255 : alpha, m, out);
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace zestrel::platform::sdl
