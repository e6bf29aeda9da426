#include "screens/opening.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zestrel::screens {

namespace {
constexpr const char* kHook = "openingFade";
constexpr double kLogoX = 180, kLogoY = 150, kLogoW = 600, kLogoH = 180;

double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

/// 0 .. 1 over frames [from, to].
double span(int f, int from, int to) {
  return clamp01(static_cast<double>(f - from) / (to - from));
}

/// A drop with a small bounce: 0 at t = 0, past 1 a little, 1 at t = 1.
double easeOutBack(double t) {
  constexpr double c1 = 1.70158, c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

platform::Element& part(const platform::Element& parent, const char* name) {
  auto* e = parent.find(name);
  if (e == nullptr) throw std::logic_error(std::string("the opening has no ") + name);
  return *e;
}
}  // namespace

Opening::Opening(platform::Element& root, platform::Element& splash, const bool& reducedMotion)
    : root_(root),
      splash_(splash),
      logo_(&part(splash, "logo")),
      rays_(&part(splash, "rays")),
      shine_(&part(splash, "shine")),
      tagline_(&part(splash, "tagline")),
      reducedMotion_(reducedMotion) {}

Opening::~Opening() {
  end();
}

void Opening::wire() {
  for (int f = 1; f <= kFrames; ++f) root_.setFrameAction(f, [this, f] { pose(f); });
  pose(1);
}

void Opening::pose(int f) {
  auto& logo = *logo_;
  if (reducedMotion_) {
    logo.scaleX = logo.scaleY = logo.alpha = 1;
    logo.x = kLogoX;
    logo.y = kLogoY;
    rays_->rotation = 0;
    rays_->alpha = tagline_->alpha = 1;
    shine_->visible = false;
    return;
  }
  // The logo drops in over frames 1-20, then breathes.
  const double in = span(f, 1, 20);
  double s = 0.35 + 0.65 * easeOutBack(in);
  if (f > 20) s = 1 + 0.015 * std::sin((f - 20) * 0.18);
  logo.scaleX = logo.scaleY = s;
  logo.x = kLogoX + kLogoW * (1 - s) / 2;
  logo.y = kLogoY + kLogoH * (1 - s) / 2;
  logo.alpha = clamp01(in * 2);
  // The rays come up behind it and turn, a degree a frame.
  rays_->alpha = span(f, 6, 30);
  rays_->rotation = f * 1.0;
  // A glint across the logo over frames 34-60, and again over 80-106.
  const double sweep = f < 70 ? span(f, 34, 60) : span(f, 80, 106);
  shine_->visible = sweep > 0 && sweep < 1;
  shine_->x = -140 + (kLogoW + 160) * sweep;
  tagline_->alpha = span(f, 44, 62);
}

void Opening::fadeOut() {
  end();
  splash_.visible = true;
  splash_.alpha = 1;
  auto& stage = splash_.stage();
  fadeFrom_ = stage.scheduler().now();
  stage.addPrepareHook(kHook, [this](platform::TimeMs now) { fade(now); });
  hooked_ = true;
  fadeEvent_ = stage.scheduler().after(kFadeMs, [this] {
    fadeEvent_ = 0;
    end();
  });
}

void Opening::fade(platform::TimeMs now) {
  splash_.alpha = 1 - clamp01(static_cast<double>(now - fadeFrom_) / kFadeMs);
  // The logo rises a little as it goes.
  if (!reducedMotion_) logo_->y = kLogoY - 24 * (1 - splash_.alpha);
}

void Opening::end() {
  auto& stage = splash_.stage();
  if (fadeEvent_ != 0) stage.scheduler().cancel(fadeEvent_);
  fadeEvent_ = 0;
  if (hooked_) {
    stage.removePrepareHook(kHook);
    hooked_ = false;
    splash_.visible = false;
    splash_.alpha = 1;
  }
}

}  // namespace zestrel::screens
