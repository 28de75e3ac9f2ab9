// Drags an object like the drag item and, each time it has travelled more than `threshold` since the last
// stroke, asks it to draw the last stretch of its path, as a brush does.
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

class BrushItem : public std::enable_shared_from_this<BrushItem> {
 public:
  static std::shared_ptr<BrushItem> create(engine::Engine& engine, const engine::ObjectPtr& displayObject,
                                           const engine::ObjectPtr& touchObject = nullptr);
  void setThreshold(double distance) {
    threshold = distance;
    thresholdSq = distance * distance;
  }
  void disableTouch() { listening_.unbind(); }
  void enableTouch();
  bool touch(const engine::TouchEvent& event);
  std::string toString() const { return "Item Instance: " + std::to_string(id); }

  int id = 0;
  engine::WeakObject displayObject, touchObject;
  std::optional<double> xStart, yStart;  // set while a drag is under way
  double previousX = 0, previousY = 0;   // where the last stroke ended
  double threshold = 10, thresholdSq = 100;

  std::function<void()> onTouched;
  std::function<void(double oldX, double oldY, double newX, double newY)> onMoved;
  std::function<void(double x, double y)> onReleased;
  // The stretch of the last move only, once the path since the last stroke is longer than threshold.
  std::function<void(double oldX, double oldY, double newX, double newY)> draw;

 private:
  explicit BrushItem(engine::Engine& engine) : engine_(engine) {}
  engine::Engine& engine_;
  TouchBinding listening_;
};

}  // namespace TrunelLib::kids_kit
