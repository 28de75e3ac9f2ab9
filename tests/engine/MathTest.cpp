/*
 * Compares the geometry helpers with values worked out by hand, mostly from tables of cases.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"

using namespace engine;

TEST(Math, AnglesAreClockwiseDegreesFromTheXAxis) {
  struct Case {
    Point to;
    double deg;
  };
  // Because y grows downwards, (0, 1) is at 90. Results stay within a full turn: straight up is
  // 270, not -90.
  for (const Case& c : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, 270},
                        Case{{1, 1}, 45}, Case{{1, -1}, 315}}) {
    EXPECT_NEAR(math::angle_between({0, 0}, c.to), c.deg, 1e-9) << c.to.x << "," << c.to.y;
  }
  EXPECT_DOUBLE_EQ(math::distance({1, 1}, {4, 5}), 5);
}

TEST(Math, ClampKeepsValuesInsideEitherOrderOfBounds) {
  EXPECT_EQ(math::clamp(5, 0, 3), 3);
  EXPECT_EQ(math::clamp(-1, 0, 3), 0);
  // The bounds are swapped here; 2 still lies between them and must come back unchanged.
  EXPECT_EQ(math::clamp(2, 3, 0), 2);
}

TEST(Math, BezierOverAnyNumberOfControlPoints) {
  struct Case {
    std::vector<Point> control;
    double t;
    Point want;
  };
  // The quartic row by hand: at 0.5 the weights are 1, 4, 6, 4, 1 over 16, so x is (160 + 240) /
  // 16 = 25 and y is (240 + 160 + 80) / 16 = 30.
  const Case cases[] = {
      {{}, 0.5, {0, 0}},
      {{{3, 4}}, 0.7, {3, 4}},
      {{{0, 0}, {10, 20}}, 0.25, {2.5, 5}},
      {{{0, 0}, {10, 20}, {20, 0}}, 0.5, {10, 10}},             // quadratic
      {{{0, 0}, {0, 30}, {30, 30}, {30, 0}}, 0.5, {15, 22.5}},  // cubic
      {{{0, 0}, {0, 30}, {30, 30}, {30, 0}}, 1.5, {30, 0}},     // t clamped
      {{{0, 0}, {0, 30}, {30, 30}, {30, 0}}, -1, {0, 0}},
      {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 80}}, 0.5, {25, 30}},  // quartic
  };
  for (const Case& c : cases) {
    const Point p = math::bezier(c.control, c.t);
    EXPECT_NEAR(p.x, c.want.x, 1e-9) << c.control.size() << " points at " << c.t;
    EXPECT_NEAR(p.y, c.want.y, 1e-9) << c.control.size() << " points at " << c.t;
  }
}
