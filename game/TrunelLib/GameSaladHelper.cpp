/*
 * Converts layout coordinates by doubling them and flipping the y axis, then builds images and
 * rectangles at the result. Both creators double the size themselves and leave position, action
 * and tap listener to one shared step.
 */
#include "game/TrunelLib/GameSaladHelper.h"

#include <nlohmann/json.hpp>

#include "engine/Stage.h"

namespace TrunelLib::GameSaladHelper {

namespace {
void place(engine::DisplayObject& object, double x, double y, const ActorOptions& options) {
  const auto at = positionG2CLower(x, y);
  object.x = at.x;
  object.y = at.y;
  if (options.action) object.data()["action"] = *options.action;
  if (options.tapListener) object.addTapListener(options.tapListener);
}
}  // namespace

// For (100, 100) this gives (200, 1720): (100 - 480) * -2 is 760, plus 960.
engine::Point positionG2C(double x, double y) { return {2 * x, (y - 480) * -2 + 960}; }

// The same point gives (200, 760) here, 960 higher up the screen than positionG2C puts it.
engine::Point positionG2CLower(double x, double y) { return {2 * x, 960 - 2 * y}; }

std::shared_ptr<engine::Image> createImageActor(engine::Stage& stage, engine::Group* parent,
                                                const std::string& path, double width, double height,
                                                double x, double y, const ActorOptions& options) {
  auto image = stage.newImageRect(parent, path, 2 * width, 2 * height);
  place(*image, x, y, options);
  return image;
}

std::shared_ptr<engine::Rect> createRectActor(engine::Stage& stage, engine::Group* parent, double width,
                                              double height, double x, double y,
                                              const ActorOptions& options) {
  // The zero position is provisional; place overwrites it on the next line.
  auto rect = stage.newRect(parent, 0, 0, 2 * width, 2 * height);
  place(*rect, x, y, options);
  return rect;
}

}  // namespace TrunelLib::GameSaladHelper
