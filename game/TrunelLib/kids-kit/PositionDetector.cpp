/*
 * Tests on every frame whether a target lies over a rectangular zone, and lets a timer run only
 * while it does and the target's wateringActive is set. create() sets up the paused timer, the
 * frame listener and an invisible rectangle for the zone. From then on testTarget() passes its
 * result to activated(), which resumes or pauses the timer, and the timer's firings reach the
 * listener through fire(). cleanUp() ends both the timer and the frame test.
 */
#include "game/TrunelLib/kids-kit/PositionDetector.h"

#include <random>
#include <sstream>

#include "engine/Engine.h"
#include "game/TrunelLib/MathUtils.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {
namespace {

// Whether the object is still part of the display: neither it nor a group it sits in was removed.
bool onDisplay(const engine::DisplayObject& object) {
  // Climbs to the root, because an object whose own flag is clear is still gone from view when a
  // group above it was removed.
  for (const engine::DisplayObject* o = &object; o != nullptr; o = o->parent()) {
    if (o->removed()) return false;
  }
  return true;
}

std::string describe(const engine::WeakObject& weak) {
  const auto object = weak.lock();
  if (!object) return "none";
  return std::string(object->typeName()) + (object->name.empty() ? "" : " \"" + object->name + "\"");
}

}  // namespace

std::shared_ptr<PositionDetector> PositionDetector::create(engine::Engine& engine, engine::Group& group,
                                                           double x, double y, double width, double height,
                                                           std::shared_ptr<DetectorTarget> target,
                                                           DetectorListener* listener, double timeMs,
                                                           int loopCount) {
  const int id = newInstanceId(engine.random());
  engine.log().print("new Common.PositionDetector(): target, listener: " +
                     describe(target ? target->object : engine::WeakObject{}) + ", " +
                     (listener ? "listener" : "none"));
  std::shared_ptr<PositionDetector> detector(
      new PositionDetector(engine, id, x, y, width, height, std::move(target), listener, timeMs, loopCount));
  // Must wait until the shared_ptr exists: newTimer() calls weak_from_this(), which would be empty
  // inside the constructor.
  detector->timer = detector->newTimer(/*announceFirings=*/true);
  detector->frameListener_ =
      engine.events().addFrameListener(detector, [self = detector.get()](double) { self->testTarget(); });
  const auto rect = engine.stage().newRect(&group, x, y, width, height);
  rect->setFillColor(1, 0, 0);
  // Invisible but still needed, as testTarget() reads the zone's place and size from this
  // rectangle.
  rect->alpha = 0;
  detector->sprite = rect;
  return detector;
}

PositionDetector::PositionDetector(engine::Engine& engine, int id, double x, double y, double width,
                                   double height, std::shared_ptr<DetectorTarget> target,
                                   DetectorListener* listener, double timeMs, int loopCount)
    : id(id),
      x(x),
      y(y),
      width(width),
      height(height),
      target(std::move(target)),
      listener(listener),
      time(timeMs),
      loopCount(loopCount),
      engine_(engine) {}

engine::Timer PositionDetector::newTimer(bool announceFirings) {
  engine::Timer t = engine_.timers().performWithDelay(
      weak_from_this(), time, [this, announceFirings] { fire(announceFirings); }, loopCount);
  // Starts paused, so the delay counts down only once activated(true) resumes it.
  engine_.timers().pause(t);
  return t;
}

void PositionDetector::fire(bool announce) {
  if (listener == nullptr) {
    engine_.log().print("warning: listener should have an M:update() method for listener object.");
    return;
  }
  if (announce) engine_.log().print("call listener:update for plant growing ....");
  listener->update(*this);
}

// The replacement begins again with the full delay and the full loop count, and its firings are no
// longer logged.
void PositionDetector::resetTimer() {
  engine_.log().print("reset timer ...");
  engine_.timers().cancel(timer);
  timer = newTimer(/*announceFirings=*/false);
}

void PositionDetector::activated(bool flag) {
  // testTarget() calls this on every frame; returning early means the timer and the target hear
  // only of changes.
  if (flag == active) return;
  if (flag) {
    engine_.timers().resume(timer);
  } else {
    engine_.timers().pause(timer);
  }
  // Set before the target is told, so a callback that asks for the same state again returns at
  // once.
  active = flag;
  if (target && target->activated) target->activated(*this, flag);
}

// May be called repeatedly: the cleared timer and listener id make later calls skip both steps.
void PositionDetector::cleanUp() {
  if (timer) {
    engine_.timers().cancel(timer);
    timer = {};
  }
  if (frameListener_ != 0) {
    engine_.events().removeFrameListener(frameListener_);
    frameListener_ = 0;
  }
  engine_.log().print("Common.PositionDetector:cleanUp is called .................. " + toString());
}

void PositionDetector::testTarget() {
  const auto object = target ? target->object.lock() : nullptr;
  const auto zone = sprite.lock();
  // A target taken off the display has no bounds to test, and a zone whose group went has no area:
  // either ends the detector.
  if (!object || !onDisplay(*object) || !zone || !onDisplay(*zone)) {
    cleanUp();
    return;
  }
  // The rectangle is placed by its centre, so x = 100 and a width of 40 put the left edge at 80.
  // Reading it live lets the zone follow the rectangle if it moves.
  const double zoneLeft = zone->x - zone->width() / 2;
  const double zoneTop = zone->y - zone->height() / 2;
  const engine::Bounds bounds = object->contentBounds();
  bool inside = false;
  if (dotCollisionCheck) {
    // Tests a single point, the target's anchor: with xMin = 100, a width of 40 and anchorX = 0.5
    // it lies at 120.
    const double anchorX = bounds.xMin + object->width() * object->anchorX;
    const double anchorY = bounds.yMin + object->height() * object->anchorY;
    inside = MathUtils::pointInRect(anchorX, anchorY, zoneLeft, zoneTop, zone->width(), zone->height());
  } else {
    // The box has the target's own size and its top-left corner at the centre of the target's bounds.
    const double boxLeft = (bounds.xMin + bounds.xMax) / 2;
    const double boxTop = (bounds.yMin + bounds.yMax) / 2;
    inside = MathUtils::collisionCheck1(boxLeft, boxTop, object->width(), object->height(), zoneLeft, zoneTop,
                                        zone->width(), zone->height());
  }
  // Switching wateringActive off stops the timer even inside the zone. Reading target is valid
  // here because object can be set only when target is.
  activated(inside && target->wateringActive);
  zone->alpha = debug ? 0.25 : 0;
}

std::string PositionDetector::printPosition() const {
  std::ostringstream line;
  if (const auto zone = sprite.lock()) line << "{ x=" << zone->x << ",  y=" << zone->y << " },";
  engine_.log().print(line.str());
  return line.str();
}

std::string PositionDetector::toString() const { return "PositionDetector Instance: " + std::to_string(id); }

}  // namespace TrunelLib::kids_kit
