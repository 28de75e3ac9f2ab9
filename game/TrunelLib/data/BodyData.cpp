// Body-data objects of the physics data modules: fresh, scaled copies of each module's bodies.
#include <algorithm>

#include "game/TrunelLib/data/ArtData.h"
#include "game/TrunelLib/data/BodyTables.h"

namespace TrunelLib::data {
namespace {

// Built on the first call and kept until the program ends, so the module pointers and spans handed
// out below stay valid.
const std::vector<BodyModule>& modules() {
  static const std::vector<BodyModule> all = {
      BodyModule{.name = "physics.basket", .bodies = basket_bodies()},
      BodyModule{.name = "physics.item", .bodies = shed_tool_bodies()},
  };
  return all;
}

}  // namespace

// Leaves `radius` unset, which marks a polygon, and pe_fixture_id as an empty string.
Fixture polygon_fixture(std::vector<double> xy, double density, double friction, double bounce,
                        CollisionFilter filter) {
  return Fixture{
      .density = density, .friction = friction, .bounce = bounce, .filter = filter, .shape = std::move(xy)};
}

// The span points into this object's own data, so the BodyData must outlive it; don't keep the
// result of calling this on a temporary.
std::span<const Fixture> BodyData::get(std::string_view name) const {
  const auto found = data.find(name);
  if (found == data.end()) return {};
  return found->second;
}

std::optional<std::string> BodyData::getFixtureId(std::string_view name, int index) const {
  const std::span<const Fixture> fixtures = get(name);
  // An unknown name gives an empty span, so every index fails here.
  if (index < 1 || index > static_cast<int>(fixtures.size())) return std::nullopt;
  return fixtures[index - 1].pe_fixture_id;
}

BodyData BodyModule::physicsData(double scale) const {
  BodyData scaled{.data = bodies};
  for (auto& [name, fixtures] : scaled.data) {
    for (Fixture& fixture : fixtures) {
      // x and y scale alike: at scale 2 the corner (-57, -28.5) becomes (-114, -57). Density,
      // friction and bounce stay as they are.
      for (double& coordinate : fixture.shape) coordinate *= scale;
      if (fixture.radius) *fixture.radius *= scale;
    }
  }
  return scaled;
}

const BodyModule* find_body_module(std::string_view module) {
  const auto& all = modules();
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const BodyModule& m) { return m.name == module; });
  return found == all.end() ? nullptr : &*found;
}

std::span<const BodyModule> all_body_modules() { return modules(); }

}  // namespace TrunelLib::data
