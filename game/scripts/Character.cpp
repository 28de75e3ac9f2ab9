/*
 * Makes gardeners through the single SkeletonGardener that the game object holds, building it on
 * the first request so that later scenes reuse it instead of loading it again.
 */
#include "game/scripts/Character.h"

#include "game/Game.h"
#include "game/scripts/skeleton_gardener.h"

namespace scripts::Character {

std::shared_ptr<Gardener> createGardener(game::Game& game, const std::string& mood,
                                         const std::string& animationStart) {
  if (!game.skeleton_gardener) game.skeleton_gardener = std::make_unique<SkeletonGardener>(game);
  auto gardener = game.skeleton_gardener->create_character("gardener", mood, 0.9);
  gardener->animationStart = animationStart;
  return gardener;
}

}  // namespace scripts::Character
