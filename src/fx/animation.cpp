#include "fx/animation.hpp"

#include <algorithm>

#include "fx/highlight.hpp"

namespace zestrel::fx {

using platform::ElementPtr;
using platform::TweenProps;

namespace {

void forget(std::vector<GlobalFunctions_Animation::Entry>& entries, const platform::Element* item) {
  std::erase_if(entries, [&](const auto& e) { return e.item.get() == item; });
}

}  // namespace

// Completion calls capture this object: it must outlive the tweens it starts.
void GlobalFunctions_Animation::jump(const std::vector<ElementPtr>& items, double amount) {
  if (reducedMotion_ != nullptr && *reducedMotion_) {
    for (const ElementPtr& item : items)
      if (item) stillHighlight(*item, kJumpMs);
    return;
  }
  for (const ElementPtr& item : items) {
    if (!item || tweens_.isTweening(*item)) continue;
    const Entry entry{item->scaleX, item->scaleY, item->width, item->height,
                      item->x,      item->y,      item};
    originalPosition.push_back(entry);

    TweenProps swell;
    swell.scaleX = entry.scaleX + amount;
    swell.scaleY = entry.scaleY + amount;
    if (entry.width == entry.height) {
      // A square item swells about its origin and stays swollen.
      tweens_.to(item, swell, 1.0, 0, "easeOutQuart",
                 [this, raw = item.get()] { forget(originalPosition, raw); });
      continue;
    }
    // Shift the origin so that the item seems to swell about its middle; when one scale is the
    // larger, that axis moves by the scale difference in hundredths.
    double x = entry.x - entry.width * amount / 2;
    double y = entry.y - entry.height * amount / 2;
    if (entry.scaleX > entry.scaleY) {
      x = entry.x - entry.width * amount / 2 * (entry.scaleX - entry.scaleY) / 100;
    } else if (entry.scaleY > entry.scaleX) {
      y = entry.y - entry.height * amount / 2 * (entry.scaleY - entry.scaleX) / 100;
    }
    swell.x = x;
    swell.y = y;
    tweens_.to(item, swell, 0.5, 0, "easeOutQuart", [this, entry] { drop(entry); });
  }
}

void GlobalFunctions_Animation::drop(const Entry& entry) {
  if (!entry.item) return;
  TweenProps back;
  back.scaleX = entry.scaleX;
  back.scaleY = entry.scaleY;
  back.x = entry.x;
  back.y = entry.y;
  tweens_.to(entry.item, back, 1.0, 0, "easeOutBounce",
             [this, raw = entry.item.get()] { forget(originalPosition, raw); });
}

void GlobalFunctions_Animation::flashText(const ElementPtr& box, platform::Rgb colour,
                                          double step) {
  if (!box) return;
  const platform::Rgb former = box->textColor;
  const platform::Rgb sequence[] = {colour, former, colour, former};
  for (int i = 0; i < 4; ++i) {
    TweenProps p;
    p.textColor = sequence[i];
    tweens_.to(box, p, step, step * i);
  }
}

}  // namespace zestrel::fx
