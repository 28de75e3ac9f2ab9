#pragma once
#include <cstdint>
#include <string>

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
void outlineTextEffect(PixelBuffer& buffer, double width, double height);

// A Gaussian blur of size px in both directions (the kernel spans about size px); colours are blurred
// by their alpha so transparent neighbours do not darken the edges.
void gaussianBlur(PixelBuffer& buffer, double size);

// The renderer calls this with the pixels of an object's texture when it makes the texture of an
// object whose `effect` is set: "outline_text" (params "width", "height", default 1) and "blur"
// (param "size", 64 when it is not a number). false, with the pixels unchanged, for any other name.
bool applyFillEffect(const FillEffect& effect, PixelBuffer& buffer);

}  // namespace engine
