#pragma once
// Turns display trees into one frame of drawing commands for the page's canvas (web/page.js),
// which keeps the rasters: art rasterised by the browser from our SVG at the pixel size it is
// shown at, text laid out and filled by the browser in DejaVu Sans. The rules are the window
// backend's: each visible element (visible and alpha above 0, with every ancestor), bottom child
// first, as its art for its current frame, then its text, then its children; positions, scales
// and rotations compose down the tree, alpha multiplies; clipsChildren clips the children to the
// element's box (its axis-aligned bounds when rotated) inside the parent's clip, and everything is
// clipped to the 960 x 540 canvas, but for what a bleeding element (display.hpp's Bleed) draws
// into the rest of the page's canvas, right after its own art. A scale between 0.7 and 1.45 reuses
// the 1:1 raster, other scales snap to eighths; unrotated art lands on whole pixels, so 1:1 rasters
// stay sharp.
//
// Commands, as doubles (m = a b c d e f, the canvas transform from raster pixels to canvas
// pixels):
//   1 ART   slot frame tint alpha rasterW rasterH m       (tint -1: none)
//   2 TEXT  slot px flags boxW lead colour leadColour alpha boxH m
//           (flags: bold 1, align << 1 (0 left, 1 centre, 2 right), multiline 8; boxW and boxH in
//           raster pixels)
//   3 CLIP  x y w h                                        (canvas pixels; replaces the clip)
//   4 CLEAR                                                (the clip to black)
//   5 COVER as ART, for art over the whole canvas at the bottom of the frame: rasterised over
//           black into an opaque canvas, it is drawn as a plain copy, with nothing cleared first
//   6 FILL  x y w h colour alpha                           (canvas pixels; a bleeding veil)
// A frame begins with CLEAR or COVER.
#include <map>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/render_xform.hpp"

namespace zestrel::platform::web {

/// The page's safe area as insets from its canvas's edges, in its pixels (a phone's notch, its
/// home-indicator strip).
struct Insets {
  int top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const Insets&) const = default;
};

/// Where the 960 x 540 canvas lies on the page's canvas, in its pixels, and the page canvas's size.
struct Viewport {
  double x = 0, y = 0, w = Stage::kWidth, h = Stage::kHeight;
  double scale = 1;  ///< Canvas pixels per canvas unit.
  double pageW = Stage::kWidth, pageH = Stage::kHeight;
  bool bars() const { return w < pageW || h < pageH; }
  /// The 960 x 540 as large as fits in the middle of what the insets leave of the page.
  static Viewport fit(int pixelsW, int pixelsH, const Insets& safe = {});
};

/// The raster scale for an element shown at scale s (see above).
double rasterScale(double s);

class CanvasRenderer {
 public:
  enum Op { kArt = 1, kText = 2, kClip = 3, kClear = 4, kCover = 5, kFill = 6 };
  static constexpr std::size_t kMaxTexts = 4096;  ///< Named texts kept before starting afresh.

  /// Starts a frame for a viewport.
  void begin(const Viewport& vp);
  /// Adds root and its subtree on top of what the frame has.
  void add(const Element& root);
  /// Hands the frame to the page. Returns whether anything on the canvas changed. walkMs: the
  /// time spent making the frame, for the page's figures.
  bool finish(double walkMs = 0);
  /// Art and text draws in the frame.
  std::size_t draws() const { return draws_; }

  const std::vector<double>& commands() const { return cmds_; }

  /// What may show next under the roots, for the page to rasterise ahead (browser::aheadArt's
  /// requests, six doubles each), likeliest first (a request may come more than once: the page
  /// takes each once): the art of the elements shown (the current frame first, then the others,
  /// at the size drawn and at rest, and at the sizes a small element passes through as it grows
  /// to its rest size); then the frames of the art folder that no element of the tree carries,
  /// the art the game swaps in as it plays (blurred symbols, sparks, coins), at their own size,
  /// smallest first, with the hidden elements' current frames at rest (in the order of the tree,
  /// those of Element::aheadLater 1 after the others) before the first of those that covers a
  /// quarter of the play area; then the hidden elements' other frames and the hidden art of
  /// aheadLater 2 (the menu's windows).
  void collectAhead(const std::vector<const Element*>& roots, const Viewport& vp,
                    std::vector<double>& out);

 private:
  using Xform = RenderXform;
  struct Rect {
    double x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };

  static Xform compose(const Xform& parent, const Element& e) { return parent.child(e); }
  Rect bounds(double lw, double lh, const Xform& xf) const;
  static Rect intersect(const Rect& a, const Rect& b);
  void element(const Element& e, const Xform& parent, const Rect& clip);
  void art(const Element& e, const Xform& xf, double alpha, const std::string* id = nullptr);
  void text(const Element& e, const Xform& xf, double alpha);
  /// What e draws beyond the canvas (its Bleed), clipped to the page's canvas.
  void bleed(const Element& e, const Xform& xf, double alpha, const Rect& clip);
  void setClip(const Rect& r);
  int artSlot(const std::string& id);
  int textSlot(const std::string& text);
  /// The raster size art() draws e at.
  void rasterSize(const Element& e, const Xform& xf, double& rw, double& rh) const;
  struct Ahead;
  /// later: the largest Element::aheadLater above.
  void aheadElement(const Element& e, const Xform& parent, bool shown, int later, Ahead& a);
  /// The art folder's frames with their own sizes, smallest first (asked of the page once).
  struct FolderArt {
    std::string id;
    int frame;
    double w, h;
  };
  const std::vector<FolderArt>& folderArt();

  Viewport vp_;
  std::vector<double> cmds_;
  std::size_t draws_ = 0;
  Rect clip_{0, 0, 0, 0};
  std::map<std::string, int> arts_;
  std::map<std::string, int> texts_;
  std::vector<FolderArt> folder_;
  bool folderRead_ = false;
};

}  // namespace zestrel::platform::web
