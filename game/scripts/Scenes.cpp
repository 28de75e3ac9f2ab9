#include "game/scripts/Scenes.h"

#include <memory>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/FirstScreenScene.h"

namespace scripts {

void register_scenes(game::Game& game) {
  auto& scenes = game.engine.scenes();
  if (!scenes.has(FirstScreenScene::kName))
    scenes.add(FirstScreenScene::kName, std::make_unique<FirstScreenScene>(game));
}

}  // namespace scripts
