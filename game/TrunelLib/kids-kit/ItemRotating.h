// Turns an object about its own position as the finger circles round it. It takes no focus and consumes
// nothing, so touches also reach what lies beneath.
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

class ItemRotating : public std::enable_shared_from_this<ItemRotating> {
 public:
  static std::shared_ptr<ItemRotating> create(engine::Engine& engine, const engine::ObjectPtr& sprite,
                                              const engine::ObjectPtr& touchObject = nullptr);
  void disableTouch();
  void enableTouch();
  bool touch(const engine::TouchEvent& event);
  void cleanUp() {}
  std::string toString() const { return "ItemRotating Instance: " + std::to_string(id); }

  // The finger's angle about (x0, y0), in degrees from -180 to 180 (y grows downward).
  static double angleOf(double x0, double y0, double x, double y);
  // A rotation brought back once into -180 to 180.
  static double wrapped(double rotation);

  int id = 0;
  engine::WeakObject sprite, touchObject;
  double xStart = 0, yStart = 0, rotationStart = 0;
  std::optional<double> angleA;  // the finger's angle when the touch began
  double angleB = 0;

  std::function<void()> onTouched;
  std::function<void()> onReleased;
  // The turn since the touch began, before wrapping.
  std::function<void(double delta)> rotateListener;

 private:
  explicit ItemRotating(engine::Engine& engine) : engine_(engine) {}
  engine::Engine& engine_;
  TouchBinding listening_;
};

}  // namespace TrunelLib::kids_kit
