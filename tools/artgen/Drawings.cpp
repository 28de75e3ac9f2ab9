/*
 * Builds the name-to-drawing map on the first call by running each family's register function,
 * then returns that same map every time.
 */
#include "tools/artgen/Drawings.h"

namespace artgen {

const Registry& drawings() {
  static const Registry registry = [] {
    Registry r;
    registerUi(r);
    registerProduce(r);
    registerPlants(r);
    registerScenery(r);
    registerObjects(r);
    registerCreatures(r);
    registerFarm(r);
    registerCharacter(r);
    registerClothes(r);
    return r;
  }();
  return registry;
}

}  // namespace artgen
