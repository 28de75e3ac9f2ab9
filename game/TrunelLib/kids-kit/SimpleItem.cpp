/*
 * Turns touches on one object into moves of another, or of the same one. Creation attaches the
 * listener; from then on a touch takes the focus when it begins, puts the sprite at its point on
 * each move and gives the focus back at the end, with an optional callback at each phase.
 */
#include "game/TrunelLib/kids-kit/SimpleItem.h"

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<SimpleItem> SimpleItem::create(engine::Engine& engine, const engine::ObjectPtr& sprite,
                                               const engine::ObjectPtr& touchObject) {
  std::shared_ptr<SimpleItem> item(new SimpleItem(engine));
  item->id = newInstanceId(engine.random());
  item->sprite = sprite;
  item->touchObject = touchObject ? touchObject : sprite;
  item->enableTouch();
  return item;
}

void SimpleItem::enableTouch() {
  // An existing listener is kept, so a repeated call adds none; after disableTouch it attaches
  // afresh.
  listening_.bind(touchObject.lock(), shared_from_this(), &SimpleItem::touch);
}

bool SimpleItem::touch(const engine::TouchEvent& event) {
  switch (event.phase) {
    case engine::TouchPhase::Began:
      engine_.input().setFocus(event.target, event.id);
      if (onTouched) onTouched();
      break;
    case engine::TouchPhase::Moved:
      if (const auto moved = sprite.lock()) {
        // Read before the move, since onMoved reports both positions.
        const double oldX = moved->x, oldY = moved->y;
        moved->x = event.x;
        moved->y = event.y;
        if (onMoved) onMoved(oldX, oldY, event.x, event.y);
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (onReleased) onReleased(event.x, event.y);
      // Released after onReleased, so the callback runs before the focus goes.
      engine_.input().setFocus(nullptr, event.id);
      break;
  }
  return true;
}

}  // namespace TrunelLib::kids_kit
