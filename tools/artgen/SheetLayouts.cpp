#include "tools/artgen/SheetLayouts.h"

#include <map>
#include <stdexcept>

#include "game/TrunelLib/data/ArtData.h"

namespace artgen {
namespace {

// Frames in one column (or row) starting at (x, y), each w x h, stepping by the pitch.
std::vector<FrameRect> column(double x, double y, double w, double h, double pitchX, double pitchY,
                              int count) {
  std::vector<FrameRect> out;
  for (int i = 0; i < count; ++i) out.push_back({x + i * pitchX, y + i * pitchY, w, h, 0, 0, w, h});
  return out;
}

std::vector<FrameRect> loadingDots() {
  std::vector<FrameRect> out;
  for (int k = 0; k < 18; ++k)
    out.push_back({k % 2 == 0 ? 2.0 : 106.0, 2.0 + 104 * (k / 2), 100, 100, 0, 0, 100, 100});
  return out;
}

}  // namespace

// The game's sheets come from the art data the game itself reads, so art and frames cannot drift; the two
// sheets of the service libraries, which have no data module, are laid out here.
std::vector<FrameRect> sheetFrames(const std::string& module) {
  if (const auto* data = TrunelLib::data::find_sheet(module)) {
    std::vector<FrameRect> out;
    for (const auto& f : data->sheet.frames) {
      FrameRect r{double(f.x), double(f.y), double(f.width), double(f.height),
                  0,           0,           double(f.width), double(f.height)};
      if (f.trimmed)
        r = {double(f.x),       double(f.y),       double(f.width),       double(f.height),
             double(f.sourceX), double(f.sourceY), double(f.sourceWidth), double(f.sourceHeight)};
      out.push_back(r);
    }
    return out;
  }
  if (module == "cross_v3.loading") return loadingDots();
  if (module == "lib_ads.lib_ads_zelmor.star_rate") return column(2, 2, 20, 20, 0, 24, 11);
  throw std::runtime_error("no sheet layout for " + module);
}

}  // namespace artgen
