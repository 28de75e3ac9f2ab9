// A basket or box of a back and a front picture with a static physics body between them, so that produce
// thrown at it falls between the two pictures and stays there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/physics/Physics.h"

namespace scripts {

class Basket : public engine::Group {
 public:
  std::shared_ptr<engine::Image> back, front;
};

struct BasketOptions {
  std::string back = "images/scene_2_1/basket_b.png";
  std::string front = "images/scene_2_1/basket_f.png";
  std::string physicsModule = "physics.basket";
  std::string physicsSprite = "basket-front";
};

namespace GameObject {

// The fixtures of a named body of a physics data module at scale 1; none, with a log line, when missing.
std::vector<engine::FixtureDef> bodyFixtures(engine::Engine& engine, const std::string& module,
                                             const std::string& body);

// The back and front pictures in a new group at (0, 0), not inserted anywhere, with a static body of the
// named body of the module (a log line and no body when there is none). The caller places and inserts it.
std::shared_ptr<Basket> createBasket(engine::Engine& engine, engine::Physics& physics,
                                     const BasketOptions& options = {});

}  // namespace GameObject
}  // namespace scripts
