#pragma once
// Small builders for the windows' elements: boxes with art, text boxes, buttons with their three
// looks, and the frame every window shares (veil and panel, title, close button, paging buttons).
// Positions are on the 960 x 540 canvas, relative to the parent.
#include <string>

#include "platform/display.hpp"

namespace zestrel::screens::ui {

using platform::Element;
using platform::ElementPtr;
using platform::Rgb;
using platform::TextAlign;

inline constexpr Rgb kGold = 0xFFD766;
inline constexpr Rgb kCream = 0xFFF1CF;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kDim = 0xB8C2E0;
/// The smallest lettering anywhere.
inline constexpr double kMinText = 14;

ElementPtr box(Element& parent, const std::string& name, double x, double y, double w, double h,
               const std::string& art = "");
/// A text box that never takes presses.
ElementPtr text(Element& parent, const std::string& name, double x, double y, double w, double h,
                double size, Rgb colour, const std::string& value = "",
                TextAlign align = TextAlign::Center);
/// The same, wrapping at its width.
ElementPtr paragraph(Element& parent, const std::string& name, double x, double y, double w,
                     double h, double size, Rgb colour, const std::string& value = "",
                     TextAlign align = TextAlign::Left);
/// A button: art with its looks (normal, pressed, disabled by default).
ElementPtr button(Element& parent, const std::string& name, double x, double y, double w, double h,
                  const std::string& art, int looks = 3);
/// A button with a text box `textBox` over its whole face.
ElementPtr labelledButton(Element& parent, const std::string& name, double x, double y, double w,
                          double h, const std::string& art, const std::string& label,
                          double size = 22, int looks = 3);

/// The parts every window has.
struct Frame {
  ElementPtr background, title, closeBtn, nextBtn, prevBtn;
};
/// Builds the window frame under the window's container: the veil and panel, the title on its
/// plaque, the close button, and (paged) the next and previous buttons.
Frame frame(Element& container, const std::string& title, bool paged);

/// The area inside the panel under the title, where the pages go.
inline constexpr double kPageX = 40, kPageY = 126, kPageW = 880, kPageH = 396;

}  // namespace zestrel::screens::ui
