#pragma once
// How a renderer places an element: its local space in output pixels, composed down the tree.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display.hpp"

namespace zestrel::platform {

/// Local space of an element in output pixels: p = origin + R(rot) * (lx * sx, ly * sy).
struct RenderXform {
  double ox = 0, oy = 0;
  double sx = 1, sy = 1;
  double rot = 0;  ///< Degrees clockwise.
  double cs = 1, sn = 0;
  double alpha = 1;

  void apply(double lx, double ly, double& px, double& py) const {
    double ax = lx * sx, ay = ly * sy;
    px = ox + ax * cs - ay * sn;
    py = oy + ax * sn + ay * cs;
  }
  /// The space of a child element e inside this one.
  RenderXform child(const Element& e) const {
    RenderXform xf;
    apply(e.x, e.y, xf.ox, xf.oy);
    xf.sx = sx * e.scaleX;
    xf.sy = sy * e.scaleY;
    xf.rot = rot + e.rotation;
    if (xf.rot != 0) {
      double rad = xf.rot * std::numbers::pi / 180.0;
      xf.cs = std::cos(rad);
      xf.sn = std::sin(rad);
    }
    xf.alpha = alpha * std::min(e.alpha, 1.0);
    return xf;
  }
};

}  // namespace zestrel::platform
