/*
 * Works out the visible rectangle in content coordinates by holding the screen origin within the
 * design margin on each axis; the overload for a live screen only supplies the numbers.
 */
#include "game/TrunelLib/ScreenGeometry.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace TrunelLib {

ScreenGeometry screen_geometry(double contentWidth, double contentHeight, double originX, double originY) {
  const double designMarginX = (engine::Engine::kDesignWidth - contentWidth) / 2;
  const double designMarginY = (engine::Engine::kDesignHeight - contentHeight) / 2;
  ScreenGeometry g;
  // With content 480 wide the design margin is 112, so an origin of -150 is held at -112 and the
  // width becomes 480 + 224 = 704.
  g.left = std::max(originX, -designMarginX);
  g.top = std::max(originY, -designMarginY);
  g.screenWidth = g.screenW = contentWidth - 2 * g.left;
  g.screenHeight = g.screenH = contentHeight - 2 * g.top;
  g.right = g.left + g.screenWidth;
  g.bottom = g.top + g.screenHeight;
  g.centerX = contentWidth / 2;
  g.centerY = contentHeight / 2;
  return g;
}

ScreenGeometry screen_geometry(const engine::Screen& screen) {
  return screen_geometry(screen.contentWidth(), screen.contentHeight(), screen.screenOriginX(),
                         screen.screenOriginY());
}

}  // namespace TrunelLib
