/*
 * Fills the engine's scene registry with one object for each listed scene, keyed by that scene's
 * own kName. Scene changes ask for a scene by name, so register_scenes has to run before the first
 * change to one of these.
 */
#include "game/scripts/Scenes.h"

#include <memory>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/EmptyScene.h"
#include "game/scripts/FirstScreenScene.h"
#include "game/scripts/TakeAnOrderScene.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/WinLoseScene.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/green-house/NewIrrigationScene.h"
#include "game/scripts/green-house/PlantScene02.h"
#include "game/scripts/orchard/OrchardScene.h"
#include "game/scripts/orchard/SortingScene.h"
#include "game/scripts/other/DailyBonusScene.h"
#include "game/scripts/other/FarmPuzzleScene.h"
#include "game/scripts/other/GardenShedScene.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts {

namespace {

// SceneType must be constructible from a game::Game reference. A name that is already present
// keeps its scene and no new object is built, so a second call of register_scenes changes nothing,
// and a scene registered earlier under the same name wins.
template <class SceneType>
void add(game::Game& game, const std::string& name) {
  auto& scenes = game.engine.scenes();
  if (!scenes.has(name)) scenes.add(name, std::make_unique<SceneType>(game));
}

}  // namespace

// The scene objects are built here, long before they are shown, so their constructors cannot count
// on a view or on any state that create sets up.
void register_scenes(game::Game& game) {
  add<FirstScreenScene>(game, FirstScreenScene::kName);
  add<EmptyScene>(game, EmptyScene::kName);
  add<TakeAnOrderScene>(game, TakeAnOrderScene::kName);
  add<UseNowScene>(game, UseNowScene::kName);
  add<EarnMoreScene>(game, EarnMoreScene::kName);
  add<WinLoseScene>(game, WinLoseScene::kName);
  add<other::DailyBonusScene>(game, other::DailyBonusScene::kName);
  add<other::GardenShedScene>(game, other::GardenShedScene::kName);
  add<vegetable::VegetableScene>(game, vegetable::VegetableScene::kName);
  add<flower_shop::FlowerShopScene>(game, flower_shop::FlowerShopScene::kName);
  add<green_house::PlantScene02>(game, green_house::PlantScene02::kName);
  add<green_house::NewIrrigationScene>(game, green_house::NewIrrigationScene::kName);
  add<orchard::OrchardScene>(game, orchard::OrchardScene::kName);
  add<orchard::SortingScene>(game, orchard::SortingScene::kName);
  add<other::FarmPuzzleScene>(game, other::FarmPuzzleScene::kName);
}

}  // namespace scripts
