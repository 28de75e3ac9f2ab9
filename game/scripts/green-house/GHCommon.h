// The progress bar along the bottom edge of a play scene: a thin yellow bar over a black track that slides
// in when a step reports progress and out between steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/TrunelLib/kids-kit/PositionDetector.h"
#include "game/scripts/orchard/FOCommon.h"

namespace scripts {

class ProgressBar {
 public:
  static constexpr double kEmpty = 0.001;
  static constexpr double kHeight = 4;
  static constexpr double kSlideInMs = 300, kSlideOutMs = 400, kFillMs = 500;

  // The group in the scene's view, the track and the bar at (x, y) (their bottom-left corner), the value
  // `initial`, then init(kEmpty): the new bar is shown and slides out, ending empty.
  static std::shared_ptr<ProgressBar> create(engine::Scene& scene, const TrunelLib::ScreenGeometry& geometry,
                                             double initial, double x, double y);

  // Slides in for a value above kEmpty (as given), else out; then tweens the value, clamped to 0.01..1,
  // over 500 ms after delay.
  void set(double value, double delay = 0);
  // Slides in or out by the clamped value; the value jumps to it when the slide ends.
  void init(double value);
  void show();
  void hide();
  double value() const { return bar ? bar->xScale : 0; }

  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::Rect> bg;   // the track
  std::shared_ptr<engine::Rect> bar;  // its horizontal scale is the value
  engine::Tween progressTransition;

 private:
  ProgressBar(engine::Engine& engine) : engine_(engine) {}
  void slide(bool in, std::function<void()> onComplete = {});
  engine::Engine& engine_;
  engine::Tween slide_;
  double shownY_ = 0;
};

class KitScene;
class DraggableTool;
class LivePlant;
struct Hole;
namespace green_house {
class PlantScene02;
}

// A tool handed to the player in a greenhouse or orchard step: a group holding its picture that slides in
// from the right edge, bounces every 3000 ms to invite a touch, follows the finger while held and springs
// back to its place when let go. Its hint timer and tweens end when it is removed.
class CuteTree : public std::enable_shared_from_this<CuteTree> {
 public:
  static constexpr const char* kTag = "cute-tree";
  static constexpr double kHintMs = 3000;
  static std::shared_ptr<CuteTree> make(KitScene& scene, const std::string& image, double x, double y,
                                        double anchorX, double anchorY);

  std::shared_ptr<engine::Group> group;
  std::shared_ptr<DraggableTool> tool;  // the drag item and the hooks (onTouched, onReleased, moveOut, ...)
  std::vector<engine::Tween> transitions;  // the hint tweens so far
  engine::Timer hintTimer;                 // none while held
  bool taskOk = false;                     // shovels and the bag: the next release ends the step
  std::optional<std::string> nextStep;     // the orchard shovel's next step
  engine::Timer cutSceneTimer;             // the bag's delayed hand-over
  // The greenhouse shovel's soil, which the filling step's detectors watch in place of the shovel.
  std::shared_ptr<engine::Image> soil;
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget> soilTarget;
  // The fertiliser bag's pour point and the pending start of its emitter.
  std::shared_ptr<engine::Rect> fertPosition;
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget> fertTarget;
  engine::Timer emitterStart;
  std::function<void()> taskComplete;

  // Both scales to 1.15 in 200 ms after delay and back in 200 ms (out-back, tag "hint").
  void bounce(double delay);
  void hint();
  // Cancels any hint timer and starts a new one.
  void createHintTimer();
  void cancelHintTimer();
  // The base finalize, then the leaving tween, the hint tweens and the hint timer.
  void finalize();
  void updateFertPosition() const;
  // Gives the tool a task: taskOk false until taskComplete() (one hint pulse, then taskOk).
  void giveTask();
  // The task done and the tool let go: it leaves to the right edge plus its width at its height in 500 ms
  // and the scene's progress bar empties 500 ms later.
  void leave();
  // The plain release: back to its place, hinting again.
  void springBack(double x, double y);
  // The release of a tool with a task: before the task is done it springs back (false), after it it
  // leaves (true).
  bool releaseTask(double x, double y);

