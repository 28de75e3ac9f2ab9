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
struct Hole;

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

}  // namespace scripts
