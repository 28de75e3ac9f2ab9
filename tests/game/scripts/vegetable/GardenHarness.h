#pragma once
// The vegetable garden played headless with a scripted finger: helpers that do each step as a child
// would, by touching what shows where it shows.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/PickVegeView.h"
#include "game/scripts/vegetable/PutSeedsView.h"
#include "game/scripts/vegetable/RakeView.h"
#include "game/scripts/vegetable/VegetableScene.h"
#include "game/scripts/vegetable/WaterPlantsView.h"
#include "tests/game/scripts/GameHarness.h"

namespace garden_test {

using scripts::vegetable::VegetableScene;

// The garden of whatever run it is given, played as a child would.
class GardenPlayer {
 public:
  explicit GardenPlayer(testing_support::EngineHarness& run) : run_(run) {}
  VegetableScene& g() {
    return *dynamic_cast<VegetableScene*>(run_.engine().scenes().getScene(VegetableScene::kName));
  }

  // --- the rake ---
  // The point of the rake's teeth in content coordinates.
  engine::Point teeth() {
    const auto b = g().rake().square->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void pickRake() {
    finger_ = {g().rake().rake->x, g().rake().rake->y};
    run_.touch(finger_.x, finger_.y);
  }
  // Holds the rake's teeth on tuft zone z for ms.
  void holdTeethOn(int z, double ms) {
    const auto& d = *g().positionDetectors[static_cast<std::size_t>(z)];
    const auto t = teeth();
    finger_.x += d.x - t.x;
    finger_.y += d.y - t.y;
    run_.move(finger_.x, finger_.y);
    run_.wait(ms);
  }
  // Rakes tuft after tuft (neighbours may go with one) until `count` are raked, holding the rake.
  void rakeUntil(int count) {
    for (int z = 0; g().progressValue < count && z < scripts::vegetable::RakeView::kTufts; ++z)
      if (g().positionDetectors[static_cast<std::size_t>(z)]->timer) holdTeethOn(z, 50);
  }
  void rakeAll() {
    pickRake();
    rakeUntil(scripts::vegetable::RakeView::kTufts);
    letGo();
  }

  // --- pouring tools: the finger where the drop point sits on (x, y) ---
  engine::Point fingerFor(const scripts::PouringTool& p, double x, double y) {
    return {x - p.spec.dropDx - p.spec.offsetX, y - p.spec.dropDy - p.spec.offsetY};
  }
  scripts::PouringTool& bag() { return *g().putSeeds().bag; }
  scripts::PouringTool& can() { return *g().waterPlants().can; }
  const scripts::vegetable::GardenHole& hole(int i) { return g().pots[static_cast<std::size_t>(i)]; }
  // The centre of hole i's zone (0-based) for the sowing and the watering steps.
  engine::Point seedZone(int i) { return {hole(i).image->x, hole(i).image->y - 40}; }
  engine::Point waterZone(int i) { return {hole(i).image->x, hole(i).image->y - 50}; }

  void pick(scripts::PouringTool& p) {
    run_.touch(p.image->x, p.image->y);
    finger_ = {p.image->x, p.image->y};
  }
  void holdOver(scripts::PouringTool& p, engine::Point zone, double ms) {
    finger_ = fingerFor(p, zone.x, zone.y);
    run_.move(finger_.x, finger_.y);
    run_.wait(ms);
  }
  void letGo() { run_.release(finger_.x, finger_.y); }
  void sowAll() {
    pick(bag());
    for (int i = 0; i < 5; ++i) holdOver(bag(), seedZone(i), 1100);
    letGo();
  }
  void tapPump() { run_.tap(g().pump->x, g().pump->y - 20); }
  // The pump answers once the resting can has slid in, a second into the step.
  void waterAll() {
    run_.wait(1000);
    tapPump();
    run_.wait(900 + 7000 + 100);
    pick(can());
    for (int i = 0; i < 5; ++i) holdOver(can(), waterZone(i), 3 * 2000 + 100);
    letGo();
  }
  // The ripe picture of crop i, where a finger touches it.
  engine::Point crop(int i) {
    const auto& ripe = g().trees[static_cast<std::size_t>(i)]->trees[2].object;
    const auto b = ripe->contentBounds();
    return {(b.xMin + b.xMax) / 2, b.yMax - 8};
  }
  void harvest(int i) { run_.tap(crop(i).x, crop(i).y); }

  // Raking, sowing and watering, each followed by its hand-over, up to the harvest.
  void playToHarvest() {
    run_.wait(1000);  // the rake has slid in
    rakeAll();
    run_.wait(2100);
    sowAll();
    run_.wait(2100);
    waterAll();
    run_.wait(2100);
  }

  // --- the scarecrow view ---
  void openScarecrow() {
    const auto b = g().scarecrow->contentBounds();
    run_.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    run_.wait(4000);  // the menu's showcase roll
  }
  void pressDone() {
    const auto b = g().doneButton->contentBounds();
    run_.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    run_.wait(500);
  }

  engine::Point showCell(int index) {
    return scripts_test::show_decoration_cell(run_, g().scarecrowView(), index);
  }
  // A piece of the row slid out of its cell and let go on the bare scarecrow (pieces ride 20 above the
  // finger; drag points count as the panel's own).
  void dressWith(int index) {
    const auto c = showCell(index);
    run_.touch(c.x, c.y);
    run_.move(c.x + 6, c.y);
    run_.move(135, 194 + 20);
    run_.release(135, 194 + 20);
    run_.wait(700);
  }
  // Opens the view, puts on the free first row and presses Done.
  void dressScarecrow() {
    openScarecrow();
    dressWith(1);
    pressDone();
  }

 private:
  testing_support::EngineHarness& run_;
  engine::Point finger_;
};

class GardenRun : public scripts_test::GameHarness, public GardenPlayer {
 public:
  explicit GardenRun(const std::string& item = "cabbage", std::uint64_t seed = 1)
      : GameHarness(seeded(seed)), GardenPlayer(static_cast<testing_support::EngineHarness&>(*this)) {
    boot();
    enter(item);
  }
  void enter(const std::string& item) {
    enterMiniGame(VegetableScene::kName, item);
    garden = dynamic_cast<VegetableScene*>(engine().scenes().getScene(VegetableScene::kName));
  }

  void buy(int index) { buyDecoration(g().scarecrowView(), index); }
  VegetableScene* garden = nullptr;
};

}  // namespace garden_test
