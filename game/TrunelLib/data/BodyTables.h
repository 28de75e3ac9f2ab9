// The body tables behind the physics data modules (internal to the art data library).
#pragma once

#include <vector>

#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib::data {

// A polygon fixture over the flat vertex list xy (x1, y1, x2, y2, ...).
Fixture polygon_fixture(std::vector<double> xy, double density, double friction, double bounce,
                        CollisionFilter filter);

// "physics.basket": the baskets and boxes that catch harvested produce.
Bodies basket_bodies();
// "physics.item": the garden shed's twenty tools.
Bodies shed_tool_bodies();

}  // namespace TrunelLib::data
