/*
 * Works out scale, visible area and bars from pixel sizes; fitPixelSize reuses the area
 * setPixelSize measured.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace engine {

void Screen::setPixelSize(int w, int h) {
  pixel_w_ = std::max(1, w);
  pixel_h_ = std::max(1, h);
  // At 704 x 360: min(1.467, 1.125) = 1.125, so about 625.8 x 320 units are visible.
  scale_ = std::min(pixel_w_ / kContentWidth, pixel_h_ / kContentHeight);
  visible_w_ = pixel_w_ / scale_;
  visible_h_ = pixel_h_ / scale_;
  bar_x_ = bar_y_ = 0;
}

void Screen::fitPixelSize(int w, int h) {
  pixel_w_ = std::max(1, w);
  pixel_h_ = std::max(1, h);
  scale_ = std::min(pixel_w_ / visible_w_, pixel_h_ / visible_h_);
  bar_x_ = (pixel_w_ - visible_w_ * scale_) / 2;
  bar_y_ = (pixel_h_ - visible_h_ * scale_) / 2;
}

}  // namespace engine
