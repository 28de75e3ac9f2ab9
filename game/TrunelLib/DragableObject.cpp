/*
 * Lets the player drag a display object upwards until it counts as pulled out. `create` ties an
 * item to the object through a touch listener, and `touch` then runs the drag: a press records the
 * start position and starts a tremble, moves shift the object from that start, and release ends
 * both tremble and focus. The item refers to its object weakly while the listener holds the item
 * strongly, so the two do not keep each other alive.
 */
#include "game/TrunelLib/DragableObject.h"

#include <random>

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib {

std::shared_ptr<DragableObject> DragableObject::create(engine::Engine& engine,
                                                       const engine::ObjectPtr& displayObject,
                                                       std::optional<double> pullOutY,
                                                       std::optional<bool> enableHorizontal,
                                                       std::optional<bool> enableVerticle) {
  std::shared_ptr<DragableObject> item(new DragableObject(engine));
  item->id = newInstanceId(engine.random());
  item->displayObject = displayObject;
  item->pullOutY = pullOutY;
  item->enableHorizontal = enableHorizontal;
  item->enableVerticle = enableVerticle;
  // Without an object the item still has its id and settings, but nothing will ever call `touch`.
  if (!displayObject) return item;
  item->xStart = displayObject->x;
  item->yStart = displayObject->y;
  // The object's listener keeps the item: it listens for as long as the object exists.
  displayObject->addTouchListener([item](const engine::TouchEvent& event) { return item->touch(event); });
  return item;
}

void DragableObject::stopTrembling() { engine_.timers().cancel(trembleTimer); }

bool DragableObject::touch(const engine::TouchEvent& event) {
  const auto object = displayObject.lock();
  if (!object) return true;
  switch (event.phase) {
    case engine::TouchPhase::Began: {
      // Taken again at every press, so a second drag starts from where the first one left the
      // object.
      xStart = object->x;
      yStart = object->y;
      // Cancels a tremble still running from an earlier press before its handle is overwritten,
      // after which it could no longer be stopped.
      stopTrembling();
      // The timer callback holds the item weakly and does nothing once the item or its object is
      // gone.
      std::weak_ptr<DragableObject> weak = weak_from_this();
      // The tremble belongs to the object: it ends with it.
      trembleTimer = engine_.timers().performWithDelay(
          object, kTrembleMs,
          [weak] {
            const auto self = weak.lock();
            const auto shaken = self ? self->displayObject.lock() : nullptr;
            if (!shaken) return;
            // The random offset is added to the start position, not to the current x, so the
            // shaking cannot drift away over time.
            shaken->x = self->xStart +
                        std::uniform_int_distribution<int>(-kTremble, kTremble)(self->engine_.random());
          },
          0);
      engine_.input().setFocus(object.get(), event.id);
      break;
    }
    case engine::TouchPhase::Moved: {
      const double dx = event.x - event.xStart, dy = event.y - event.yStart;
      if (horizontal()) object->x = xStart + dx;
      // The object only ever moves up, towards smaller y. With yStart 300 and the object at 280, a
      // dy of -10 gives 290 and is ignored, while -30 gives 270 and is taken.
      if (vertical() && yStart + dy < object->y) object->y = yStart + dy;
      // Tested on every move, so the callback can run several times in one drag while the object
      // stays at or above this height.
      if (object->y <= pullOutHeight()) {
        stopTrembling();
        if (pullOutCallback) pullOutCallback();
      }
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // Focus is given back under the touch id it was taken with. A cancelled touch ends like a
      // normal release, and neither returns the object to its start.
      engine_.input().setFocus(nullptr, event.id);
      stopTrembling();
      break;
  }
  return true;
}

}  // namespace TrunelLib
