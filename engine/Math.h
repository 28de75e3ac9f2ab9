#pragma once
#include <vector>

#include "engine/Display.h"

namespace engine::math {

double distance(Point a, Point b);
// Angle in degrees from a to b, clockwise from the x axis (y grows downwards), in [0, 360).
double angle_between(Point a, Point b);
double clamp(double v, double lo, double hi);
// A Bézier curve over any number of control points, at t in [0, 1] (clamped).
Point bezier(const std::vector<Point>& control, double t);

}  // namespace engine::math
