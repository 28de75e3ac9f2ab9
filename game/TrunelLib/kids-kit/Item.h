// Makes one display object draggable by one finger and reports the start, each move and the end of the
// drag to its owner.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "game/TrunelLib/kids-kit/TouchBinding.h"

namespace engine {
class Engine;
}

namespace TrunelLib::kids_kit {

class Item : public std::enable_shared_from_this<Item> {
 public:
  // Listens to touches on `touchObject` (the display object when none is given) from now on.
  static std::shared_ptr<Item> create(engine::Engine& engine, const engine::ObjectPtr& displayObject,
                                      const engine::ObjectPtr& touchObject = nullptr);
  ~Item();
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;

  // Stops listening and clears the touch focus; a drag under way ends without onReleased.
  void disableTouch();
  void enableTouch();
  // The touch handler; it consumes every event, so a touch never reaches what lies beneath.
  bool touch(const engine::TouchEvent& event);
  std::string toString() const;

  const int id;
  const engine::WeakObject displayObject;  // moved along, and the one the callbacks are about
  const engine::WeakObject touchObject;    // whose touches drive the drag
  // Where the current drag moves the touch object from; set when a touch begins (onTouched may set them
  // again to keep an offset from the finger), empty while no drag is under way.
  std::optional<double> xStart, yStart;

  // The owner's callbacks, each skipped while unset. Points are content coordinates.
  std::function<void(double x, double y)> onTouched;
  std::function<void(double oldX, double oldY, double newX, double newY)> onMoved;
  std::function<void(double x, double y)> onReleased;

 private:
  Item(engine::Engine& engine, int id, engine::WeakObject displayObject, engine::WeakObject touchObject);

  engine::Engine& engine_;
  TouchBinding listening_;
  int touchId_ = 0;  // the finger of the latest touch, whose focus the item clears
};

}  // namespace TrunelLib::kids_kit
