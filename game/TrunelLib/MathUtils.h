// Point, circle and rectangle tests on content coordinates. A rectangle is its left, top, width and height.
#pragma once

#include "engine/Display.h"

namespace TrunelLib::MathUtils {

double distance(double x1, double y1, double x2, double y2);
// Edges count as inside.
bool pointInRect(double px, double py, double x, double y, double w, double h);
bool isPointInCircle(double px, double py, double cx, double cy, double r);
// Strict overlap: rectangles that only touch do not collide.
bool collisionCheck1(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);

// collisionCheck1 on an object's content bounds and a rectangle.
inline bool collisionCheck3(const engine::DisplayObject& obj, double x, double y, double w, double h) {
  const engine::Bounds b = obj.contentBounds();
  return collisionCheck1(b.xMin, b.yMin, b.width(), b.height(), x, y, w, h);
}

// collisionCheck1 on the content bounds of two display objects.
inline bool collisionCheck2(const engine::DisplayObject& a, const engine::DisplayObject& b) {
  const engine::Bounds bb = b.contentBounds();
  return collisionCheck3(a, bb.xMin, bb.yMin, bb.width(), bb.height());
}

}  // namespace TrunelLib::MathUtils
