#pragma once
// The still highlight that stands in for motion under reduced motion: a glowing frame (art
// `highlight`) over an element, just outside its box, for a while; nothing about it moves. A new
// highlight on the same element replaces the one it has.
#include "platform/display.hpp"

namespace zestrel::fx {

inline constexpr double kHighlightMargin = 6;

/// Shows the highlight over the element for ms of game time (on its clock).
void stillHighlight(platform::Element& target, platform::TimeMs ms);
/// The same at a point of the canvas (a burst there): a small highlight centred on it.
void stillHighlightAt(platform::Stage& stage, double x, double y, platform::TimeMs ms);

}  // namespace zestrel::fx
