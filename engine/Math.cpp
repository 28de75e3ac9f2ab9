/*
 * Plane geometry helpers working on points and plain numbers.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::math {

double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double angle_between(Point a, Point b) {
  double deg = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
  if (deg < 0) deg += 360;
  // A tiny negative angle plus 360 can round to 360 itself, which must become 0.
  return deg >= 360 ? 0 : deg;
}

// Bounds may come in either order; std::clamp is undefined when lo exceeds hi.
double clamp(double v, double lo, double hi) { return std::clamp(v, std::min(lo, hi), std::max(lo, hi)); }

Point bezier(const std::vector<Point>& control, double t) {
  if (control.empty()) return {};
  t = std::clamp(t, 0.0, 1.0);
  // De Casteljau: blend neighbouring points until one is left.
  std::vector<Point> pts = control;
  for (std::size_t n = pts.size(); n > 1; --n) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // Works in place, as pts[i + 1] is still unblended: 0, 10, 20 at t = 0.5 become 5, 15, then
      // 10.
      pts[i] = {pts[i].x + (pts[i + 1].x - pts[i].x) * t, pts[i].y + (pts[i + 1].y - pts[i].y) * t};
    }
  }
  return pts.front();
}

}  // namespace engine::math
