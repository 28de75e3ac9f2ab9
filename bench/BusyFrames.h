// The busiest frame of each mini-game, played to as a player would: the garden's can pouring over a
// crop, the greenhouse's jets playing with the fan at full speed, the orchard's conveyor full, the flower
// shop's bouquet to dress.
#pragma once
#include <optional>
#include <string>

#include "GameRun.h"
#include "Orders.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/PlantScene02.h"
#include "game/scripts/orchard/SortingScene.h"
#include "game/scripts/vegetable/PutSeedsView.h"
#include "game/scripts/vegetable/RakeView.h"
#include "game/scripts/vegetable/VegetableScene.h"
#include "game/scripts/vegetable/WaterPlantsView.h"

namespace busy {

using scripts::green_house::PlantScene02;
using scripts::orchard::SortingScene;
using scripts::vegetable::VegetableScene;

// Rakes, sows and pumps as a player would, then holds the can over the first crop.
inline VegetableScene& pour_over_first_crop(GameRun& run) {
  auto& d = run.driver();
  auto& g = run.enter<VegetableScene>("pumpkin");
  d.wait(1100);
  auto& rake = g.rake();
  double fx = rake.rake->x, fy = rake.rake->y;
  d.touch(fx, fy);
  const auto zones = g.positionDetectors;
  for (const auto& zone : zones) {
    const auto b = rake.square->contentBounds();
    fx += zone->x - (b.xMin + b.xMax) / 2;
    fy += zone->y - (b.yMin + b.yMax) / 2;
    d.move(fx, fy);
    d.wait(50);
  }
  d.release(fx, fy);
  d.wait(2100);
  auto& bag = *g.putSeeds().bag;
  d.touch(bag.image->x, bag.image->y);
  for (const auto& hole : g.pots) {
    d.move(hole.image->x - bag.spec.dropDx - bag.spec.offsetX,
           hole.image->y - 40 - bag.spec.dropDy - bag.spec.offsetY);
    d.wait(1100);
  }
  d.release(0, 0);
  d.wait(3100);  // the watering step, whose pump answers once the resting can has slid in
  d.tap(g.pump->x, g.pump->y - 20);
  d.wait(8000);
  auto& can = *g.waterPlants().can;
  d.touch(can.image->x, can.image->y);
  const auto& first = g.pots.front();
  d.move(first.image->x - can.spec.dropDx - can.spec.offsetX,
         first.image->y - 50 - can.spec.dropDy - can.spec.offsetY);
  d.wait(1000);  // the water flows; the first watering comes a second later
  return g;
}

// The staked crops with the mended valve, opened as a player would, and the fan switched on.
inline PlantScene02& water_with_the_fan_on(GameRun& run) {
  auto& d = run.driver();
  auto& g = run.enter<PlantScene02>("tomato");
  g.prepareStep(PlantScene02::kWoodStick);
  g.prepareStep(PlantScene02::kWater);
  run.game().global.irrigationFixed = true;
  d.wait(100);
  d.tap(scripts::Valve::kX, scripts::Valve::kY);
  d.tap(g.geometry().centerX, 60);
  d.wait(3600);  // the jets start 3 s after the valve opens; the fan is at full speed long before
  return g;
}

// The conveyor a few seconds in (the belt full), with `sorted` fruits put into their crates by a finger.
inline SortingScene& fill_conveyor(GameRun& run, int sorted) {
  auto& s = run.enter<SortingScene>("apple");
  run.driver().wait(6000);
  orders::sort_fruits(run, s, sorted);
  run.driver().wait(2000);  // the sorted fruits come to rest in their crates
  return s;
}

// A flower order played up to its bouquet (the fixture's script to its bouquet part); the error, or
// nothing.
inline std::optional<std::string> open_the_bouquet(GameRun& run) {
  run.enter<scripts::flower_shop::FlowerShopScene>("tulips", true);
  const std::string order = fixture_play("flower/flower_order.script");
  return run.play(order.substr(0, order.find("# --- the bouquet")) + "wait 1000\n");
}

}  // namespace busy
