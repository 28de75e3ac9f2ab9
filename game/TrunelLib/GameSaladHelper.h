// Positions and sizes from the layout of another 2D tool, whose scenes are half as large and whose y
// axis points upward, turned into content coordinates; images and rectangles placed that way.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Display.h"

namespace engine {
class Stage;
}

namespace TrunelLib::GameSaladHelper {

// (2x, 1920 - 2y).
engine::Point positionG2C(double x, double y);
// (2x, 960 - 2y).
engine::Point positionG2CLower(double x, double y);

struct ActorOptions {
  std::optional<std::string> action;  // copied onto the new object as its data "action"
  engine::TapListener tapListener;
};

// Twice the given size, in parent, placed at positionG2CLower(x, y).
std::shared_ptr<engine::Image> createImageActor(engine::Stage& stage, engine::Group* parent,
                                                const std::string& path, double width, double height,
                                                double x, double y, const ActorOptions& options = {});
std::shared_ptr<engine::Rect> createRectActor(engine::Stage& stage, engine::Group* parent, double width,
                                              double height, double x, double y,
                                              const ActorOptions& options = {});

}  // namespace TrunelLib::GameSaladHelper
