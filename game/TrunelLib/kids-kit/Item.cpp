#include "game/TrunelLib/kids-kit/Item.h"

#include <random>

#include "engine/Engine.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<Item> Item::create(engine::Engine& engine, const engine::ObjectPtr& displayObject,
                                   const engine::ObjectPtr& touchObject) {
  const int id = std::uniform_int_distribution<int>(1, 1'000'000)(engine.random());
  std::shared_ptr<Item> item(new Item(engine, id, displayObject, touchObject ? touchObject : displayObject));
  item->enableTouch();
  return item;
}

Item::Item(engine::Engine& engine, int id, engine::WeakObject displayObject, engine::WeakObject touchObject)
    : id(id), displayObject(std::move(displayObject)), touchObject(std::move(touchObject)), engine_(engine) {}

Item::~Item() {
  if (const auto object = touchObject.lock(); object && listening_) object->removeListener(*listening_);
}

void Item::enableTouch() {
  const auto object = touchObject.lock();
  if (!object || listening_) return;
  std::weak_ptr<Item> weak = weak_from_this();
  listening_ = object->addTouchListener([weak](const engine::TouchEvent& event) {
    const auto self = weak.lock();
    return self ? self->touch(event) : false;
  });
}

void Item::disableTouch() {
  engine_.log().print("disable touch, obj, listener: " + std::string(touchObject.lock() ? "object" : "none") +
                      ", " + toString());
  if (const auto object = touchObject.lock(); object && listening_) object->removeListener(*listening_);
  listening_.reset();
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
      if (onTouched) onTouched(event.x, event.y);
      break;
    case engine::TouchPhase::Moved: {
      if (!xStart || !yStart) break;
      const double oldX = touched->x;
      const double oldY = touched->y;
      const double newX = *xStart + (event.x - event.xStart);
      const double newY = *yStart + (event.y - event.yStart);
      touched->x = newX;
      touched->y = newY;
      if (const auto moved = displayObject.lock()) {
        moved->x = newX;
        moved->y = newY;
      }
      if (onMoved) onMoved(oldX, oldY, newX, newY);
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

std::string Item::toString() const { return "Item Instance: " + std::to_string(id); }

}  // namespace TrunelLib::kids_kit
