#pragma once
// Small builders shared by the bonus screens (private to the bonus screens).
#include <string>

#include "platform/display.hpp"

namespace zestrel::bonus::layout {

using platform::ElementPtr;

inline constexpr platform::Rgb kValue = 0xFFD766, kCaption = 0xFFF1CF, kTitle = 0xFFF3B0,
                               kWhite = 0xFFFFFF;

/// An element with a box and art, added on top of the parent's children.
inline ElementPtr add(platform::Stage& stage, platform::Element& parent, const std::string& name,
                      double x, double y, double w, double h, const std::string& art = "",
                      int frames = 1) {
  auto e = stage.make(name, x, y, w, h, art);
  if (frames > 1) {
    e->setTotalFrames(frames);
    e->gotoAndStop(1);
  }
  parent.addChild(e);
  return e;
}

/// Decoration: never a press target.
inline ElementPtr decor(platform::Stage& stage, platform::Element& parent, const std::string& name,
                        double x, double y, double w, double h, const std::string& art) {
  auto e = add(stage, parent, name, x, y, w, h, art);
  e->ignoresPresses = true;
  return e;
}

/// A text box (bold, one line centred unless wrap).
inline ElementPtr text(platform::Stage& stage, platform::Element& parent, const std::string& name,
                       double x, double y, double w, double h, double size, platform::Rgb colour,
                       const std::string& value = "", bool wrap = false) {
  auto e = add(stage, parent, name, x, y, w, h);
  e->setText(value);
  e->textColor = colour;
  e->textStyle.size = size;
  e->textStyle.multiline = wrap;
  return e;
}

/// A caption that never takes presses.
inline ElementPtr label(platform::Stage& stage, platform::Element& parent, const std::string& name,
                        double x, double y, double w, double h, double size, platform::Rgb colour,
                        const std::string& value, bool wrap = false) {
  auto e = text(stage, parent, name, x, y, w, h, size, colour, value, wrap);
  e->ignoresPresses = true;
  return e;
}

/// The scene behind a screen, running on mirrored beside the canvas in a wider window.
inline void scene(platform::Stage& stage, platform::Element& screen, const std::string& art) {
  decor(stage, screen, "background", 0, 0, 960, 540, art)->bleed = platform::Bleed::Mirror;
}

/// The screen's guard (guard), over the whole canvas, hidden: shown, it takes every press on the
/// screen (the dispatch shows it over a screen just opened).
inline void guard(platform::Stage& stage, platform::Element& screen) {
  add(stage, screen, "guard", 0, 0, 960, 540)->visible = false;
}

/// The red title plaque with its text.
inline void title(platform::Stage& stage, platform::Element& screen, double x, double y,
                  const std::string& words) {
  auto t = decor(stage, screen, "title", x, y, 300, 56, "bonus_title");
  label(stage, *t, "textBox", 30, 2, 240, 48, 24, kTitle, words);
}

/// A value box: the panel with its caption, and the value text box over it.
inline ElementPtr valueBox(platform::Stage& stage, platform::Element& screen,
                           const std::string& panelName, const std::string& captionName,
                           const std::string& caption, const std::string& boxName, double x,
                           double y, double w = 200, const std::string& art = "bonus_box",
                           double size = 32, platform::Rgb colour = kValue) {
  auto p = decor(stage, screen, panelName, x, y, w, 88, art);
  label(stage, *p, captionName, 0, 4, w, 26, 15, kCaption, caption);
  auto box = text(stage, screen, boxName, x, y + 32, w, 52, size, colour);
  box->ignoresPresses = true;
  return box;
}

/// The translucent tip pill with its (wrapping) text.
inline void tip(platform::Stage& stage, platform::Element& screen, double x, double y,
                const std::string& words) {
  auto t = decor(stage, screen, "tip", x, y, 300, 64, "bonus_tip");
  label(stage, *t, "textBox", 16, 9, 268, 48, 16, kWhite, words, true);
}

}  // namespace zestrel::bonus::layout
