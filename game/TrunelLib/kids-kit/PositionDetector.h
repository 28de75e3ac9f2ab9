// An invisible rectangular zone that tests one target every frame and measures how long the target has
// been inside: while the target is inside and armed, a repeating timer runs, and each firing calls the
// listener's update(detector). Leaving pauses the timer with its remaining time, so presence adds up
// over several visits.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Timers.h"

namespace engine {
class Engine;
}

namespace TrunelLib::kids_kit {

class PositionDetector;

// What a detector tests: a display object (its anchor point or a box of its size) that counts only
// while its `wateringActive` is true. Tools share one target record among the zones that watch them.
struct DetectorTarget {
  explicit DetectorTarget(engine::WeakObject object) : object(std::move(object)) {}
  engine::WeakObject object;
  bool wateringActive = false;
  // Called on each change of a zone's state, when set: true when the target enters armed, false when it
  // leaves or is disarmed.
  std::function<void(PositionDetector& detector, bool active)> activated;
};

// The object whose update(detector) the timer calls; in the game the scene.
class DetectorListener {
 public:
  virtual ~DetectorListener() = default;
  virtual void update(PositionDetector& detector) = 0;
};

class PositionDetector : public std::enable_shared_from_this<PositionDetector> {
 public:
  // A zone of width x height centred on (x, y) in `group`, with a paused timer of `timeMs` and
  // `loopCount` firings (-1: for ever). The per-frame test starts at once.
  static std::shared_ptr<PositionDetector> create(engine::Engine& engine, engine::Group& group, double x,
                                                  double y, double width, double height,
                                                  std::shared_ptr<DetectorTarget> target,
                                                  DetectorListener* listener, double timeMs,
                                                  int loopCount = -1);
  PositionDetector(const PositionDetector&) = delete;
  PositionDetector& operator=(const PositionDetector&) = delete;

  // A fresh paused timer with the same period and count in place of the old one; `active` stays, so an
  // armed target inside fires nothing until it has left and come back.
  void resetTimer();
  // Applies a change of state: resumes (true) or pauses (false) the timer and tells the target.
  void activated(bool flag);
  // Ends the timer and the per-frame test for good; the zone's rectangle stays in its group.
  void cleanUp();
  // Prints the rectangle's position as a line of a table of positions, and returns it.
  std::string printPosition() const;
  std::string toString() const;

  const int id;
  const double x, y, width, height;  // the zone as built; listeners read x and y to place effects
  const std::shared_ptr<DetectorTarget> target;
  DetectorListener* const listener;
  const double time;
  const int loopCount;
  bool active = false;
  bool dotCollisionCheck = true;  // false: a box of the target's size instead of its anchor point
  bool debug = false;             // true: the zone shows at alpha 0.25
  engine::Timer timer;
  std::weak_ptr<engine::Rect> sprite;  // the zone's rectangle, owned by its group

  // The caller's own fields: the zone's place in its list of points (from 1), its kind ("hole",
  // "soil", ...) and anything else a step keeps with it.
  int index = 0;
  std::string name;
  nlohmann::json data;

 private:
  PositionDetector(engine::Engine& engine, int id, double x, double y, double width, double height,
                   std::shared_ptr<DetectorTarget> target, DetectorListener* listener, double timeMs,
                   int loopCount);
  engine::Timer newTimer(bool announceFirings);
  void fire(bool announce);
  void testTarget();

  engine::Engine& engine_;
  engine::ListenerId frameListener_ = 0;
};

}  // namespace TrunelLib::kids_kit
