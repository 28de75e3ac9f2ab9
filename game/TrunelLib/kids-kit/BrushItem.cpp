/*
 * Turns a finger's drag into movement of an object and into draw calls spaced by distance.
 * create() starts listening at once; touch() then records the start, moves the object while
 * measuring its way from the last stroke, and clears the start on release. An empty start means no
 * drag, so stray moves are ignored.
 */
#include "game/TrunelLib/kids-kit/BrushItem.h"

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<BrushItem> BrushItem::create(engine::Engine& engine, const engine::ObjectPtr& displayObject,
                                             const engine::ObjectPtr& touchObject) {
  std::shared_ptr<BrushItem> item(new BrushItem(engine));
  item->id = newInstanceId(engine.random());
  item->displayObject = displayObject;
  item->touchObject = touchObject ? touchObject : displayObject;
  item->enableTouch();
  return item;
}

void BrushItem::enableTouch() { listening_.bind(touchObject.lock(), shared_from_this(), &BrushItem::touch); }

bool BrushItem::touch(const engine::TouchEvent& event) {
  const auto touched = touchObject.lock();
  if (!touched) return true;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      engine_.input().setFocus(touched.get(), event.id);
      xStart = previousX = touched->x;
      yStart = previousY = touched->y;
      if (onTouched) onTouched();
      break;
    case engine::TouchPhase::Moved: {
      if (!xStart || !yStart) break;
      const auto old = followFinger(*touched, displayObject, *xStart, *yStart, event);
      const double oldX = old.x, oldY = old.y, newX = touched->x, newY = touched->y;
      if (onMoved) onMoved(oldX, oldY, newX, newY);
      const double dx = newX - previousX, dy = newY - previousY;
      // Comparing squares avoids a root. With the default 100, a way of (6, 8) gives exactly 100
      // and draws nothing, while (7, 8) gives 113 and draws. Shorter moves add up, because
      // previousX and previousY change only here and when a touch begins.
      if (dx * dx + dy * dy > thresholdSq) {
        if (draw) draw(oldX, oldY, newX, newY);
        previousX = newX;
        previousY = newY;
      }
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (onReleased) onReleased(event.x, event.y);
      xStart.reset();
      yStart.reset();
      engine_.input().setFocus(nullptr, event.id);
      break;
  }
  return true;
}

}  // namespace TrunelLib::kids_kit
