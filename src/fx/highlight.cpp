/*
 * Puts a glowing frame round an element or at a point of the canvas, then schedules its removal.
 * Both functions make the picture, let presses through it and hand it to the same delayed remover.
 */
#include "fx/highlight.hpp"

namespace zestrel::fx {

namespace {

void removeLater(platform::Stage& stage, const platform::ElementPtr& h, platform::TimeMs ms) {
  std::weak_ptr<platform::Element> weak = h;
  // Held weakly, so a highlight already replaced and freed by then is simply skipped.
  stage.scheduler().after(ms, [weak] {
    if (auto e = weak.lock()) e->removeFromParent();
  });
}

}  // namespace

void stillHighlight(platform::Element& target, platform::TimeMs ms) {
  if (auto* old = target.child("highlight")) target.removeChild(*old);
  auto& stage = target.stage();
  const double m = kHighlightMargin;
  auto h =
      stage.make("highlight", -m, -m, target.width + 2 * m, target.height + 2 * m, "highlight");
  h->ignoresPresses = true;
  target.addChildAt(h, 0);
  removeLater(stage, h, ms);
}

void stillHighlightAt(platform::Stage& stage, double x, double y, platform::TimeMs ms) {
  constexpr double kSize = 44;
  auto h = stage.make("highlight", x - kSize / 2, y - kSize / 2, kSize, kSize, "highlight");
  h->ignoresPresses = true;
  stage.addOnTop(h);
  removeLater(stage, h, ms);
}

}  // namespace zestrel::fx
