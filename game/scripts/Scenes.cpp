#include "game/scripts/Scenes.h"

#include <memory>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/FirstScreenScene.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/other/DailyBonusScene.h"
#include "game/scripts/other/GardenShedScene.h"

namespace scripts {

void register_scenes(game::Game& game) {
  auto& scenes = game.engine.scenes();
  if (!scenes.has(FirstScreenScene::kName))
    scenes.add(FirstScreenScene::kName, std::make_unique<FirstScreenScene>(game));
  if (!scenes.has(UseNowScene::kName)) scenes.add(UseNowScene::kName, std::make_unique<UseNowScene>(game));
  if (!scenes.has(EarnMoreScene::kName))
    scenes.add(EarnMoreScene::kName, std::make_unique<EarnMoreScene>(game));
  if (!scenes.has(other::DailyBonusScene::kName))
    scenes.add(other::DailyBonusScene::kName, std::make_unique<other::DailyBonusScene>(game));
  if (!scenes.has(other::GardenShedScene::kName))
    scenes.add(other::GardenShedScene::kName, std::make_unique<other::GardenShedScene>(game));
}

}  // namespace scripts
