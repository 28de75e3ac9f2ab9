// Helpers of the asset-pack tests: where the pack and the sources are, and reading PNG sizes and pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace pack_test {

inline std::filesystem::path sourceDir() {
  return testing_support::fixtures_dir().parent_path().parent_path();
}

struct Size {
  int w = 0, h = 0;
};

// The size in a PNG's header, or nothing when the file is missing or not a PNG.
inline std::optional<Size> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return std::nullopt;
  auto be = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return Size{be(16), be(20)};
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The image as 32-bit RGBA, or a null pointer when it cannot be read.
inline SurfacePtr loadRgba(const std::filesystem::path& file) {
  SurfacePtr raw(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!raw) return SurfacePtr(nullptr, SDL_FreeSurface);
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Whether any pixel of the rectangle has some coverage.
inline bool hasInk(SDL_Surface* s, int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + yy * s->pitch;
    for (int xx = x; xx < x + w; ++xx)
      if (row[xx * 4 + 3] > 0) return true;
  }
  return false;
}

inline std::string hdPath(const std::string& path) {
  auto dot = path.rfind('.');
  return path.substr(0, dot) + "-hd" + path.substr(dot);
}

}  // namespace pack_test
