// The recipe format: JSON files of image entries, expanded into one job per image file.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artgen {

// A frame's rectangle in the base-resolution sheet; a trimmed frame also says where it lies in its full
// frame (srcX, srcY of a fullW x fullH frame), and its drawing is made at the full size and cut.
struct FrameRect {
  double x = 0, y = 0, w = 0, h = 0;
  double srcX = 0, srcY = 0, fullW = 0, fullH = 0;
};

struct ImageJob {
  std::string path;              // resource path of the base image, e.g. "images/UI/lock.png"
  double width = 0, height = 0;  // base size in pixels; the "-hd" twin is twice as large
  nlohmann::json layers;  // list of drawings, each {"draw": name, ...params, optional "box": [x,y,w,h]}
  std::string post;       // "", "silhouette", "shadow" or "grey"
  std::vector<FrameRect> frames;  // sprite sheets: every layer is drawn once per frame rectangle
  std::string source;             // recipe file, for error messages
};

// Reads every *.json under dir (sorted by name) and expands templated entries.
// Throws std::runtime_error with the file and entry on malformed recipes or duplicate paths.
std::vector<ImageJob> loadRecipes(const std::filesystem::path& dir);

// Expands one entry (exposed for tests): "each" is either {var: [values]} (every combination) or
// [{var: value, ...}, ...] (one image per row); "{var}" in any string is replaced by its value.
std::vector<nlohmann::json> expandEntry(const nlohmann::json& entry);

// "a/b.png" -> "a/b-hd.png".
std::string hdPath(const std::string& path);

}  // namespace artgen
