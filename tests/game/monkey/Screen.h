#pragma once
// What a child sees of the game: the named objects on show, where they lie on the screen.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace monkey {

// The visible screen in content coordinates: the design area centred on the content area.
constexpr double kLeft = -112, kTop = -20, kRight = 592, kBottom = 340;

struct Box {
  double xMin, yMin, xMax, yMax;
  std::string name;
  double x() const { return (xMin + xMax) / 2; }
  double y() const { return (yMin + yMax) / 2; }
};

// The named, shown, smallish objects of a dump's tree that lie on the screen, in drawing order.
std::vector<Box> targets(const nlohmann::json& root);
// The first of them of that name, when one shows.
const Box* shown(const std::vector<Box>& boxes, const std::string& name);

}  // namespace monkey
