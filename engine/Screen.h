#pragma once
#include <string>

namespace engine {

struct Insets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

// Screen metrics in content units. The content area is 480 x 320; the window or surface shows it
// letterboxed (uniform scale, whole content area visible, the rest of the window beyond it).
class Screen {
 public:
  static constexpr double kContentWidth = 480;
  static constexpr double kContentHeight = 320;
  static constexpr double kHdScale = 1.75;

  // Pixel size of the window or offscreen surface.
  void setPixelSize(int w, int h);
  int pixelWidth() const { return pixel_w_; }
  int pixelHeight() const { return pixel_h_; }

  double contentWidth() const { return kContentWidth; }
  double contentHeight() const { return kContentHeight; }
  // Pixels per content unit.
  double contentScale() const { return scale_; }
  // The whole window in content units, and where its top-left corner lies.
  double actualContentWidth() const { return pixel_w_ / scale_; }
  double actualContentHeight() const { return pixel_h_ / scale_; }
  double screenOriginX() const { return (kContentWidth - actualContentWidth()) / 2; }
  double screenOriginY() const { return (kContentHeight - actualContentHeight()) / 2; }
  // "-hd" from content scale 1.75, else "".
  std::string imageSuffix() const { return scale_ >= kHdScale ? "-hd" : ""; }

  const Insets& safeInsets() const { return insets_; }
  void setSafeInsets(Insets i) { insets_ = i; }

  // Window pixels <-> content coordinates.
  double toContentX(double px) const { return px / scale_ + screenOriginX(); }
  double toContentY(double py) const { return py / scale_ + screenOriginY(); }

 private:
  int pixel_w_ = 704, pixel_h_ = 360;
  double scale_ = 360.0 / kContentHeight;
  Insets insets_;
};

}  // namespace engine
