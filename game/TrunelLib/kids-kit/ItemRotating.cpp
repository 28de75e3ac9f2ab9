/*
 * Converts the finger's movement around an object into rotation. When a touch begins, touch()
 * stores the pivot, the object's rotation and the finger's angle; each move is measured against
 * these stored values, not the previous move, so rounding errors don't build up.
 */
#include "game/TrunelLib/kids-kit/ItemRotating.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<ItemRotating> ItemRotating::create(engine::Engine& engine, const engine::ObjectPtr& sprite,
                                                   const engine::ObjectPtr& touchObject) {
  std::shared_ptr<ItemRotating> item(new ItemRotating(engine));
  item->id = newInstanceId(engine.random());
  item->sprite = sprite;
  item->touchObject = touchObject ? touchObject : sprite;
  item->enableTouch();
  return item;
}

void ItemRotating::enableTouch() {
  listening_.bind(touchObject.lock(), shared_from_this(), &ItemRotating::touch);
}

void ItemRotating::disableTouch() {
  engine_.log().print("disable touch, obj, listener: " + std::string(touchObject.lock() ? "object" : "none") +
                      ", " + toString());
  listening_.unbind();
}

// With y downward, angles grow clockwise on screen: a finger straight below the pivot gives 90,
// one straight above gives -90.
double ItemRotating::angleOf(double x0, double y0, double x, double y) {
  return std::atan2(y - y0, x - x0) * 180 / std::numbers::pi;
}

// One correction is enough while the starting rotation is within -180 to 180, since two finger
// angles differ by at most 360.
double ItemRotating::wrapped(double rotation) {
  if (rotation > 180) return rotation - 360;
  if (rotation < -180) return rotation + 360;
  return rotation;
}

bool ItemRotating::touch(const engine::TouchEvent& event) {
  const auto turned = sprite.lock();
  if (!turned) return false;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      xStart = turned->x;
      yStart = turned->y;
      rotationStart = turned->rotation;
      angleA = angleOf(xStart, yStart, event.x, event.y);
      if (onTouched) onTouched();
      break;
    case engine::TouchPhase::Moved: {
      if (!angleA) break;
      angleB = angleOf(xStart, yStart, event.x, event.y);
      const double delta = angleB - *angleA;
      // Wrapping also hides the jump at the left of the pivot: from 170 to -170 delta is -340, and
      // a start of 0 becomes 20, the true turn.
      turned->rotation = wrapped(rotationStart + delta);
      if (rotateListener) rotateListener(delta);
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (onReleased) onReleased();
      break;
  }
  return false;
}

}  // namespace TrunelLib::kids_kit
