#include "engine/Screen.h"

#include <algorithm>

namespace engine {

void Screen::setPixelSize(int w, int h) {
  pixel_w_ = std::max(1, w);
  pixel_h_ = std::max(1, h);
  scale_ = std::min(pixel_w_ / kContentWidth, pixel_h_ / kContentHeight);
}

}  // namespace engine
