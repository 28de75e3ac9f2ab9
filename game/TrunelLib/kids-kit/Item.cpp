/*
 * Carries one finger's drag from touch events to the owner's callbacks. create() binds touch() as
 * the handler, which keeps the drag's start between events, moves the objects through
 * followFinger() and takes the focus from the first contact until release.
 */
#include "game/TrunelLib/kids-kit/Item.h"

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<Item> Item::create(engine::Engine& engine, const engine::ObjectPtr& displayObject,
                                   const engine::ObjectPtr& touchObject) {
  const int id = newInstanceId(engine.random());
  std::shared_ptr<Item> item(new Item(engine, id, displayObject, touchObject ? touchObject : displayObject));
  // Can't move into the constructor: shared_from_this() works only once a shared_ptr owns the
  // item.
  item->enableTouch();
  return item;
}

Item::Item(engine::Engine& engine, int id, engine::WeakObject displayObject, engine::WeakObject touchObject)
    : id(id), displayObject(std::move(displayObject)), touchObject(std::move(touchObject)), engine_(engine) {}

Item::~Item() = default;

void Item::enableTouch() { listening_.bind(touchObject.lock(), shared_from_this(), &Item::touch); }

void Item::disableTouch() {
  engine_.log().print("disable touch, obj, listener: " + std::string(touchObject.lock() ? "object" : "none") +
                      ", " + toString());
  listening_.unbind();
  engine_.input().setFocus(nullptr, touchId_);
}

bool Item::touch(const engine::TouchEvent& event) {
  const auto touched = touchObject.lock();
  if (!touched) return true;
  touchId_ = event.id;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      engine_.input().setFocus(touched.get(), event.id);
      xStart = touched->x;
      yStart = touched->y;
      // Called after the start is stored, so that values the callback writes to xStart and yStart
      // are kept.
      if (onTouched) onTouched(event.x, event.y);
      break;
    case engine::TouchPhase::Moved: {
      if (!xStart || !yStart) break;
      const auto old = followFinger(*touched, displayObject, *xStart, *yStart, event);
      if (onMoved) onMoved(old.x, old.y, touched->x, touched->y);
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // Runs before the start is cleared, so the owner can still read where the drag began.
      // Clearing it then makes late moves do nothing.
      if (onReleased) onReleased(event.x, event.y);
      xStart.reset();
      yStart.reset();
      engine_.input().setFocus(nullptr, event.id);
      break;
  }
  return true;
}

std::string Item::toString() const { return "Item Instance: " + std::to_string(id); }

}  // namespace TrunelLib::kids_kit
