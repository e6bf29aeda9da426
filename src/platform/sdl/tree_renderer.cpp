#include "platform/sdl/tree_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zestrel::platform::sdl {

namespace {

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

Uint8 alphaByte(double a) {
  return static_cast<Uint8>(std::clamp(std::lround(a * 255.0), 0L, 255L));
}

int pixels(double v) {
  return static_cast<int>(std::lround(std::abs(v)));
}

}  // namespace

double rasterScale(double s) {
  s = std::abs(s);
  if (s > 0.7 && s < 1.45) return 1;
  return std::max(0.125, std::round(s * 8) / 8);
}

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

bool TreeRenderer::coversCanvas(const Element& root, const Viewport& vp) {
  auto plain = [](const Element& e) {
    return e.visible && e.alpha >= 1 && e.rotation == 0 && e.scaleX > 0 && e.scaleY > 0;
  };
  if (!plain(root) || !root.artId.empty() || root.hasText() || root.children().empty()) {
    return false;
  }
  const Element& bg = *root.children().front();
  if (!plain(bg) || bg.artId.empty()) return false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bg.localToStage(0, 0, x0, y0);
  bg.localToStage(bg.width, bg.height, x1, y1);
  if (x0 > 0 || y0 > 0 || x1 < Stage::kWidth || y1 < Stage::kHeight) return false;
  const double sx = root.scaleX * bg.scaleX, sy = root.scaleY * bg.scaleY;
  int rw = pixels(bg.width * vp.scale * rasterScale(sx));
  int rh = pixels(bg.height * vp.scale * rasterScale(sy));
  return art_.get(bg.artId, bg.currentFrame(), rw, rh, bg.tint).opaque;
}

std::size_t TreeRenderer::draw(const Element& root, const Viewport& vp) {
  vp_ = vp;
  copies_ = 0;
  Xform xf;
  xf.ox = vp.x;
  xf.oy = vp.y;
  xf.sx = xf.sy = vp.scale;
  SDL_Rect canvas{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderSetClipRect(renderer_, &canvas);
  drawElement(root, xf, canvas);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return copies_;
}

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
  const double kx = lw / art.w, ky = lh / art.h;
  for (const ArtRun& run : *art.runs) {
    if (run.src.w <= 0 || run.src.h <= 0) continue;
    SDL_SetTextureBlendMode(art.texture,
                            run.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawQuad(art.texture, &run.src, run.src.x * kx, run.src.y * ky, run.src.w * kx, run.src.h * ky,
             xf, clip);
  }
}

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
    SDL_Rect dst{x0, y0, static_cast<int>(std::lround(cx + w)) - x0,
                 static_cast<int>(std::lround(cy + h)) - y0};
    SDL_RenderCopy(renderer_, tex, src, &dst);
    return;
  }
  int flip = SDL_FLIP_NONE;
  SDL_FRect dst{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(std::abs(w)),
                static_cast<float>(std::abs(h))};
  SDL_FPoint centre{0, 0};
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

void TreeRenderer::drawText(const Element& e, const Xform& xf, Uint8 alpha, const SDL_Rect& clip) {
  const TextStyle& st = e.textStyle;
  double q = rasterScale(xf.sy / vp_.scale);
  double unit = vp_.scale * q;  // raster pixels per local unit
  int px = static_cast<int>(std::lround(st.size * unit));
  if (px < 1 || e.text().empty()) return;
  int boxW = static_cast<int>(std::lround(e.width * unit));
  const TextCache::Layout* layout = text_.layout(e.text(), px, st.bold, st.align, st.multiline,
                                                 boxW, e.leadCount, e.textColor, e.leadColor);
  if (layout == nullptr) return;
  double top = st.multiline ? 0 : (e.height - layout->height / unit) / 2;
  for (const TextCache::Piece& p : layout->pieces) {
    SDL_SetTextureAlphaMod(p.texture.get(), alpha);
    drawQuad(p.texture.get(), nullptr, p.x / unit, top + p.y / unit, p.w / unit, p.h / unit, xf,
             clip);
  }
}

TreeRenderer::Xform TreeRenderer::compose(const Xform& parent, const Element& e) {
  Xform xf;
  parent.apply(e.x, e.y, xf.ox, xf.oy);
  xf.sx = parent.sx * e.scaleX;
  xf.sy = parent.sy * e.scaleY;
  xf.rot = parent.rot + e.rotation;
  if (xf.rot != 0) {
    double rad = xf.rot * std::numbers::pi / 180.0;
    xf.cs = std::cos(rad);
    xf.sn = std::sin(rad);
  }
  xf.alpha = parent.alpha * std::min(e.alpha, 1.0);
  return xf;
}

void TreeRenderer::rasterSize(const Element& e, const Xform& xf, int& w, int& h) const {
  w = pixels(e.width * vp_.scale * rasterScale(xf.sx / vp_.scale));
  h = pixels(e.height * vp_.scale * rasterScale(xf.sy / vp_.scale));
}

void TreeRenderer::collect(const Element& root, const Viewport& vp,
                           std::vector<ArtCache::Request>& out) {
  vp_ = vp;
  Xform xf;
  xf.ox = vp.x;
  xf.oy = vp.y;
  xf.sx = xf.sy = vp.scale;
  collectElement(root, xf, SDL_Rect{vp.x, vp.y, vp.w, vp.h}, out);
}

void TreeRenderer::collectElement(const Element& e, const Xform& parent, const SDL_Rect& clip,
                                  std::vector<ArtCache::Request>& out) {
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  if (alphaByte(xf.alpha) == 0) return;
  SDL_Rect seen;
  if (!e.artId.empty() && e.width > 0 && e.height > 0 &&
      intersect(bounds(0, 0, e.width, e.height, xf), clip, seen)) {
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    if (rw > 0 && rh > 0) out.push_back({e.artId, e.currentFrame(), rw, rh, e.tint});
  }
  if (e.children().empty()) return;
  SDL_Rect inner = clip;
  if (e.clipsChildren && !intersect(bounds(0, 0, e.width, e.height, xf), clip, inner)) return;
  for (const ElementPtr& child : e.children()) collectElement(*child, xf, inner, out);
}

void TreeRenderer::drawElement(const Element& e, const Xform& parent, const SDL_Rect& clip) {
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  Uint8 alpha = alphaByte(xf.alpha);
  if (alpha == 0) return;

  if (!e.artId.empty() && e.width > 0 && e.height > 0) {
    int rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    SDL_Rect box = bounds(0, 0, e.width, e.height, xf);
    SDL_Rect seen;
    if (rw > 0 && rh > 0 && intersect(box, clip, seen)) {
      ArtCache::Art a = art_.get(e.artId, e.currentFrame(), rw, rh, e.tint, alpha);
      if (a.texture != nullptr) drawArt(a, e.width, e.height, a.alphaBaked ? 255 : alpha, xf, clip);
    }
  }
  if (e.hasText()) drawText(e, xf, alpha, clip);

  if (e.children().empty()) return;
  SDL_Rect inner = clip;
  if (e.clipsChildren) {
    if (!intersect(bounds(0, 0, e.width, e.height, xf), clip, inner)) return;
    SDL_RenderSetClipRect(renderer_, &inner);
  }
  for (const ElementPtr& child : e.children()) drawElement(*child, xf, inner);
  if (e.clipsChildren) SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace zestrel::platform::sdl
