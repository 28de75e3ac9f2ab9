// Makes an object jump to the finger and follow it: whatever the offset at which it was touched, its
// anchor point stands under the finger from the first move on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Display.h"
#include "game/TrunelLib/kids-kit/TouchBinding.h"

namespace engine {
class Engine;
}

namespace TrunelLib::kids_kit {

class SimpleItem : public std::enable_shared_from_this<SimpleItem> {
 public:
  // Listens to touches on touchObject (the sprite when none is given) from now on.
  static std::shared_ptr<SimpleItem> create(engine::Engine& engine, const engine::ObjectPtr& sprite,
                                            const engine::ObjectPtr& touchObject = nullptr);
  void disableTouch() { listening_.unbind(); }
  void enableTouch();
  // Consumes every event; a move is followed even when the item did not see the touch begin.
  bool touch(const engine::TouchEvent& event);
  std::string toString() const { return "SimpleItem Instance: " + std::to_string(id); }

  int id = 0;
  engine::WeakObject sprite, touchObject;
  // The sprite's callbacks, each skipped while unset; points are the touch's.
  std::function<void()> onTouched;
  std::function<void(double oldX, double oldY, double newX, double newY)> onMoved;
  std::function<void(double x, double y)> onReleased;

 private:
  explicit SimpleItem(engine::Engine& engine) : engine_(engine) {}
  engine::Engine& engine_;
  TouchBinding listening_;
};

}  // namespace TrunelLib::kids_kit
