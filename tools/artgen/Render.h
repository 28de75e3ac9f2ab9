// Renders one image job at a scale (1 for the base image, 2 for its "-hd" twin) and writes it as PNG.
#pragma once

#include <filesystem>
#include <string>

#include "tools/artgen/Recipe.h"

namespace artgen {

// Returns an empty string on success, else the reason.
std::string renderJob(const ImageJob& job, double scale, const std::filesystem::path& file);

}  // namespace artgen
