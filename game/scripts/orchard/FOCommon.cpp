/*
 * Places pictures, tools, holes and detectors in a scene's view and pulses objects to draw the
 * player's eye. A tool starts as a display object that createTool() puts into the view and wraps,
 * createToolAttachment() can hang a picture with its own target on it, and
 * createPositionDetectors() then watches such a target at a row of points. The bounces all go
 * through pulse(), which queues two tweens under the caller's tag, so cancelling that tag stops
 * both. createShovel() joins a tool to the step machine: its release can start the scene's next
 * step.
 */
#include "game/scripts/orchard/FOCommon.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/Common.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::FOCommon {

std::shared_ptr<engine::Image> createSprite(engine::Scene& scene, const std::string& path, double x, double y,
                                            double anchorX, double anchorY) {
  auto image = scene.engine().stage().newImage(scene.view.get(), path);
  image->anchorX = anchorX;
  image->anchorY = anchorY;
  image->x = x;
  image->y = y;
  return image;
}

std::shared_ptr<DraggableTool> createTool(engine::Scene& scene, const engine::ObjectPtr& obj, double anchorX,
                                          double anchorY) {
  if (scene.view) scene.view->insert(obj);
  obj->anchorX = anchorX;
  obj->anchorY = anchorY;
  scene.engine().log().print("cute tree anchorY: " + std::to_string(obj->anchorY));
  // A group's anchor has to be applied to its children too, or a tool built from several pictures
  // would not sit on the anchor set above.
  if (auto* group = obj->asGroup()) group->anchorChildren = true;
  return DraggableTool::make(scene.engine(), obj);
}

Attachment createToolAttachment(engine::Engine& engine, DraggableTool& tool, const std::string& path,
                                double x, double y, double anchorX, double anchorY) {
  const auto obj = tool.object();
  // Only a group can hold the image; for a tool without one the parent passed to newImage is null.
  auto* group = obj ? obj->asGroup() : nullptr;
  auto image = engine.stage().newImage(group, path);
  image->anchorX = anchorX;
  image->anchorY = anchorY;
  image->x = x;
  image->y = y;
  // The target follows the attached image and not the tool, so detectors react to where the
  // carried part is.
  auto target = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(image);
  target->wateringActive = true;
  return {image, target};
}

void createPositionDetectors(engine::Scene& scene, TrunelLib::kids_kit::DetectorListener& listener,
                             Detectors& detectors, const std::vector<engine::Point>& points,
                             const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                             bool boxCheck, double width, double height, const std::string& name) {
  int index = 0;
  for (const auto& p : points) {
    auto detector = TrunelLib::kids_kit::PositionDetector::create(scene.engine(), *scene.view, p.x, p.y,
                                                                  width, height, target, &listener, 33, 1);
    // Incremented before use, so three points get 1, 2 and 3, and a second call starts again from
    // 1 even when it appends to the same list.
    detector->index = ++index;
    detector->name = name;
    detector->dotCollisionCheck = !boxCheck;
    detectors.push_back(std::move(detector));
  }
}

std::vector<Hole> createHoles(engine::Scene& scene, const std::vector<HoleSpec>& list) {
  std::vector<Hole> holes;
  for (const auto& spec : list) {
    Hole hole;
    hole.image = scene.engine().stage().newImage(scene.view.get(), spec.path);
    hole.image->x = spec.x;
    hole.image->y = spec.y;
    hole.image->xScale = spec.xScale.value_or(1);
    hole.image->yScale = spec.yScale.value_or(1);
    holes.push_back(std::move(hole));
  }
  return holes;
}

namespace {
// Two tweens back to back: with a delay of 300 the object swells from 300 to 500 ms and returns
// from 500 to 700 ms. Both aim at absolute scales handed in by the caller, and onComplete hangs on
// the second only, so it runs once, at rest.
void pulse(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
           std::function<void()> onComplete, double outX, double outY, double restX, double restY) {
  auto& tweens = engine.tweens();
  tweens.to(obj, {.xScale = outX, .yScale = outY},
            {.time = 200, .delay = delay, .easing = engine::easing::outBack, .tag = tag});
  tweens.to(obj, {.xScale = restX, .yScale = restY},
            {.time = 200,
             .delay = delay + 200,
             .easing = engine::easing::outBack,
             .tag = tag,
             .onComplete = std::move(onComplete)});
}
}  // namespace

void bounce(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
            std::function<void()> onComplete, std::optional<double> scale) {
  const double rest = originScale(*obj);
  const double s = scale.value_or(1.15);
  pulse(engine, obj, delay, tag, std::move(onComplete), rest * s, rest * s, rest, rest);
}

void bounceTractor(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
                   std::function<void()> onComplete, std::optional<double> scale) {
  const double rest = originScale(*obj);
  const double s = scale.value_or(1.15);
  // With a resting scale of -1 and the default 1.15 the object goes to (-1.15, 1.15) and back to
  // (-1, 1). The vertical scale rests at 1 whatever it was before.
  pulse(engine, obj, delay, tag, std::move(onComplete), rest * s, s, rest, 1);
}

void bounceHint(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
                std::function<void()> onComplete, std::optional<double> scale) {
  // The first bounce ends at delay + 400, so the second starts after a pause of 100 ms; only the
  // second gets onComplete.
  bounce(engine, obj, delay, tag, {}, scale);
  bounce(engine, obj, delay + 500, tag, std::move(onComplete), scale);
}

std::shared_ptr<CuteTree> createShovel(KitScene& scene, const std::string& path, std::optional<double> x,
                                       std::optional<double> y, double anchorX, double anchorY) {
  auto shovel = GHCommon::createCuteTree(scene, path, x, y, anchorX, anchorY);
  shovel->group->name = "shovel";
  shovel->giveTask();
  KitScene* owner = &scene;
  // The callback is stored on the shovel's own tool, so it holds a raw pointer and does not keep
  // the shovel alive. The next step starts only if releaseTask() accepts the release and a
  // nextStep is set. The scene is held by raw pointer too and must outlive the tool.
  shovel->tool->onReleased = [t = shovel.get(), owner](double rx, double ry) {
    if (t->releaseTask(rx, ry) && t->nextStep) owner->prepareStep(*t->nextStep);
  };
  return shovel;
}

}  // namespace scripts::FOCommon
