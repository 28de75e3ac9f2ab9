/*
 * Plane geometry tests on doubles: the circle test builds on distance, the others compare edges
 * directly.
 */
#include "game/TrunelLib/MathUtils.h"

#include <cmath>

namespace TrunelLib::MathUtils {

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

bool pointInRect(double px, double py, double x, double y, double w, double h) {
  return x <= px && px <= x + w && y <= py && py <= y + h;
}

// A point exactly on the circle counts as inside; a negative r matches nothing.
bool isPointInCircle(double px, double py, double cx, double cy, double r) {
  return distance(px, py, cx, cy) <= r;
}

bool collisionCheck1(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
  return x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1;
}

}  // namespace TrunelLib::MathUtils
