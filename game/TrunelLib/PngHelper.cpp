/*
 * Turns the stage's optional image size into a PngInfo, with no size becoming 0 x 0.
 */
#include "game/TrunelLib/PngHelper.h"

#include "engine/Stage.h"

namespace TrunelLib::PngHelper {

PngInfo getPngInfo(const engine::Stage& stage, const std::string& path) {
  const auto size = stage.imageSize(path);
  return size ? PngInfo{size->first, size->second} : PngInfo{};
}

}  // namespace TrunelLib::PngHelper
