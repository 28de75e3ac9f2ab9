// The point and rectangle tests and their edge rules: a point on an edge is inside, rectangles that
// only touch do not collide.
#include <gtest/gtest.h>

#include <vector>

#include "game/TrunelLib/MathUtils.h"

namespace TrunelLib::MathUtils {
namespace {

TEST(MathUtils, PointInRectCountsEdgesAsInside) {
  struct Case {
    double px, py;
    bool inside;
  };
  // The rectangle from (10, 20) to (40, 60).
  const std::vector<Case> cases = {
      {25, 40, true},     {10, 20, true},      {40, 60, true},      {10, 60, true},      {40, 20, true},
      {9.999, 40, false}, {40.001, 40, false}, {25, 19.999, false}, {25, 60.001, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pointInRect(c.px, c.py, 10, 20, 30, 40), c.inside) << c.px << "," << c.py;
}

TEST(MathUtils, RectanglesThatOnlyTouchDoNotCollide) {
  struct Case {
    double x, y, w, h;
    bool collides;
  };
  // Against the rectangle from (0, 0) to (10, 10).
  const std::vector<Case> cases = {
      {5, 5, 10, 10, true},       {-5, -5, 10, 10, true}, {2, 2, 1, 1, true},    {-5, -5, 20, 20, true},
      {10, 0, 5, 5, false},       {-5, 0, 5, 5, false},   {0, 10, 5, 5, false},  {0, -5, 5, 5, false},
      {9.999, 9.999, 5, 5, true}, {10, 10, 5, 5, false},  {20, 20, 5, 5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(collisionCheck1(0, 0, 10, 10, c.x, c.y, c.w, c.h), c.collides) << c.x << "," << c.y;
    EXPECT_EQ(collisionCheck1(c.x, c.y, c.w, c.h, 0, 0, 10, 10), c.collides)
        << "swapped " << c.x << "," << c.y;
  }
}

TEST(MathUtils, DistanceAndCircle) {
  EXPECT_DOUBLE_EQ(distance(1, 2, 4, 6), 5);
  EXPECT_TRUE(isPointInCircle(4, 6, 1, 2, 5));
  EXPECT_FALSE(isPointInCircle(4, 6.01, 1, 2, 5));
}

}  // namespace
}  // namespace TrunelLib::MathUtils
