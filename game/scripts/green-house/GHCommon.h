// The progress bar along the bottom edge of a play scene: a thin yellow bar over a black track that slides
// in when a step reports progress and out between steps.
#pragma once

#include <memory>
#include <optional>

#include "engine/Display.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "game/TrunelLib/ScreenGeometry.h"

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

}  // namespace scripts
