/*
 * Builds and moves a tool that is dragged over zones to pour. make() creates the picture, its drag
 * tool and an invisible drop point, which is what the zones detect in place of the picture.
 * installDrag() keeps that point and the particle emitter in step with the picture, and remove()
 * takes everything down.
 */
#include "game/scripts/vegetable/PouringTool.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

PouringTool PouringTool::make(VegetableScene& scene, const PouringSpec& spec) {
  auto& engine = scene.engine();
  PouringTool p;
  p.spec = spec;
  p.image = engine.stage().newImage(scene.view.get(), spec.image);
  p.image->name = spec.tag;
  p.image->xScale = p.image->yScale = spec.scale;
  p.image->data["originScale"] = spec.scale;
  p.image->x = spec.homeX;
  p.image->y = spec.homeY;
  p.tool = FOCommon::createTool(scene, p.image, spec.anchorX, spec.anchorY);
  p.tool->offsetX = spec.offsetX;
  p.tool->offsetY = spec.offsetY;
  p.tool->returnX = spec.homeX;
  p.tool->returnY = spec.homeY;
  p.fertPosition = engine.stage().newRect(scene.view.get(), 0, 0, 10, 10);
  p.fertPosition->name = "drop_point";
  p.fertPosition->alpha = 0;
  p.tool->target = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(p.fertPosition);
  p.armed() = true;
  p.tool->hint = FOCommon::attachHint(engine, p.image);
  p.tool->hint->setHintActive(true);
  // The start lies one picture width beyond the right edge; the tween runs from there to the home
  // position set above.
  const double from = scene.geometry().right + p.image->contentBounds().width();
  p.tool->enterTransition = engine.tweens().from(
      p.image, {.x = from}, {.time = 1000, .easing = engine::easing::outQuad, .tag = spec.tag});
  p.updateFertPosition();
  return p;
}

// The handlers capture `this`, so call it once the tool rests in its final place, not on a value
// that will still be moved.
void PouringTool::installDrag(VegetableScene& scene) {
  VegetableScene* garden = &scene;
  tool->onTouched = [this, garden](double x, double y) {
    armed() = true;
    tool->superOnTouched(x, y);
    tool->hint->setHintActive(false);
    // The picture is raised first and the interface after it, so the interface stays on top.
    image->toFront();
    GHCommon::uiToFront(*garden);
    updateFertPosition();
  };
  tool->onMoved = [this, garden](double, double, double, double) {
    updateFertPosition();
    auto& particles = garden->game.particles();
    particles.placeEmitter(spec.emitter, image->x + spec.spoutDx, image->y + spec.spoutDy);
    // The particles live as long as their fall: with the zone 100 below the picture and 5.68 ms
    // per pixel, 568 ms.
    if (pd)
      particles.setParticleProperty(spec.particleType, "lifeTime", (pd->y - image->y) * spec.fallMsPerPx);
  };
}

void PouringTool::updateFertPosition() const {
  if (!image || !fertPosition) return;
  fertPosition->x = image->x + spec.dropDx;
  fertPosition->y = image->y + spec.dropDy;
}

void PouringTool::tip(engine::Engine& engine, double degrees) const {
  if (image) engine.tweens().to(image, {.rotation = degrees}, {.time = 200, .tag = spec.tag});
}

void PouringTool::taskComplete() {
  if (tool && tool->hint) tool->hint->hint();
  taskOk = true;
}

void PouringTool::remove(engine::Engine& engine) {
  // Timers and tweens are stopped before the pictures go, so that a pour under way does not carry
  // on without them.
  engine.timers().cancel(startTimer);
  engine.timers().cancel(completeTimer);
  engine.tweens().cancel(spec.tag);
  if (image) image->removeSelf();
  if (fertPosition) fertPosition->removeSelf();
}

}  // namespace scripts::vegetable
