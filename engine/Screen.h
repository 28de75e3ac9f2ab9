#pragma once
#include <string>

namespace engine {

struct Insets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

// Screen metrics in content units. The content area is 480 x 320; the window or surface shows it
// letterboxed (uniform scale, whole content area visible, the rest of the window beyond it). What the
// screen shows of the content plane, the visible area, is measured when the pixel size is set; the game
// lays its controls along its edges once, as on a phone, whose screen never changes.
class Screen {
 public:
  static constexpr double kContentWidth = 480;
  static constexpr double kContentHeight = 320;
  static constexpr double kHdScale = 1.75;

  // Pixel size of the window or offscreen surface; the visible area is measured anew from it.
  void setPixelSize(int w, int h);
  // A running window's new size: the visible area stays as it was measured and is letterboxed into the
  // window (uniform scale, black bars on two sides), so no control along its edges is cut off or left
  // out of place.
  void fitPixelSize(int w, int h);
  int pixelWidth() const { return pixel_w_; }
  int pixelHeight() const { return pixel_h_; }

  double contentWidth() const { return kContentWidth; }
  double contentHeight() const { return kContentHeight; }
  // Pixels per content unit.
  double contentScale() const { return scale_; }
  // The visible area in content units, and where its top-left corner lies.
  double actualContentWidth() const { return visible_w_; }
  double actualContentHeight() const { return visible_h_; }
  double screenOriginX() const { return (kContentWidth - actualContentWidth()) / 2; }
  double screenOriginY() const { return (kContentHeight - actualContentHeight()) / 2; }
  // Where the visible area starts in the window, in pixels: beyond the bars of a fitted window, else 0.
  double barWidth() const { return bar_x_; }
  double barHeight() const { return bar_y_; }
  // The pixel where content point (0, 0) is drawn.
  double contentOriginPixelX() const { return bar_x_ - screenOriginX() * scale_; }
  double contentOriginPixelY() const { return bar_y_ - screenOriginY() * scale_; }
  // "-hd" from content scale 1.75, else "".
  std::string imageSuffix() const { return scale_ >= kHdScale ? "-hd" : ""; }

  const Insets& safeInsets() const { return insets_; }
  void setSafeInsets(Insets i) { insets_ = i; }

  // Window pixels <-> content coordinates.
  double toContentX(double px) const { return (px - contentOriginPixelX()) / scale_; }
  double toContentY(double py) const { return (py - contentOriginPixelY()) / scale_; }

 private:
  int pixel_w_ = 704, pixel_h_ = 360;
  double scale_ = 360.0 / kContentHeight;
  double visible_w_ = 704 / scale_, visible_h_ = kContentHeight;
  double bar_x_ = 0, bar_y_ = 0;
  Insets insets_;
};

}  // namespace engine
