#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Display.h"

namespace engine {
class Engine;
class Screen;
}  // namespace engine

namespace shell {

// The game's design area on the content area: its size from the settings (given in portrait terms) and
// its top-left corner, centred on the content area.
struct DesignArea {
  double x0 = 0, y0 = 0, width = 0, height = 0;
};
DesignArea design_area(const nlohmann::json& settings, double content_width, double content_height);

// The screen origin every layout reads: the engine's, clamped so that nothing reaches beyond the design
// area.
struct ScreenOrigin {
  double x = 0, y = 0;
};

// The letterbox: black bars over whatever of the screen lies outside the design area, and the clamp of
// the screen origin. Made once, before the first scene, in the stage's root above every scene's view,
// and kept there for the whole run.
class LibOverlay {
 public:
  LibOverlay(engine::Engine& engine, const nlohmann::json& settings, ScreenOrigin& origin);

  const DesignArea& area() const { return area_; }
  // The group of the bars ("letterbox"); null on a screen whose shape fits the design area.
  const std::shared_ptr<engine::Group>& bars() const { return bars_; }

 private:
  DesignArea area_;
  std::shared_ptr<engine::Group> bars_;
};

}  // namespace shell
