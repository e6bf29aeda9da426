#include "platform/web/canvas_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

namespace {

// Rounds to the nearest of 256 steps: 0.5 gives 127.5 and so 128. Below half a step the result is
// 0, and element() then drops the whole subtree.
double alphaByte(double a) {
  return std::clamp(std::round(a * 255.0), 0.0, 255.0);
}

double pixels(double v) {
  return std::round(std::abs(v));
}

}  // namespace

Viewport Viewport::fit(int pixelsW, int pixelsH, const Insets& safe) {
  Viewport vp;
  const double areaW = pixelsW - safe.left - safe.right, areaH = pixelsH - safe.top - safe.bottom;
  vp.scale = std::min(areaW / Stage::kWidth, areaH / Stage::kHeight);
  if (!(vp.scale > 0)) vp.scale = 1;
  vp.w = std::round(Stage::kWidth * vp.scale);
  vp.h = std::round(Stage::kHeight * vp.scale);
  vp.x = std::round(safe.left + (areaW - vp.w) / 2);
  vp.y = std::round(safe.top + (areaH - vp.h) / 2);
  vp.pageW = pixelsW;
  vp.pageH = pixelsH;
  return vp;
}

// The sign is dropped, so mirrored elements share the raster of plain ones. 1.2 gives 1, 2.3 gives
// 18 / 8 = 2.25, and 0.01 is held at 0.125 so that the raster does not shrink to nothing.
double rasterScale(double s) {
  s = std::abs(s);
  if (s > 0.7 && s < 1.45) return 1;
  return std::max(0.125, std::round(s * 8) / 8);
}

void CanvasRenderer::begin(const Viewport& vp) {
  vp_ = vp;
  cmds_.clear();
  draws_ = 0;
  // A non-empty clip cannot equal this empty one, so the frame's first draw records its clip.
  clip_ = Rect{0, 0, 0, 0};
}

void CanvasRenderer::add(const Element& root) {
  Xform xf;
  xf.ox = vp_.x;
  xf.oy = vp_.y;
  xf.sx = xf.sy = vp_.scale;
  Rect canvas{vp_.x, vp_.y, vp_.x + vp_.w, vp_.y + vp_.h};
  element(root, xf, canvas);
}

bool CanvasRenderer::finish(double walkMs) {
  // The clear is otherwise recorded along with the first draw; with no draw it has to be added
  // here.
  if (draws_ == 0) cmds_.push_back(kClear);
  return browser::drawFrame(cmds_.data(), cmds_.size(), walkMs);
}

// All four corners are mapped because rotation or a negative scale can make any of them the
// outermost. Rounding outwards keeps partly covered pixels inside.
CanvasRenderer::Rect CanvasRenderer::bounds(double lw, double lh, const Xform& xf) const {
  double xs[4], ys[4];
  xf.apply(0, 0, xs[0], ys[0]);
  xf.apply(lw, 0, xs[1], ys[1]);
  xf.apply(0, lh, xs[2], ys[2]);
  xf.apply(lw, lh, xs[3], ys[3]);
  return Rect{std::floor(*std::min_element(xs, xs + 4)), std::floor(*std::min_element(ys, ys + 4)),
              std::ceil(*std::max_element(xs, xs + 4)), std::ceil(*std::max_element(ys, ys + 4))};
}

// Rectangles that do not meet give x1 <= x0 or y1 <= y0, which empty() reports.
CanvasRenderer::Rect CanvasRenderer::intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
              std::min(a.y1, b.y1)};
}

