/*
 * Flattens a dump of the display tree into the boxes a tap can aim at, and finds one by name.
 */
#include "Screen.h"

namespace monkey {

namespace {

// A hidden or fully transparent node cuts off its whole subtree; a missing visible field counts as
// hidden.
void collect(const nlohmann::json& node, std::vector<Box>& out) {
  if (!node.value("visible", false) || node.value("alpha", 1.0) <= 0) return;
  const auto& b = node["bounds"];
  const Box box{b.value("xMin", 0.0), b.value("yMin", 0.0), b.value("xMax", 0.0), b.value("yMax", 0.0),
                node.value("name", "")};
  const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
  // Drops only the node itself: its children are still visited, so buttons inside a full-screen
  // group are kept.
  if (!box.name.empty() && w > 4 && h > 4 && w < 360 && h < 300 && box.xMax > kLeft && box.xMin < kRight &&
      box.yMax > kTop && box.yMin < kBottom)
    out.push_back(box);
  for (const auto& c : node["children"]) collect(c, out);
}

}  // namespace

std::vector<Box> targets(const nlohmann::json& root) {
  std::vector<Box> out;
  collect(root, out);
  return out;
}

const Box* shown(const std::vector<Box>& boxes, const std::string& name) {
  for (const auto& b : boxes)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace monkey
