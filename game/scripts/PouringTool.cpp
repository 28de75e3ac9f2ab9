/*
 * Runs a draggable picture that tips and pours over target zones, with an invisible rectangle as
 * the point those zones detect. Two kinds of pour share startTimer: startPour runs until stopPour
 * or releaseCan ends it, while pour ends by itself through completeTimer unless it is broken off
 * first. pd remembers the zone, so that moves can set the particles' lifetime and leaveZone can
 * tell whose pour to stop. taskComplete sets taskOk, which turns the next release into the end of
 * the step. Callbacks keep the struct's address, so it must be in its final place before
 * installDrag, startPour or pour is called.
 */
#include "game/scripts/PouringTool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/orchard/FOCommon.h"

namespace scripts {

PouringTool PouringTool::make(MiniGameScene& scene, const PouringSpec& spec) {
  auto& engine = scene.engine();
  PouringTool p;
  p.spec = spec;
  p.image = engine.stage().newImage(scene.view.get(), spec.image);
  p.image->name = spec.tag;
  p.image->xScale = p.image->yScale = spec.scale;
  p.image->data()["originScale"] = spec.scale;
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
  // With an anchor from 0 to 1, a start one picture width past the right edge keeps the whole
  // picture out of view.
  const double from = scene.geometry().right + p.image->contentBounds().width();
  p.tool->enterTransition = engine.tweens().from(
      p.image, {.x = from}, {.time = 1000, .easing = engine::easing::outQuad, .tag = spec.tag});
  p.updateFertPosition();
  return p;
}

void PouringTool::installDrag(MiniGameScene& scene) {
  MiniGameScene* owner = &scene;
  tool->onTouched = [this, owner](double x, double y) {
    // release disarms the drop point, so a new touch has to arm it again.
    armed() = true;
    tool->superOnTouched(x, y);
    tool->hint->setHintActive(false);
    // The order matters: the tool rises first, then the buttons rise above it.
    image->toFront();
    GHCommon::uiToFront(*owner);
    updateFertPosition();
  };
  // With fallMsPerPx 2 and fallBaseMs 100, a zone 150 px below the tool gives a lifetime of 400
  // ms; a zone 80 px above gives -60, which is held at 0. While pd is null the lifetime stays as
  // last set.
  tool->onMoved = [this, owner](double, double, double, double) {
    updateFertPosition();
    auto& particles = owner->game.particles();
    particles.placeEmitter(spec.emitter, image->x + spec.spoutDx, image->y + spec.spoutDy);
    // A tool held below the zone's centre would give a negative life: such particles simply don't live.
    if (pd)
      particles.setParticleProperty(spec.particleType, "lifeTime",
                                    std::max(0.0, (pd->y - image->y) * spec.fallMsPerPx + spec.fallBaseMs));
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

void PouringTool::startPour(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone, double degrees,
                            double startMs, const std::string& loopSound) {
  auto& engine = scene.engine();
  pd = &zone;
  tip(engine, degrees);
  // A second call before startMs has passed replaces the pending start.
  engine.timers().cancel(startTimer);
  MiniGameScene* owner = &scene;
  startTimer = scene.timerOn(image, startMs, [this, owner, loopSound] {
    auto& particles = owner->game.particles();
    particles.placeEmitter(spec.emitter, image->x + spec.spoutDx, image->y + spec.spoutDy);
    particles.startEmitter(spec.emitter);
    owner->playSound(loopSound, 2, -1);
  });
}

void PouringTool::stopPour(MiniGameScene& scene) {
  auto& engine = scene.engine();
  engine.timers().cancel(startTimer);
  tip(engine, 0);
  scene.game.particles().stopEmitter(spec.emitter);
  engine.audio().stop(2);
}

void PouringTool::releaseCan(MiniGameScene& scene, StepView& view, double x, double y) {
  auto& engine = scene.engine();
  engine.timers().cancel(startTimer);
  scene.game.particles().stopEmitter(spec.emitter);
  engine.audio().stop(2);
  if (taskOk) {
    scene.toolLeaves(*tool, view);
  } else {
    tool->superOnReleased(x, y);
    tool->hint->setHintActive(true);
    tip(engine, 0);
  }
  // The next touch or move brings the drop point back beside the tool.
  fertPosition->x = 0;
  fertPosition->y = 0;
}

void PouringTool::cancelTimers(engine::Engine& engine) {
  engine.timers().cancel(startTimer);
  engine.timers().cancel(completeTimer);
}

void PouringTool::taskComplete() {
  if (tool && tool->hint) tool->hint->hint();
  // Set before releaseIfLetGo, because the release methods read taskOk to choose between leaving
  // and going home.
  taskOk = true;
  if (tool) tool->releaseIfLetGo();
}

void PouringTool::pour(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone, double startMs,
                       double completeMs, ZoneHook onStart, ZoneHook onPoured) {
  auto& engine = scene.engine();
  pd = &zone;
  tip(engine, -100);
  engine.timers().cancel(startTimer);
  engine.timers().cancel(completeTimer);
  // Both callbacks hold the zone by address, so it must outlive them or the timers must be
  // cancelled first.
  auto* z = &zone;
  MiniGameScene* owner = &scene;
  startTimer = scene.timerOn(image, startMs, [this, owner, z, onStart = std::move(onStart)] {
    auto& particles = owner->game.particles();
    particles.placeEmitter(spec.emitter, image->x + spec.spoutDx, image->y + spec.spoutDy);
    particles.startEmitter(spec.emitter);
    if (onStart) onStart(*z);
  });
  // Both delays count from this call: startMs 300 and completeMs 1500 let the emitter run for 1200
  // ms. pd is cleared before onPoured, so a leaveZone from then on finds no pour to break off.
  completeTimer = scene.timerOn(image, completeMs, [this, owner, z, onPoured = std::move(onPoured)] {
    tip(owner->engine(), 0);
    owner->game.particles().stopEmitter(spec.emitter);
    pd = nullptr;
    if (onPoured) onPoured(*z);
    z->cleanUp();
  });
}

// current is held by reference and must outlive the hook. left is called unchecked, so it must not
// be empty; entered may be.
void PouringTool::watchZones(int& current, ZoneHook left, ZoneHook entered) const {
  target()->activated = [&current, left = std::move(left), entered = std::move(entered)](
                            TrunelLib::kids_kit::PositionDetector& zone, bool active) {
    if (!active) {
      left(zone);
      return;
    }
    current = zone.index;
    if (entered) entered(zone);
  };
}

void PouringTool::leaveZone(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone) {
  // If the tool jumps from one zone to the next and the new pour has already set pd, the old
  // zone's late leave must not stop it.
  if (pd == &zone) {
    auto& engine = scene.engine();
    engine.timers().cancel(startTimer);
    engine.timers().cancel(completeTimer);
    tip(engine, 0);
    scene.game.particles().stopEmitter(spec.emitter);
    pd = nullptr;
  }
  zone.resetTimer();
}

void PouringTool::release(MiniGameScene& scene, StepView& view, double x, double y) {
  auto& engine = scene.engine();
  armed() = false;
  engine.timers().cancel(startTimer);
  scene.game.particles().stopEmitter(spec.emitter);
  if (taskOk) {
    scene.toolLeaves(*tool, view);
    return;
  }
  tool->superOnReleased(x, y);
  tool->hint->setHintActive(true);
  tip(engine, 0);
  // Drops the unfinished pour, so its onPoured does not run.
  engine.timers().cancel(completeTimer);
}

void PouringTool::remove(engine::Engine& engine) {
  // Timers and tweens end first, since they act on the picture removed below. Tweens are cancelled
  // by tag, so two tools on screen need different tags.
  cancelTimers(engine);
  engine.tweens().cancel(spec.tag);
  if (image) image->removeSelf();
  if (fertPosition) fertPosition->removeSelf();
}

}  // namespace scripts
