// The shared builders of the play scenes: images placed in a scene, draggable tools and what they carry,
// rows of position detectors, holes, bounce pulses and a repeating hint.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Scene.h"
#include "game/TrunelLib/kids-kit/PositionDetector.h"
#include "game/scripts/Tool.h"

namespace scripts {

// A planting hole and its state.
struct Hole {
  std::shared_ptr<engine::Image> image;
  bool planted = false;
  bool plantedStick = false;
  bool fertilized = false;
  bool sticked = false;
  int grow = 1;
  int soilPhase = 0;
  int digPhase = 0;
};

struct HoleSpec {
  std::string path;
  double x = 0, y = 0;
  std::optional<double> xScale, yScale;
};

class CuteTree;
class KitScene;

namespace FOCommon {

using Detectors = std::vector<std::shared_ptr<TrunelLib::kids_kit::PositionDetector>>;

// The image at (x, y) in the scene's view, anchored at (anchorX, anchorY).
std::shared_ptr<engine::Image> createSprite(engine::Scene& scene, const std::string& path, double x = 0,
                                            double y = 0, double anchorX = 0.5, double anchorY = 0.5);
// obj goes on top of the scene's view, anchored bottom-centre unless told otherwise, and becomes a tool;
// it keeps the position its owner gave it.
std::shared_ptr<DraggableTool> createTool(engine::Scene& scene, const engine::ObjectPtr& obj,
                                          double anchorX = 0.5, double anchorY = 1);
// An image carried by the tool (inserted when the tool is a group), watched by detectors in its place.
struct Attachment {
  std::shared_ptr<engine::Image> image;
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget> target;
};
Attachment createToolAttachment(engine::Engine& engine, DraggableTool& tool, const std::string& path,
                                double x, double y, double anchorX = 0.5, double anchorY = 0.5);
// One detector per point, appended to `detectors`, each numbered from 1 within this call and named
// `name`; every one runs a single 33 ms firing.
void createPositionDetectors(engine::Scene& scene, TrunelLib::kids_kit::DetectorListener& listener,
                             Detectors& detectors, const std::vector<engine::Point>& points,
                             const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                             bool boxCheck, double width, double height, const std::string& name);
std::vector<Hole> createHoles(engine::Scene& scene, const std::vector<HoleSpec>& list);

// Both scales to originScale x scale (1.15) in 200 ms after delay, then back in 200 ms, calling
// onComplete at the end; both tweens carry tag.
void bounce(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
            std::function<void()> onComplete = {}, std::optional<double> scale = std::nullopt);
// The same, with only the horizontal scale resting at originScale (a mirrored object stays mirrored).
void bounceTractor(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
                   std::function<void()> onComplete = {}, std::optional<double> scale = std::nullopt);
// Two bounces, at delay and delay + 500 ms; onComplete runs with the second's end.
void bounceHint(engine::Engine& engine, const engine::ObjectPtr& obj, double delay, const std::string& tag,
                std::function<void()> onComplete = {}, std::optional<double> scale = std::nullopt);
inline std::shared_ptr<Hint> attachHint(engine::Engine& engine, const engine::ObjectPtr& obj,
                                        std::optional<double> scale = std::nullopt,
                                        std::optional<double> interval = std::nullopt) {
  return Hint::attach(engine, obj, scale, interval);
}

// The orchard shovel: a cute-tree tool of `path`; released after taskComplete() it leaves to the right, the
// progress bar empties 500 ms later and, when its nextStep is set, the scene's prepareStep(nextStep) runs
// at once.
std::shared_ptr<CuteTree> createShovel(KitScene& scene, const std::string& path, std::optional<double> x = {},
                                       std::optional<double> y = {}, double anchorX = 0.5,
                                       double anchorY = 1);

}  // namespace FOCommon
}  // namespace scripts
