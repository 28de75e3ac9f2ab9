// Frame rectangles of the game's sprite sheets, by the name of the sheet's data module.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Recipe.h"

namespace artgen {

// Throws std::runtime_error for a name no layout is known for.
std::vector<FrameRect> sheetFrames(const std::string& module);

}  // namespace artgen
