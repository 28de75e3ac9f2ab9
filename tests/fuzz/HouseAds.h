#pragma once
// The house-ads network of a fuzz run: its creative and template answers given, images from the
// stand-in's fixtures, reports confirmed; the module loaded, asked for a creative and shown.
#include <string>

#include "FuzzRun.h"

namespace fuzz {

void run_house_ad(FuzzRun& run, std::string creative, std::string layout_template);

}  // namespace fuzz
