// The visible screen in content coordinates, computed once at start-up; scenes place their objects by it.
#pragma once

namespace engine {
class Screen;
}

namespace TrunelLib {

struct ScreenGeometry {
  double screenWidth = 0;   // the visible width, margins beyond the content area included; at most 704
  double screenW = 0;       // the same, under its short name
  double screenHeight = 0;  // at most 360
  double screenH = 0;
  double left = 0;  // the visible area's top-left corner, never further out than (-112, -20)
  double top = 0;
  double right = 0;    // left + screenWidth
  double bottom = 0;   // top + screenHeight
  double centerX = 0;  // the content area's centre (240, 160)
  double centerY = 0;
};

// From the content size and the screen origin, with the origin held inside the 704 x 360 design area
// the way the letterbox bars hold it.
ScreenGeometry screen_geometry(double contentWidth, double contentHeight, double originX, double originY);
ScreenGeometry screen_geometry(const engine::Screen& screen);

}  // namespace TrunelLib
