/*
 * Runs a per-frame test of whether the target's position lies in a rectangle centred on (x, y),
 * and calls the callback the first time it does. The frame listener added at creation drives the
 * test until cleanUp removes it; active keeps later frames from calling again.
 */
#include "game/TrunelLib/kids-kit/PositionDetectorRake.h"

#include "engine/Engine.h"
#include "game/TrunelLib/MathUtils.h"
#include "game/TrunelLib/MyClass.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<PositionDetectorRake> PositionDetectorRake::create(engine::Engine& engine,
                                                                   engine::Group& group, double x, double y,
                                                                   double width, double height,
                                                                   const engine::ObjectPtr& target,
                                                                   UpdateRake updateRake) {
  std::shared_ptr<PositionDetectorRake> zone(new PositionDetectorRake(engine));
  zone->id = newInstanceId(engine.random());
  zone->x = x;
  zone->y = y;
  zone->width = width;
  zone->height = height;
  zone->target = target;
  zone->updateRake = std::move(updateRake);
  zone->sprite = engine.stage().newRect(&group, x, y, width, height);
  zone->sprite->alpha = 0;
  zone->frame_ = engine.events().addFrameListener(zone, [self = zone.get()](double) { self->enterFrame(); });
  return zone;
}

void PositionDetectorRake::enterFrame() {
  const auto watched = target.lock();
  // The rectangle is passed by its corner, so a zone at x = 100 with width 40 starts at 80. While
  // updateRake is empty, active stays false and a callback set later can still be told.
  if (watched && !active && updateRake &&
      MathUtils::pointInRect(watched->x, watched->y, x - width / 2, y - height / 2, width, height)) {
    updateRake(*this);
    // Set after the call, so the callback itself still reads active as false.
    active = true;
  }
  sprite->alpha = debug ? 0.5 : 0;
}

void PositionDetectorRake::cleanUp() {
  // Zeroing the id makes a second call harmless.
  if (frame_) engine_.events().removeFrameListener(frame_);
  frame_ = 0;
}

}  // namespace TrunelLib::kids_kit
