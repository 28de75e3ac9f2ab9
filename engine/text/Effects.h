#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Display.h"

namespace engine {

// Straight (not premultiplied) ARGB8888 pixels, as in an SDL_PIXELFORMAT_ARGB8888 surface; pitch in
// pixels.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
};

// "outline_text": every pixel becomes white at the smallest alpha among 32 points on the ellipse one
// step around it (a step is 1 / width of the texture across and 1 / height down, width and height
// clamped to 1..1000); outside the buffer counts as transparent. The object's colour tints the result.
void outline_text_effect(PixelBuffer& buffer, double width, double height);

// A Gaussian blur of size px across and vsize px down (the kernel spans about that many px; sigma, when
// given, is the kernel's own); colours are blurred by their alpha so transparent neighbours do not
// darken the edges. A size of 0 leaves that direction alone.
void gaussian_blur(PixelBuffer& buffer, double size);
void gaussian_blur(PixelBuffer& buffer, double hsize, double vsize, double hsigma = 0, double vsigma = 0);

// A named effect and the parameters it reads: numbers, or for a parameter group (the blur's
// "horizontal" and "vertical") a record of numbers.
struct FillEffectInfo {
  std::string name;
  std::vector<std::string> params;
  std::vector<std::string> group_params;  // the numbers a parameter group may hold
};
// Every effect apply_fill_effect draws:
// - "outline_text" (width, height: default 1), "blur" (size: 64);
// - "filter.blurGaussian" ({horizontal, vertical}: {blurSize: 8, sigma}), "filter.blur" (a light blur);
// - "filter.brightness" (intensity: 0, added to each colour), "filter.contrast" (contrast: 1),
//   "filter.saturate" (intensity: 1, 0 is grey), "filter.desaturate" (intensity: 0.5, 1 is grey),
//   "filter.grayscale", "filter.vignette" (radius: 0.1, the width of the rim darkened towards the
//   corners, as a part of the way from the centre to a corner).
const std::vector<FillEffectInfo>& fill_effects();
const FillEffectInfo* find_fill_effect(std::string_view name);

// The renderer calls this with the pixels of an object's texture when it makes the texture of an
// object whose `effect` is set. false, with the pixels unchanged, for a name fill_effects() lacks.
bool apply_fill_effect(const FillEffect& effect, PixelBuffer& buffer);

}  // namespace engine
