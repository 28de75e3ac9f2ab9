// An image file's own pixel size: the base file's, never its "-hd" twin's.
#pragma once

#include <string>

namespace engine {
class Stage;
}

namespace TrunelLib::PngHelper {

struct PngInfo {
  int width = 0;  // 0 x 0 when the file cannot be read
  int height = 0;
};

PngInfo getPngInfo(const engine::Stage& stage, const std::string& path);

}  // namespace TrunelLib::PngHelper