 private:
  explicit CuteTree(KitScene& scene) : scene_(scene) {}
  KitScene& scene_;
};

namespace GHCommon {

// A progress bar at (x, y) (the bottom-left corner of the screen by default) in the scene's view.
std::shared_ptr<ProgressBar> createProgressBar(KitScene& scene, double value = ProgressBar::kEmpty,
                                               std::optional<double> x = std::nullopt,
                                               std::optional<double> y = std::nullopt);
// The home button, the Next button and the coin counter to the front, each where the scene has it.
void uiToFront(KitScene& scene);

// The cute-tree tool of `image`, at (x, y) (right - 80, centerY + 108 by default), anchored at (anchorX,
// anchorY) of its size, in the scene's view.
std::shared_ptr<CuteTree> createCuteTree(KitScene& scene, const std::string& image,
                                         std::optional<double> x = std::nullopt,
                                         std::optional<double> y = std::nullopt, double anchorX = 0.5,
                                         double anchorY = 1);
// The greenhouse shovel carrying its soil; released after taskComplete() it leaves and the staking step
// starts at once.
std::shared_ptr<CuteTree> createShovel(KitScene& scene);
// A fertiliser bag whose pour point starts the fertiliser over a hole not yet fertilised; released after
// taskComplete() it leaves and the hole-filling step starts 1000 ms later. No scene uses it.
std::shared_ptr<CuteTree> createFertilizerBag(KitScene& scene, const std::vector<Hole>& holes);

}  // namespace GHCommon

// --- the greenhouse's furniture, toys and creatures -----------------------------------------------

// The loose piece of the irrigation pipe, 10 px out of place until the pipe puzzle is solved.
struct IrrigationPiece {
  static constexpr double kFixedX = 108, kBrokenShift = 10;
  std::shared_ptr<engine::Image> image;
  void setFixed() const {
    if (image) image->x = kFixedX;
  }
};

// A lamp: the shade, the cord and the light beneath it; a touch switches the light.
class Lamp : public engine::Group {
 public:
  std::shared_ptr<engine::Image> light;
  int index = 0;  // into lightsOn of the game state
  void setLightOn(bool on);
  bool lightOn() const { return light && light->isVisible; }
};

// The fan under the roof: its blades turn at ventSpeed of the game state, which ramps up while the fan
// is on and down while it is off.
class Fan : public engine::Group {
 public:
  static constexpr double kMaxSpeed = 720;      // degrees per second
  static constexpr double kRamp = 1400;         // degrees per second, per second
  static constexpr double kLoopDelayMs = 1616;  // the start sound, then the loop
  std::shared_ptr<engine::Image> blades;
  engine::Timer loopStart;
  double lastFrameMs = -1;
};

// The valve that lets the water into the pipes; the watering step's one is interactive.
struct Valve {
  static constexpr double kX = 440, kY = 265;
  static constexpr double kHintMs = 3000;
  std::shared_ptr<engine::Sprite> sprite;
  engine::Timer hintTimer;
  bool interactive = false;
  bool tapped = false;  // opened: later touches do nothing
  bool waterOn = false;
};

// A snail that crawls beside a crop until a touch flings it away.
struct Snail {
  static constexpr double kCrawl = 3;  // px per second
  static constexpr double kTurnBand = 130;
  std::shared_ptr<engine::Group> group;  // grows in; the picture inside faces the way it crawls
  std::shared_ptr<engine::Image> image;
  int hole = 0;       // the hole it sits by, 1 to 5
  int direction = 1;  // 1: to the left, -1: to the right
  bool removed = false;
  double lastFrameMs = -1;
};

// A greenhouse hole: a hole of the kit with the seedling set into it and its fertiliser heap.
struct GHHole : Hole {
  std::shared_ptr<LivePlant> tempPlantedTree;
  std::shared_ptr<engine::Image> plant1;
};

namespace GHCommon {

using Greenhouse = green_house::PlantScene02;

struct Spot {
  double x, y;
};
// The five holes; 1 and 2 are the back row.
inline constexpr Spot kHoles[] = {{153, 217}, {264, 217}, {75, 294}, {216, 294}, {345, 294}};
inline constexpr Spot kJets[] = {{149, 188}, {260, 188}, {120, 249}, {311, 249}, {381, 219}};
inline constexpr double kSoilOffset = 50;
inline constexpr double kBasketX = 435, kBasketY = 198;
inline constexpr int kHoleCount = 5;

// The greenhouse behind everything, stretched over the design area.
void createBackground(Greenhouse& scene);
// The pipes along the beds and the loose piece (the scene's brokenIrrigation).
void createIrrigation(Greenhouse& scene);
// The four lamps, each lit as lightsOn of the game state says.
void createLights(Greenhouse& scene);
// The fan at (centerX, 60); a touch on its blades switches it.
void createVent(Greenhouse& scene);
// The five sprinkler jets, hidden (the scene's jets).
void createJetSprite(Greenhouse& scene);
// After delay every jet shows and plays and its water emitter starts; stopping pauses, hides and stops
// them. The delayed calls belong to the jets and are recorded with the scene.
void startWaterCans(Greenhouse& scene, double delay = 1000);
void stopWaterCans(Greenhouse& scene, double delay = 0);
void testWaterCans(Greenhouse& scene);
// The valve at (440, 265), idle or the watering step's: hinting, opening the pipe puzzle while the
// irrigation is broken and, once it is mended, the water once.
std::shared_ptr<Valve> createValve(Greenhouse& scene, bool interactive);
void createHoles(Greenhouse& scene, double scale = 1);
void createSoils(Greenhouse& scene);
// The back and front pictures of the basket at (435, 198); the back one carries the static body
// "basket" that the harvested pieces hit. Returns the back picture.
std::shared_ptr<engine::Image> createBasket(Greenhouse& scene);
// Five 30 x 30 zones on the holes (named "hole") or the piles (named "soil"), one 33 ms firing each,
// numbered 1 to 5; the hole list replaces the old one, which the steps have cleaned up.
void createPositionDetectors(Greenhouse& scene,
                             const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                             bool boxMode = false);
void createSoilPositionDetectors(Greenhouse& scene,
                                 const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target);
// 60 x 50 zones 15 above the holes, drawn faintly.
void createFertPositionDetectors(Greenhouse& scene,
                                 const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target,
                                 bool boxMode = false);
// Ends the hole zones and the pile zones of the same numbers; the hole list is emptied.
void cleanUpPositionDetectors(Greenhouse& scene);
// A crop at (x, y): the stake and the young, half-ripe, ripe and picked plant (a pepper ripens yellow
// or red at random); it grows to ripe and is harvested by a touch once the snails are gone.
std::shared_ptr<LivePlant> createPlantedTree(Greenhouse& scene, const std::string& item, double x, double y,
                                             bool stickVisible = false, double scale = 1);
// One crop a hole (the scene's plantedTrees), the stakes of the back row smaller.
void createPlants(Greenhouse& scene, const std::string& item, bool stickVisible = false);
// The harvest of one crop by a touch: false when the touch is not the harvest's.
bool harvestCrop(Greenhouse& scene, LivePlant& crop);
// Three or four snails on distinct holes (the scene's snails), crawling.
void createSnails(Greenhouse& scene);
// The home button and a hidden next button; the scenes use the kit's row instead.
void createButtons(KitScene& scene);

}  // namespace GHCommon

}  // namespace scripts
