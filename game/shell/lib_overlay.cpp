/*
 * Fits a design area of fixed size to the screen in a single pass through the constructor: the
 * area is centred on the content area, the caller's screen origin is clamped to its corner, and
 * black rectangles fill what is left at the sides.
 */
#include "game/shell/lib_overlay.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/shell/fields.h"

namespace shell {

DesignArea design_area(const nlohmann::json& settings, double content_width, double content_height) {
  const double portrait_w = number_or(settings, "design_game_width", 360);
  const double portrait_h = number_or(settings, "design_game_height", 570);
  DesignArea a;
  if (content_width > content_height) {
    a.width = portrait_h;
    a.height = portrait_w;
  } else {
    a.width = portrait_w;
    a.height = portrait_h;
  }
  // Negative when the design area is larger than the content area: 360 x 570 on 320 x 480 content
  // gives x0 = -20 and y0 = -45.
  a.x0 = -(a.width - content_width) / 2;
  a.y0 = -(a.height - content_height) / 2;
  return a;
}

LibOverlay::LibOverlay(engine::Engine& engine, const nlohmann::json& settings, ScreenOrigin& origin) {
  const auto& screen = engine.screen();
  area_ = design_area(settings, screen.contentWidth(), screen.contentHeight());
  origin.x = std::max(screen.screenOriginX(), area_.x0);
  origin.y = std::max(screen.screenOriginY(), area_.y0);

  const double actual_w = screen.actualContentWidth();
  const double actual_h = screen.actualContentHeight();
  const double centre_x = screen.contentWidth() / 2;
  const double centre_y = screen.contentHeight() / 2;
  // The width of one side bar: an actual width of 400 around a 360 area leaves 20 on each side.
  // Zero or less needs no bar.
  const double m = (actual_w - area_.width) / 2;
  const double n = (actual_h - area_.height) / 2;
  if (m <= 0 && n <= 0) return;

  auto& stage = engine.stage();
  bars_ = stage.newGroup(&engine.scenes().layer(engine::SceneManager::Layer::AboveAll));
  bars_->name = "letterbox";
  auto bar = [&](const char* name, double x, double y, double w, double h) {
    auto r = stage.newRect(bars_.get(), x, y, w, h);
    r->name = name;
    r->setFillColor(0, 0, 0);
  };
  if (m > 0) {
    // Rectangles are placed by their centre: with x0 = -20 and m = 20 the centre is -30, covering
    // -40 to -20.
    bar("letterbox_left", area_.x0 - m / 2, centre_y, m, actual_h);
    bar("letterbox_right", area_.x0 + area_.width + m / 2, centre_y, m, actual_h);
  }
  if (n > 0) {
    bar("letterbox_bottom", centre_x, area_.y0 + area_.height + n / 2, actual_w, n);
    bar("letterbox_top", centre_x, area_.y0 - n / 2, actual_w, n);
  }
}

}  // namespace shell
