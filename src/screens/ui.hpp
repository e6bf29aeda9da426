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

/// Text colours: values, captions, window titles, and white.
inline constexpr Rgb kGold = 0xFFD766;
inline constexpr Rgb kCream = 0xFFF1CF;
inline constexpr Rgb kTitle = 0xFFF3B0;
inline constexpr Rgb kWhite = 0xFFFFFF;
/// The smallest lettering anywhere.
inline constexpr double kMinText = 14;
/// The smallest side of anything a finger presses, in canvas units: 44 CSS pixels (a thumb) on
/// the smallest phone screen the game fills, 740 x 360, where a canvas unit is 360 / 540 of a
/// pixel. Art may be smaller; its element's hit box is not.
inline constexpr double kTouch = 66;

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

/// Grows the element's hit box evenly about its box to at least w x h (a side already that long
/// stays as it is). Returns the element.
Element& touchArea(Element& e, double w = kTouch, double h = kTouch);

/// The first children of every window: `frame`, the veil and the gold-framed panel (it takes
/// presses, so that a tap beside the window's buttons never reaches the machine under it), and
/// the `title` on the panel's plaque. Returns the title.
ElementPtr frame(Element& container, const std::string& title);
/// The last children of every window: the paging buttons of a paged window (in the panel's
/// bottom corners) and the close button (top right), over everything else.
void controls(Element& container, bool paged, bool closable = true);
/// The window's contents, where its pages go: (40, 120, 880 x 396), ignoring presses itself.
ElementPtr contents(Element& container, const std::string& art, int frames);

inline constexpr double kPageX = 40, kPageY = 120, kPageW = 880, kPageH = 396;

}  // namespace zestrel::screens::ui