void CanvasRenderer::setClip(const Rect& r) {
  if (r.x0 == clip_.x0 && r.y0 == clip_.y0 && r.x1 == clip_.x1 && r.y1 == clip_.y1) return;
  clip_ = r;
  cmds_.insert(cmds_.end(), {static_cast<double>(kClip), r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
}

int CanvasRenderer::artSlot(const std::string& id) {
  auto it = arts_.find(id);
  if (it != arts_.end()) return it->second;
  int slot = static_cast<int>(arts_.size());
  arts_.emplace(id, slot);
  browser::nameArt(slot, id);
  return slot;
}

int CanvasRenderer::textSlot(const std::string& text) {
  auto it = texts_.find(text);
  if (it != texts_.end()) return it->second;
  if (texts_.size() >= kMaxTexts) {
    texts_.clear();
    browser::forgetTexts();
  }
  int slot = static_cast<int>(texts_.size());
  texts_.emplace(text, slot);
  browser::nameText(slot, text);
  return slot;
}

void CanvasRenderer::rasterSize(const Element& e, const Xform& xf, double& rw, double& rh) const {
  rw = pixels(e.width * vp_.scale * rasterScale(xf.sx / vp_.scale));
  rh = pixels(e.height * vp_.scale * rasterScale(xf.sy / vp_.scale));
}

void CanvasRenderer::art(const Element& e, const Xform& xf, double alpha, const std::string* id) {
  double rw = 0, rh = 0;
  rasterSize(e, xf, rw, rh);
  if (rw <= 0 || rh <= 0) return;
  const double kx = e.width / rw, ky = e.height / rh;
  double m[6];
  if (xf.rot == 0 && xf.sx > 0 && xf.sy > 0) {
    // Both edges on whole pixels: neighbouring pieces meet without seams.
    const double x0 = std::round(xf.ox), y0 = std::round(xf.oy);
    double w = std::round(xf.ox + e.width * xf.sx) - x0;
    double h = std::round(xf.oy + e.height * xf.sy) - y0;
    if (w <= 0 || h <= 0) return;
    // A raster a pixel off its box is copied 1:1: a plain copy, not a resampling.
    if (std::abs(w - rw) <= 1) w = rw;
    if (std::abs(h - rh) <= 1) h = rh;
    m[0] = w / rw, m[1] = 0, m[2] = 0, m[3] = h / rh, m[4] = x0, m[5] = y0;
  } else {
    m[0] = kx * xf.sx * xf.cs, m[1] = kx * xf.sx * xf.sn;
    m[2] = -ky * xf.sy * xf.sn, m[3] = ky * xf.sy * xf.cs;
    m[4] = xf.ox, m[5] = xf.oy;
  }
  // The bottom-most drawing: a background over the whole canvas replaces what was there, and
  // nothing needs clearing first; anything else is drawn over black.
  Op op = kArt;
  if (draws_++ == 0) {
    // (With bars, the page's canvas beyond the 960 x 540 must be covered too.)
    const bool covers = xf.rot == 0 && m[1] == 0 && alpha == 255 && !e.tint && m[4] <= 0 &&
                        m[5] <= 0 && m[4] + m[0] * rw >= vp_.pageW && m[5] + m[3] * rh >= vp_.pageH;
    if (covers)
      op = kCover;
    else
      cmds_.push_back(kClear);
  }
  cmds_.insert(cmds_.end(), {static_cast<double>(op),
                             static_cast<double>(artSlot(id != nullptr ? *id : e.artId)),
                             static_cast<double>(e.currentFrame()),
                             e.tint ? static_cast<double>(*e.tint & 0xFFFFFFu) : -1.0,
                             alpha / 255.0, rw, rh, m[0], m[1], m[2], m[3], m[4], m[5]});
}

void CanvasRenderer::text(const Element& e, const Xform& xf, double alpha) {
  const TextStyle& st = e.textStyle;
  // The vertical scale alone picks the raster; a different horizontal scale is left to the matrix.
  // With viewport scale 2 and xf.sy 3, q is 1.5 and unit 3, so size 20 is set at 60 pixels and
  // drawn at 3 / 3 = 1.
  const double q = rasterScale(xf.sy / vp_.scale);
  const double unit = vp_.scale * q;  // raster pixels per local unit
  const double px = std::round(st.size * unit);
  if (px < 1 || e.text().empty()) return;
  const double boxW = std::round(e.width * unit);
  const int flags = (st.bold ? 1 : 0) | (static_cast<int>(st.align) << 1) | (st.multiline ? 8 : 0);
  if (draws_++ == 0) cmds_.push_back(kClear);
  cmds_.insert(
      cmds_.end(),
      {static_cast<double>(kText), static_cast<double>(textSlot(e.text())), std::min(px, 2048.0),
       static_cast<double>(flags), boxW, static_cast<double>(e.leadCount),
       static_cast<double>(e.textColor & 0xFFFFFFu), static_cast<double>(e.leadColor & 0xFFFFFFu),
       alpha / 255.0, e.height * unit, xf.sx * xf.cs / unit, xf.sx * xf.sn / unit,
       -xf.sy * xf.sn / unit, xf.sy * xf.cs / unit, xf.ox, xf.oy});
}

void CanvasRenderer::element(const Element& e, const Xform& parent, const Rect& clip) {
  if (!e.visible || !(e.alpha > 0)) return;
  Xform xf = compose(parent, e);
  const double alpha = alphaByte(xf.alpha);
  if (alpha == 0) return;

  if (!e.artId.empty() && e.width > 0 && e.height > 0) {
    if (!intersect(bounds(e.width, e.height, xf), clip).empty()) {
      setClip(clip);
      art(e, xf, alpha);
    }
  }
  if (e.hasText()) {
    setClip(clip);
    text(e, xf, alpha);
  }
  if (e.bleed != Bleed::None && vp_.bars()) bleed(e, xf, alpha, clip);
  if (e.children().empty()) return;
  Rect inner = clip;
  if (e.clipsChildren) {
    inner = intersect(bounds(e.width, e.height, xf), clip);
    if (inner.empty()) return;
  }
  for (const ElementPtr& child : e.children()) element(*child, xf, inner);
}

void CanvasRenderer::bleed(const Element& e, const Xform& xf, double alpha, const Rect& clip) {
  if (e.width <= 0 || e.height <= 0 || xf.rot != 0) return;
  const Rect page{0, 0, vp_.pageW, vp_.pageH};
  setClip(page);
  if (e.bleed == Bleed::Fill) {
    const Rect b = bounds(e.width, e.height, xf);
    // Around the box: full-height columns beside it, then the rows above and below it.
    const Rect parts[4] = {{0, 0, b.x0, vp_.pageH},
                           {b.x1, 0, vp_.pageW, vp_.pageH},
                           {b.x0, 0, b.x1, b.y0},
                           {b.x0, b.y1, b.x1, vp_.pageH}};
    for (const Rect& r : parts) {
      if (r.empty()) continue;
      if (draws_++ == 0) cmds_.push_back(kClear);
      cmds_.insert(cmds_.end(),
                   {static_cast<double>(kFill), r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0,
                    static_cast<double>(e.bleedColor & 0xFFFFFFu), alpha / 255.0 * e.bleedAlpha});
    }
  } else {
    const std::string& id = e.bleedArt.empty() ? e.artId : e.bleedArt;
    // The box flipped about each of its edges: left, right, above, below.
    const double w = e.width * xf.sx, h = e.height * xf.sy;
    for (int i = 0; i < 4; ++i) {
      Xform m = xf;
      if (i == 1) m.ox += 2 * w;
      if (i == 3) m.oy += 2 * h;
      if (i < 2)
        m.sx = -xf.sx;
      else
        m.sy = -xf.sy;
      art(e, m, alpha, &id);
    }
  }
  setClip(clip);
}

// --- ahead ---

struct CanvasRenderer::Ahead {
  std::vector<double> shown, hidden;
  std::vector<double> hiddenNow;   ///< the hidden elements' current frames (aheadLater 0)
  std::vector<double> hiddenSoon;  ///< the same under aheadLater 1
  std::vector<bool> slots;         ///< the art slots the tree carries
  bool firstDrawn = false;         ///< the bottom drawing of the frame is known
  void add(std::vector<double>& to, int slot, int frame, double w, double h, double tint,
           int opaque) {
    if (w <= 0 || h <= 0) return;
    to.insert(to.end(), {static_cast<double>(slot), static_cast<double>(frame), w, h, tint,
                         static_cast<double>(opaque)});
  }
};

void CanvasRenderer::aheadElement(const Element& e, const Xform& parent, bool shown, int later,
                                  Ahead& a) {
  const Xform xf = compose(parent, e);
  shown = shown && e.visible && e.alpha > 0;
  later = std::max(later, e.aheadLater);
  if (!e.artId.empty() && e.width > 0 && e.height > 0) {
    const int slot = artSlot(e.artId);
    if (a.slots.size() <= static_cast<std::size_t>(slot)) a.slots.resize(slot + 1);
    a.slots[static_cast<std::size_t>(slot)] = true;
    const double tint = e.tint ? static_cast<double>(*e.tint & 0xFFFFFFu) : -1.0;
    double rw = 0, rh = 0;
    rasterSize(e, xf, rw, rh);
    const double restW = pixels(e.width * vp_.scale), restH = pixels(e.height * vp_.scale);
    // The bottom drawing, when it covers the page's canvas, is drawn from an opaque raster
    // (kCover, as art() decides it).
    int opaque = 0;
    if (shown && !a.firstDrawn) {
      a.firstDrawn = true;
      opaque = xf.rot == 0 && !e.tint && e.alpha >= 1 && xf.ox <= 0 && xf.oy <= 0 &&
                       xf.ox + e.width * xf.sx >= vp_.pageW && xf.oy + e.height * xf.sy >= vp_.pageH
                   ? 1
                   : 0;
    }
    // Small now (a notice waiting to pop in): the raster scales it passes on the way.
    std::vector<double> growing;
    const double q = rasterScale(xf.sx / vp_.scale);
    if (q < 1 && q == rasterScale(xf.sy / vp_.scale))
      for (double g = q + 0.125; g < 0.7; g += 0.125) growing.push_back(g);
    auto& out = shown ? a.shown : a.hidden;
    // A hidden element shows at rest (its container may be scaled away while it waits): its
    // current frame at rest comes early, unless it waits for the player's asking.
    auto& now = shown ? a.shown : later == 0 ? a.hiddenNow : later == 1 ? a.hiddenSoon : a.hidden;
    const int current = e.currentFrame();
    for (int i = 0; i < e.totalFrames(); ++i) {
      const int f = i == 0 ? current : (i < current ? i : i + 1);
      if (shown) {
        a.add(out, slot, f, rw, rh, tint, opaque);
        if (opaque != 0 || rw != restW || rh != restH) a.add(out, slot, f, restW, restH, tint, 0);
      } else {
        a.add(i == 0 ? now : out, slot, f, restW, restH, tint, 0);
        a.add(out, slot, f, rw, rh, tint, opaque);
      }
      for (double g : growing)
        a.add(out, slot, f, pixels(e.width * vp_.scale * g), pixels(e.height * vp_.scale * g), tint,
              0);
    }
    // The art mirrored beside the play area in its place, when the page shows beyond it: the
    // frame in its place now, then the others (a free-spin series' look) with what comes early.
    if (e.bleed == Bleed::Mirror && !e.bleedArt.empty() && vp_.bars()) {
      const int mirrored = artSlot(e.bleedArt);
      if (a.slots.size() <= static_cast<std::size_t>(mirrored)) a.slots.resize(mirrored + 1);
      a.slots[static_cast<std::size_t>(mirrored)] = true;
      a.add(shown ? a.shown : now, mirrored, current, shown ? rw : restW, shown ? rh : restH, tint,
            0);
      for (int f = 1; f <= e.totalFrames(); ++f)
        if (f != current) a.add(later < 2 ? now : a.hidden, mirrored, f, restW, restH, tint, 0);
    }
  }
  for (const ElementPtr& child : e.children()) aheadElement(*child, xf, shown, later, a);
}

const std::vector<CanvasRenderer::FolderArt>& CanvasRenderer::folderArt() {
  if (folderRead_) return folder_;
  folderRead_ = true;
  // "id frame w h" lines, smallest first.
  const std::string list = browser::folderArt();
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find('\n', at);
    if (end == std::string::npos) end = list.size();
    const std::string line = list.substr(at, end - at);
    at = end + 1;
    const auto a = line.find(' ');
    if (a == std::string::npos) continue;
    char* p = nullptr;
    FolderArt f{line.substr(0, a), 0, 0, 0};
    f.frame = static_cast<int>(std::strtol(line.c_str() + a + 1, &p, 10));
    f.w = std::strtod(p, &p);
    f.h = std::strtod(p, &p);
    if (f.frame >= 1 && f.w > 0 && f.h > 0) folder_.push_back(std::move(f));
  }
  return folder_;
}

void CanvasRenderer::collectAhead(const std::vector<const Element*>& roots, const Viewport& vp,
                                  std::vector<double>& out) {
  vp_ = vp;
  Ahead a;
  for (const Element* root : roots) {
    Xform xf;
    xf.ox = vp_.x;
    xf.oy = vp_.y;
    xf.sx = xf.sy = vp_.scale;
    aheadElement(*root, xf, true, 0, a);
  }
  out = std::move(a.shown);
  // The folder's art no element carries, smallest first: the small pieces the game swaps in as
  // it plays (blurred symbols, sparks, coins) before what is hidden now (a win's marks, the
  // notices, the big win's veil and banner, then the bonus games' screens), then the folder's
  // large pieces, then the hidden elements' other frames and the menu's windows.
  const double quarter = vp_.w * vp_.h / 4;
  bool hiddenAdded = false;
  for (const FolderArt& f : folderArt()) {
    const int slot = artSlot(f.id);
    if (static_cast<std::size_t>(slot) < a.slots.size() && a.slots[static_cast<std::size_t>(slot)])
      continue;
    const double w = pixels(f.w * vp_.scale), h = pixels(f.h * vp_.scale);
    if (!hiddenAdded && w * h >= quarter) {
      out.insert(out.end(), a.hiddenNow.begin(), a.hiddenNow.end());
      out.insert(out.end(), a.hiddenSoon.begin(), a.hiddenSoon.end());
      hiddenAdded = true;
    }
    a.add(out, slot, f.frame, w, h, -1, 0);
  }
  if (!hiddenAdded) {
    out.insert(out.end(), a.hiddenNow.begin(), a.hiddenNow.end());
    out.insert(out.end(), a.hiddenSoon.begin(), a.hiddenSoon.end());
  }
  out.insert(out.end(), a.hidden.begin(), a.hidden.end());
}

}  // namespace zestrel::platform::web
