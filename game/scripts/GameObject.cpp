/*
 * Turns named physics data into fixtures and builds a basket around them. createBasket makes the
 * two pictures, asks bodyFixtures for the shapes and attaches a static body only if some came
 * back, so missing data costs the collisions but not the pictures.
 */
#include "game/scripts/GameObject.h"

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "game/TrunelLib/data/ArtData.h"

namespace scripts::GameObject {

std::vector<engine::FixtureDef> bodyFixtures(engine::Engine& engine, const std::string& module,
                                             const std::string& body) {
  std::vector<engine::FixtureDef> fixtures;
  const auto* data = TrunelLib::data::find_body_module(module);
  if (!data) {
    engine.log().print("GameObject: no physics data \"" + module + "\"");
    return fixtures;
  }
  const auto bodies = data->physicsData(1);
  // Copies each stored shape into the engine's own definition; the filter values are narrowed to
  // the 16 bits it holds.
  for (const auto& f : bodies.get(body))
    fixtures.push_back({.density = f.density,
                        .friction = f.friction,
                        .bounce = f.bounce,
                        .filter = {static_cast<std::uint16_t>(f.filter.categoryBits),
                                   static_cast<std::uint16_t>(f.filter.maskBits),
                                   static_cast<std::int16_t>(f.filter.groupIndex)},
                        .shape = f.shape,
                        .radius = f.radius});
  // A known module without the named body ends here with an empty list, which callers must check.
  if (fixtures.empty()) engine.log().print("GameObject: no body \"" + body + "\" in " + module);
  return fixtures;
}

std::shared_ptr<Basket> createBasket(engine::Engine& engine, engine::Physics& physics,
                                     const BasketOptions& options) {
  auto basket = std::make_shared<Basket>();
  basket->name = "basket";
  // The back is created before the front, so the front picture lies over it.
  basket->back = engine.stage().newImage(basket.get(), options.back);
  basket->front = engine.stage().newImage(basket.get(), options.front);
  const auto fixtures = bodyFixtures(engine, options.physicsModule, options.physicsSprite);
  if (!fixtures.empty()) physics.addBody(basket, engine::BodyType::Static, fixtures);
  return basket;
}

}  // namespace scripts::GameObject
