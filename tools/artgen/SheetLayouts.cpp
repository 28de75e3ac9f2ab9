#include "tools/artgen/SheetLayouts.h"

#include <map>
#include <stdexcept>

namespace artgen {
namespace {

// Frames in one column (or row) starting at (x, y), each w x h, stepping by the pitch.
std::vector<FrameRect> column(double x, double y, double w, double h, double pitchX, double pitchY, int count) {
  std::vector<FrameRect> out;
  for (int i = 0; i < count; ++i) out.push_back({x + i * pitchX, y + i * pitchY, w, h, 0, 0, w, h});
  return out;
}

std::vector<FrameRect> ageGate() {
  // 16 rows of 5 on a 49 px pitch, then frames 81-84 down the first column and 85 beside 81.
  std::vector<FrameRect> out;
  for (int i = 0; i < 80; ++i) out.push_back({2.0 + 49 * (i % 5), 2.0 + 49 * (i / 5), 45, 45, 0, 0, 45, 45});
  for (int i = 0; i < 4; ++i) out.push_back({2, 786.0 + 49 * i, 45, 45, 0, 0, 45, 45});
  out.push_back({51, 786, 45, 45, 0, 0, 45, 45});
  return out;
}

std::vector<FrameRect> loadingDots() {
  std::vector<FrameRect> out;
  for (int k = 0; k < 18; ++k) out.push_back({k % 2 == 0 ? 2.0 : 106.0, 2.0 + 104 * (k / 2), 100, 100, 0, 0, 100, 100});
  return out;
}

std::vector<FrameRect> farm() {
  return {
      {2, 124, 70, 70, 0, 0, 70, 70},    // 1 doghouse
      {76, 124, 70, 70, 0, 0, 70, 70},   // 2 doghouse, the dog blinking
      {2, 2, 97, 59, 0, 0, 97, 59},      // 3 ducks
      {2, 63, 89, 57, 0, 2, 97, 59},     // 4 ducks turning their heads (trimmed)
      {103, 2, 80, 70, 0, 0, 80, 70},    // 5 horse
      {103, 76, 80, 70, 0, 0, 80, 70},   // 6 horse, head raised
      {187, 2, 50, 60, 0, 0, 50, 60},    // 7 rooster
      {187, 66, 50, 60, 0, 0, 50, 60},   // 8 rooster crowing
  };
}

}  // namespace

std::vector<FrameRect> sheetFrames(const std::string& module) {
  static const std::map<std::string, std::vector<FrameRect>> layouts = {
      {"images.parental_gate.age_gate", ageGate()},
      {"images.scene_5_1.valve", column(2, 2, 47, 22, 0, 24, 3)},
      {"images.sprites_.buterfly_.buterfly__UntitledSheet", column(2, 2, 31, 38, 0, 42, 2)},
      {"images.sprites_.coin_.coin_UntitledSheet", column(2, 2, 57, 57, 0, 61, 4)},
      {"images.sprites_.crow_.crow_UntitledSheet", column(2, 2, 49, 43, 0, 47, 6)},
      {"images.sprites_.farm.animations", farm()},
      {"images.sprites_.jet.jetAnimation", column(2, 2, 83, 69, 0, 73, 3)},
      {"images.sprites_.mouse_.mouse_1_1", column(2, 2, 76, 35, 0, 37, 4)},
      {"images.sprites_.pump", column(2, 2, 22, 23, 0, 25, 2)},
      {"images.sprites_.spider_.spider_UntitledSheet", column(2, 2, 30, 32, 0, 36, 8)},
      {"images.sprites_.spray", column(2, 2, 42, 76, 44, 0, 2)},
      {"cross_v3.loading", loadingDots()},
      {"lib_ads.lib_ads_zelmor.star_rate", column(2, 2, 20, 20, 0, 24, 11)},
  };
  auto it = layouts.find(module);
  if (it == layouts.end()) throw std::runtime_error("no sheet layout for " + module);
  return it->second;
}

}  // namespace artgen
