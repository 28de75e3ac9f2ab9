// An invisible zone that watches one target every frame and tells its listener once, the first time
// the target's position lies inside; the one-shot sibling of the position detector.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Display.h"
#include "engine/Events.h"

namespace engine {
class Engine;
}

namespace TrunelLib::kids_kit {

class PositionDetectorRake : public std::enable_shared_from_this<PositionDetectorRake> {
 public:
  // What the zone asks of its listener: told with the zone; an empty function is never told.
  using UpdateRake = std::function<void(PositionDetectorRake& zone)>;

  // The zone's rectangle goes into group, centred on (x, y), present but invisible; the test runs
  // every frame from now on.
  static std::shared_ptr<PositionDetectorRake> create(engine::Engine& engine, engine::Group& group, double x,
                                                      double y, double width, double height,
                                                      const engine::ObjectPtr& target, UpdateRake updateRake);
  void enterFrame();
  // Stops the test; the rectangle stays until its group is removed.
  void cleanUp();
  std::string toString() const { return "PositionDetectorRake Instance: " + std::to_string(id); }

  int id = 0;
  double x = 0, y = 0, width = 0, height = 0;
  engine::WeakObject target;
  UpdateRake updateRake;
  std::shared_ptr<engine::Rect> sprite;
  bool debug = false;   // shows the rectangle at alpha 0.5
  bool active = false;  // true for good once the listener was told

 private:
  explicit PositionDetectorRake(engine::Engine& engine) : engine_(engine) {}
  engine::Engine& engine_;
  engine::ListenerId frame_ = 0;
};

}  // namespace TrunelLib::kids_kit
