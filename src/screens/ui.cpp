/*
 * Builds the windows' elements in layers: box makes an element on the parent's stage and attaches
 * it, text and button refine a box, and paragraph and labelledButton refine those. Children added
 * later lie over earlier ones, so a window calls frame first, then contents, and controls last.
 */
#include "screens/ui.hpp"

namespace zestrel::screens::ui {

ElementPtr box(Element& parent, const std::string& name, double x, double y, double w, double h,
               const std::string& art) {
  auto e = parent.stage().make(name, x, y, w, h, art);
  parent.addChild(e);
  return e;
}

ElementPtr text(Element& parent, const std::string& name, double x, double y, double w, double h,
                double size, Rgb colour, const std::string& value, TextAlign align) {
  auto e = box(parent, name, x, y, w, h);
  e->setText(value);
  e->textColor = colour;
  // A size below 14 is raised to 14, so a caller asking for 10 needs a box with room for 14.
  e->textStyle.size = size < kMinText ? kMinText : size;
  e->textStyle.align = align;
  // Lets a press on a button's label go to the button, since the label covers its whole face.
  e->ignoresPresses = true;
  return e;
}

ElementPtr paragraph(Element& parent, const std::string& name, double x, double y, double w,
                     double h, double size, Rgb colour, const std::string& value, TextAlign align) {
  auto e = text(parent, name, x, y, w, h, size, colour, value, align);
  e->textStyle.multiline = true;
  return e;
}

ElementPtr button(Element& parent, const std::string& name, double x, double y, double w, double h,
                  const std::string& art, int looks) {
  auto e = box(parent, name, x, y, w, h, art);
  e->setTotalFrames(looks);
  e->gotoAndStop(1);
  return e;
}

ElementPtr labelledButton(Element& parent, const std::string& name, double x, double y, double w,
                          double h, const std::string& art, const std::string& label, double size,
                          int looks) {
  auto b = button(parent, name, x, y, w, h, art, looks);
  // WindowHost::goTo finds the label by the name textBox and picks the window from its text.
  text(*b, "textBox", 0, 0, w, h, size, kWhite, label);
  return b;
}

Element& touchArea(Element& e, double w, double h) {
  // Only a short side grows, half at each end: a 64 x 64 button asked for 72 x 72 gets a 72 x 72
  // hit box starting at -4, -4. When neither side is short, the present hit box stays.
  const double gw = w > e.width ? w - e.width : 0, gh = h > e.height ? h - e.height : 0;
  if (gw > 0 || gh > 0)
    e.hit = platform::Box{gw > 0 ? -gw / 2 : 0, gh > 0 ? -gh / 2 : 0, e.width + gw, e.height + gh};
  return e;
}

ElementPtr frame(Element& container, const std::string& title) {
  auto veil = box(container, "frame", 0, 0, 960, 540, "window_bg");
  // The veil darkens the machine beside the canvas as well (window_bg's own veil colour).
  veil->bleed = platform::Bleed::Fill;
  veil->bleedColor = 0x02040E;
  veil->bleedAlpha = 0.72;
  return text(container, "title", 290, 62, 380, 46, 26, kTitle, title);
}

void controls(Element& container, bool paged, bool closable) {
  if (paged) {
    touchArea(*button(container, "prevBtn", 24, 468, 64, 64, "btn_page_prev"), 72, 72);
    touchArea(*button(container, "nextBtn", 872, 468, 64, 64, "btn_page_next"), 72, 72);
  }
  // The close button's touch area reaches down to the contents (y 124) and no further, so that
  // it never lies over a page's own buttons, and up over the panel's rim.
  if (closable)
    button(container, "closeBtn", 884, 66, 56, 56, "btn_close")->hit =
        platform::Box{-10, -12, 76, 70};
}

ElementPtr contents(Element& container, const std::string& art, int frames) {
  auto c = box(container, "contents", kPageX, kPageY, kPageW, kPageH, art);
  // A window whose pageCount() returns contents_->totalFrames() has as many pages as this count.
  c->setTotalFrames(frames);
  c->ignoresPresses = true;
  return c;
}

}  // namespace zestrel::screens::ui
