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
  e->textStyle.size = size < kMinText ? kMinText : size;
  e->textStyle.align = align;
  e->ignoresPresses = true;
  return e;
}

ElementPtr paragraph(Element& parent, const std::string& name, double x, double y, double w,
                     double h, double size, Rgb colour, const std::string& value,
                     TextAlign align) {
  auto e = text(parent, name, x, y, w, h, size, colour, value, align);
  e->textStyle.multiline = true;
  e->textStyle.bold = false;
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
  text(*b, "textBox", 0, 0, w, h, size, kWhite, label);
  return b;
}

Frame frame(Element& container, const std::string& title, bool paged) {
  Frame f;
  f.background = box(container, "background", 0, 0, 960, 540, "window_bg");
  f.title = text(container, "title", 300, 62, 360, 48, 24, 0x3A1A00, title);
  f.closeBtn = button(container, "closeBtn", 878, 64, 56, 56, "btn_close");
  if (paged) {
    f.prevBtn = button(container, "prevBtn", 22, 292, 64, 64, "btn_page_prev");
    f.nextBtn = button(container, "nextBtn", 874, 292, 64, 64, "btn_page_next");
  }
  return f;
}

}  // namespace zestrel::screens::ui
