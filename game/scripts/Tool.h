// The draggable tool every play scene shares: a display object with a drag item that jumps under the
// finger (kept at an offset), follows it, glides back to its return point when let go and leaves for good
// with moveOut. Owners replace any of the hooks and call the base version (the super* members) from
// their own.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "game/TrunelLib/kids-kit/Item.h"
#include "game/TrunelLib/kids-kit/PositionDetector.h"

namespace engine {
class Engine;
}

namespace scripts {

class Hint;

class DraggableTool : public std::enable_shared_from_this<DraggableTool> {
 public:
  // The object's drag item listens to touchObject (the object itself when none is given).
  static std::shared_ptr<DraggableTool> make(engine::Engine& engine, const engine::ObjectPtr& object,
                                             const engine::ObjectPtr& touchObject = nullptr);
  DraggableTool(const DraggableTool&) = delete;
  DraggableTool& operator=(const DraggableTool&) = delete;
  ~DraggableTool();

  engine::ObjectPtr object() const { return object_.lock(); }
  // Removed from the display tree (or gone): the tool no longer acts.
  bool gone() const;

  std::shared_ptr<TrunelLib::kids_kit::Item> treeObj;
  // What position detectors watch; its wateringActive is the tool's.
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget> target;
  bool& wateringActive() { return target->wateringActive; }

  // Where the tool rides relative to the finger; read at each touch start (0 and -20 when unset).
  std::optional<double> offsetX, offsetY;
  // Where a released tool glides back to; set by the owner before the tool can be touched.
  std::optional<double> returnX, returnY;
  engine::Tween enterTransition, touchTransition, releaseTransition, outTransition;
  // The tool's own hint, when its owner gives it one; it ends with the tool.
  std::shared_ptr<Hint> hint;

  // The hooks; each starts as its base version.
  std::function<void(double x, double y)> onTouched;
  std::function<void(double oldX, double oldY, double newX, double newY)> onMoved;
  std::function<void(double x, double y)> onReleased;
  std::function<void(double x, double y, std::optional<double> time, std::optional<double> delay)> moveOut;
  std::function<void()> finalize;

  // The base versions.
  void superOnTouched(double x, double y);
  void superOnMoved(double, double, double, double) {}
  void superOnReleased(double x, double y);
  // Touch off at once; after delay (500 ms) a tween to (x, y) over time (500 ms).
  void superMoveOut(double x, double y, std::optional<double> time = std::nullopt,
                    std::optional<double> delay = std::nullopt);
  void superFinalize();
  // Stops the enter, touch and release tweens; a leaving tween runs on.
  void cancelTransitions();
  // A finger holds the tool now.
  bool held() const;
  // For a task done after the tool was let go (while it glides home or rests there): the release that
  // ends a step comes now, at the tool's place, as if the child had just let go. A held tool waits for
  // its own release.
  void releaseIfLetGo();

  // A delayed or repeating call of the tool's own (a pour, a wobble): it never fires once the tool is
  // removed, and finalize cancels it.
  engine::Timer performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1);

  static constexpr double kDefaultOffsetX = 0, kDefaultOffsetY = -20;
  static constexpr double kReleaseMs = 500, kMoveOutMs = 500, kMoveOutDelayMs = 500;

 private:
  DraggableTool(engine::Engine& engine, const engine::ObjectPtr& object);
  engine::Engine& engine_;
  engine::WeakObject object_;
  std::vector<engine::Timer> timers_;
};

// The module Tool: turns an existing object into a draggable tool, leaving its place, anchor and parent
// alone.
namespace Tool {
std::shared_ptr<DraggableTool> new_(engine::Engine& engine, const engine::ObjectPtr& object,
                                    const engine::ObjectPtr& touchObject = nullptr);
}

// A hint pulse of its own on one object: a repeating timer (paused until setHintActive(true)) that
// bounces the object twice every interval. A pause keeps the time left of the period.
class Hint : public std::enable_shared_from_this<Hint> {
 public:
  static constexpr const char* kTag = "hint";
  static std::shared_ptr<Hint> attach(engine::Engine& engine, const engine::ObjectPtr& object,
                                      std::optional<double> scale = std::nullopt,
                                      std::optional<double> interval = std::nullopt);
  ~Hint();
  Hint(const Hint&) = delete;
  Hint& operator=(const Hint&) = delete;

  void bounce(double delayMs);
  // The owner's pulse when it gave one, else two bounces 500 ms apart.
  void hint();
  void setHintActive(bool on);
  // Cancels every running "hint" tween of any object (each object back at rest), then this hint's timer
  // for good.
  void clearHint();

  engine::Timer hintTimer;  // none after clearHint
  std::vector<engine::Tween> transitions;
  std::function<void()> pulse;  // replaces the two bounces
  const double scale;
  const double interval;

 private:
  Hint(engine::Engine& engine, engine::WeakObject object, double scale, double interval);
  engine::Engine& engine_;
  engine::WeakObject object_;
};

// The resting scale of an object (its data "originScale"), 1 when it has none.
double originScale(const engine::DisplayObject& object);

// One hint bounce: the object's scale out to `peak` and back to `rest`, 200 ms each way after `delayMs`
// (out-back, tag "hint"). A bounce cut short puts the object back at rest, so a cancelled hint never
// leaves its object enlarged. Answers both tweens.
std::array<engine::Tween, 2> hintBounce(engine::Tweens& tweens, const engine::ObjectPtr& object, double peak,
                                        double rest, double delayMs);

}  // namespace scripts
