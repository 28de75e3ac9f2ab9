// An object, such as a carrot in the ground, that the player pulls upward: it trembles sideways while it
// is held and reports once it has been pulled up to pullOutY. It listens for as long as the object
// exists.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/Timers.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class DragableObject : public std::enable_shared_from_this<DragableObject> {
 public:
  static constexpr double kTrembleMs = 30;
  static constexpr int kTremble = 3;  // units either side

  // A flag or height not given keeps the class default (both directions, pullOutY 0).
  static std::shared_ptr<DragableObject> create(engine::Engine& engine,
                                                const engine::ObjectPtr& displayObject,
                                                std::optional<double> pullOutY = std::nullopt,
                                                std::optional<bool> enableHorizontal = std::nullopt,
                                                std::optional<bool> enableVerticle = std::nullopt);
  bool touch(const engine::TouchEvent& event);
  std::string toString() const { return "DragableCarrot Instance: " + std::to_string(id); }

  // The instance's own values; none reads the class default.
  std::optional<bool> enableHorizontal, enableVerticle;
  std::optional<double> pullOutY;
  bool horizontal() const { return enableHorizontal.value_or(true); }
  bool vertical() const { return enableVerticle.value_or(true); }
  double pullOutHeight() const { return pullOutY.value_or(0); }

  int id = 0;
  engine::WeakObject displayObject;
  double xStart = 0, yStart = 0;
  engine::Timer trembleTimer;
  // Called on every move while the object stands at or above pullOutY.
  std::function<void()> pullOutCallback;

 private:
  explicit DragableObject(engine::Engine& engine) : engine_(engine) {}
  void stopTrembling();
  engine::Engine& engine_;
};

}  // namespace TrunelLib
