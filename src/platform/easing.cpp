// Robert Penner's easing curves, written out: progress p in [0, 1] -> eased progress, exactly 0 at
// p = 0 and exactly 1 at p = 1 (Back and Elastic overshoot in between).
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/tween.hpp"

namespace zestrel::platform {

namespace {

// Turns a curve name into a function that maps progress to eased progress. The raw formulas come
// first. Each one reaches callers only wrapped in pinned, which handles progress at or beyond the
// ends, so a formula may assume p lies strictly between 0 and 1. The table pairs each name with
// its wrapped curve, and both public functions go through the same lookup, so a new curve needs a
// formula and a table row.
constexpr double kPi = std::numbers::pi;

double linear(double p) {
  return p;
}

double inQuad(double p) {
  return p * p;
}
double outQuad(double p) {
  return p * (2 - p);
}
double inOutQuad(double p) {
  return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p;
}

double inCubic(double p) {
  return p * p * p;
}
double outCubic(double p) {
  const double q = p - 1;
  return q * q * q + 1;
}
// The halves meet at p = 0.5: the first tends to 4 * 0.125 = 0.5, and the second has q = -1,
// giving -0.5 + 1 = 0.5.
double inOutCubic(double p) {
  if (p < 0.5) return 4 * p * p * p;
  const double q = 2 * p - 2;
  return 0.5 * q * q * q + 1;
}

double inQuart(double p) {
  return p * p * p * p;
}
double outQuart(double p) {
  const double q = p - 1;
  return 1 - q * q * q * q;
}
double inOutQuart(double p) {
  if (p < 0.5) return 8 * p * p * p * p;
  const double q = p - 1;
  return 1 - 8 * q * q * q * q;
}

double inQuint(double p) {
  return p * p * p * p * p;
}
double outQuint(double p) {
  const double q = p - 1;
  return 1 + q * q * q * q * q;
}
double inOutQuint(double p) {
  if (p < 0.5) return 16 * p * p * p * p * p;
  const double q = p - 1;
  return 1 + 16 * q * q * q * q * q;
}

double inSine(double p) {
  return 1 - std::cos(p * kPi / 2);
}
double outSine(double p) {
  return std::sin(p * kPi / 2);
}
double inOutSine(double p) {
  return -(std::cos(kPi * p) - 1) / 2;
}

// At p = 0 this gives 2^-10, about 0.001, not 0; pinned closes that gap.
double inExpo(double p) {
  return std::pow(2, 10 * p - 10);
}
double outExpo(double p) {
  return 1 - std::pow(2, -10 * p);
}
double inOutExpo(double p) {
  return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
}

// The root needs p no greater than 1, or the result is NaN; pinned keeps such input out.
double inCirc(double p) {
  return 1 - std::sqrt(1 - p * p);
}
double outCirc(double p) {
  return std::sqrt(1 - (p - 1) * (p - 1));
}
double inOutCirc(double p) {
  if (p < 0.5) return (1 - std::sqrt(1 - 4 * p * p)) / 2;
  const double q = -2 * p + 2;
  return (std::sqrt(1 - q * q) + 1) / 2;
}

constexpr double kBack = 1.70158;
// Dips to about -0.1 near p = 0.42 before rising, so the eased value can leave [0, 1].
double inBack(double p) {
  return (kBack + 1) * p * p * p - kBack * p * p;
}
double outBack(double p) {
  const double q = p - 1;
  return 1 + (kBack + 1) * q * q * q + kBack * q * q;
}
double inOutBack(double p) {
  // Each half is scaled by 1/2, so the larger constant keeps the overshoot at about a tenth.
  constexpr double c = kBack * 1.525;
  if (p < 0.5) return (2 * p) * (2 * p) * ((c + 1) * 2 * p - c) / 2;
  const double q = 2 * p - 2;
  return (q * q * ((c + 1) * q + c) + 2) / 2;
}

double inElastic(double p) {
  constexpr double c = 2 * kPi / 3;
  return -std::pow(2, 10 * p - 10) * std::sin((10 * p - 10.75) * c);
}
double outElastic(double p) {
  constexpr double c = 2 * kPi / 3;
  return std::pow(2, -10 * p) * std::sin((10 * p - 0.75) * c) + 1;
}
double inOutElastic(double p) {
  constexpr double c = 2 * kPi / 4.5;
  // At p = 0.5 the sine is sin(-pi/2) = -1, so both branches below give 0.5 and the curve has no
  // jump.
  const double s = std::sin((20 * p - 11.125) * c);
  return p < 0.5 ? -(std::pow(2, 20 * p - 10) * s) / 2 : (std::pow(2, -20 * p + 10) * s) / 2 + 1;
}

// Four parabolas of equal curvature. Since n = d * d, the first reaches 1 at p = 1/d; the later
// ones are shifted to their own low points and touch 1 where they meet. For p = 0.5 the second
// applies: p becomes about -0.045, giving 0.015625 + 0.75 = 0.765625.
double outBounce(double p) {
  constexpr double n = 7.5625, d = 2.75;
  if (p < 1 / d) return n * p * p;
  if (p < 2 / d) {
    p -= 1.5 / d;
    return n * p * p + 0.75;
  }
  if (p < 2.5 / d) {
    p -= 2.25 / d;
    return n * p * p + 0.9375;
  }
  p -= 2.625 / d;
  return n * p * p + 0.984375;
}
double inBounce(double p) {
  return 1 - outBounce(1 - p);
}
// Each half runs a whole bounce at double speed and half height: p = 0.25 gives (1 -
// outBounce(0.5)) / 2, about 0.117.
double inOutBounce(double p) {
  return p < 0.5 ? (1 - outBounce(1 - 2 * p)) / 2 : (1 + outBounce(2 * p - 1)) / 2;
}

// Pins the endpoints so that a finished curve lands exactly (the formulas round a little).
template <double (*F)(double)>
double pinned(double p) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  return F(p);
}

struct Named {
  std::string_view name;
  EasingFn fn;
};

// The size must match the rows: a larger one would compile and leave trailing entries with a null
// fn.
constexpr std::array<Named, 34> kCurves{{
    {"linear", &pinned<linear>},
    {"easeInQuad", &pinned<inQuad>},
    {"easeOutQuad", &pinned<outQuad>},
    {"easeInOutQuad", &pinned<inOutQuad>},
    {"easeIn", &pinned<inQuad>},
    {"easeOut", &pinned<outQuad>},
    {"easeInOut", &pinned<inOutQuad>},
    {"easeInCubic", &pinned<inCubic>},
    {"easeOutCubic", &pinned<outCubic>},
    {"easeInOutCubic", &pinned<inOutCubic>},
    {"easeInQuart", &pinned<inQuart>},
    {"easeOutQuart", &pinned<outQuart>},
    {"easeInOutQuart", &pinned<inOutQuart>},
    {"easeInQuint", &pinned<inQuint>},
    {"easeOutQuint", &pinned<outQuint>},
    {"easeInOutQuint", &pinned<inOutQuint>},
    {"easeInSine", &pinned<inSine>},
    {"easeOutSine", &pinned<outSine>},
    {"easeInOutSine", &pinned<inOutSine>},
    {"easeInExpo", &pinned<inExpo>},
    {"easeOutExpo", &pinned<outExpo>},
    {"easeInOutExpo", &pinned<inOutExpo>},
    {"easeInCirc", &pinned<inCirc>},
    {"easeOutCirc", &pinned<outCirc>},
    {"easeInOutCirc", &pinned<inOutCirc>},
    {"easeInBack", &pinned<inBack>},
    {"easeOutBack", &pinned<outBack>},
    {"easeInOutBack", &pinned<inOutBack>},
    {"easeInElastic", &pinned<inElastic>},
    {"easeOutElastic", &pinned<outElastic>},
    {"easeInOutElastic", &pinned<inOutElastic>},
    {"easeInBounce", &pinned<inBounce>},
    {"easeOutBounce", &pinned<outBounce>},
    {"easeInOutBounce", &pinned<inOutBounce>},
}};

// Exact, case-sensitive match; the pointer refers to the static table, so it stays valid.
const Named* lookup(std::string_view name) {
  for (const auto& c : kCurves) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

// An unknown name yields the easeOutQuad curve, so the result alone can't reveal a misspelling;
// isKnownEasing can.
EasingFn easingByName(std::string_view name) {
  const Named* c = lookup(name);
  return c != nullptr ? c->fn : &pinned<outQuad>;
}

bool isKnownEasing(std::string_view name) {
  return lookup(name) != nullptr;
}

}  // namespace zestrel::platform
