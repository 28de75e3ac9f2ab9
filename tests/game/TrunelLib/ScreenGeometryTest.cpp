// The screen-geometry globals on screens of every shape: the visible area grows with the aspect ratio
// until the design area's 704 x 360 bounds it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Screen.h"
#include "game/TrunelLib/ScreenGeometry.h"

namespace TrunelLib {
namespace {

// Gives a Screen its pixel size, derives the geometry from it and checks that the edges, sizes and
// centre agree with each other. Pixel density must not matter, and the centre stays at (240, 160)
// on every shape listed.
TEST(ScreenGeometry, FollowsTheAspectRatioUpToTheDesignArea) {
  struct Case {
    const char* screen;
    int pixelWidth, pixelHeight;
    double left, top, width, height;
  };
  // The 480 x 320 content always fits, and the spare space is split evenly. At 16:9 the width is
  // 320 * 16 / 9 = 568.889, so left is (480 - 568.889) / 2 = -44.444. At 20:9 it would be 711, so
  // 704 caps it; at 1:1 the height would be 480, so 360 does.
  const std::vector<Case> cases = {
      {"3:2", 480, 320, 0, 0, 480, 320},
      {"3:2 dense", 1440, 960, 0, 0, 480, 320},
      {"16:9", 1920, 1080, -44.444, 0, 568.889, 320},
      {"2.2:1, 704 wide exactly", 2112, 960, -112, 0, 704, 320},
      {"20:9", 2400, 1080, -112, 0, 704, 320},
      {"3:1", 3000, 1000, -112, 0, 704, 320},
      {"4:3", 1024, 768, 0, -20, 480, 360},
      {"1:1", 1000, 1000, 0, -20, 480, 360},
  };
  for (const auto& c : cases) {
    engine::Screen screen;
    screen.setPixelSize(c.pixelWidth, c.pixelHeight);
    const ScreenGeometry g = screen_geometry(screen);
    SCOPED_TRACE(c.screen);
    EXPECT_NEAR(g.left, c.left, 1e-3);
    EXPECT_NEAR(g.top, c.top, 1e-3);
    EXPECT_NEAR(g.screenWidth, c.width, 1e-3);
    EXPECT_NEAR(g.screenHeight, c.height, 1e-3);
    EXPECT_EQ(g.screenW, g.screenWidth);
    EXPECT_EQ(g.screenH, g.screenHeight);
    EXPECT_NEAR(g.right, c.left + c.width, 1e-3);
    EXPECT_NEAR(g.bottom, c.top + c.height, 1e-3);
    EXPECT_EQ(g.centerX, 240);
    EXPECT_EQ(g.centerY, 160);
  }
}

}  // namespace
}  // namespace TrunelLib
