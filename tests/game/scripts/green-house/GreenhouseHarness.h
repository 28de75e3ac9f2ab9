#pragma once
// The greenhouse played headless with a scripted finger: helpers that do each step as a child would, by
// touching what shows where it shows.
#include <string>

#include "engine/Engine.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/green-house/FertView.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/Levels.h"
#include "game/scripts/green-house/NewIrrigationScene.h"
#include "game/scripts/green-house/PlantScene02.h"
#include "tests/game/scripts/GameHarness.h"

namespace greenhouse_test {

using scripts::green_house::NewIrrigationScene;
using scripts::green_house::PlantScene02;
namespace GH = scripts::GHCommon;
namespace Levels = scripts::green_house::Levels;

// The greenhouse of whatever run it is given, played as a child would.
class GreenhousePlayer {
 public:
  explicit GreenhousePlayer(testing_support::EngineHarness& run) : run_(run) {}
  PlantScene02& g() {
    return *dynamic_cast<PlantScene02*>(run_.engine().scenes().getScene(PlantScene02::kName));
  }
  NewIrrigationScene* puzzle() {
    return run_.engine().scenes().getSceneName("overlay") == NewIrrigationScene::kName
               ? dynamic_cast<NewIrrigationScene*>(run_.engine().scenes().overlay())
               : nullptr;
  }
  static engine::Point centre(const engine::DisplayObject& o) {
    const auto b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  static engine::Point hole(int i) { return {GH::kHoles[i].x, GH::kHoles[i].y}; }
  static engine::Point pile(int i) { return {GH::kHoles[i].x + GH::kSoilOffset, GH::kHoles[i].y}; }

  // --- a cute-tree tool (seedling, stake, shovel): picked up where it shows ---
  void pick(const scripts::CuteTree& tool) {
    finger_ = centre(*tool.group);
    run_.touch(finger_.x, finger_.y);
  }
  // Moves the finger so that the point `watched` (in content coordinates now) comes to `to`.
  void bring(engine::Point watched, engine::Point to, double ms = 50) {
    finger_.x += to.x - watched.x;
    finger_.y += to.y - watched.y;
    run_.move(finger_.x, finger_.y);
    run_.wait(ms);
  }
  void letGo() { run_.release(finger_.x, finger_.y); }
  engine::Point anchorOf(const scripts::CuteTree& tool) { return {tool.group->x, tool.group->y}; }
  // The seedling (or the stake) set into hole i.
  void setInto(int i) {
    run_.wait(1000);  // the tool has slid in
    pick(*g().cuteTree);
    bring(anchorOf(*g().cuteTree), hole(i));
    letGo();
  }
  void plantAll() {
    for (int i = 0; i < 5; ++i) setInto(i);
  }

  // --- the fertiliser bag: its drop point held over hole i's zone ---
  scripts::PouringTool& bag() { return *g().fertView().bag; }
  void pickBag() {
    finger_ = {bag().image->x, bag().image->y};
    run_.touch(finger_.x, finger_.y);
  }
  engine::Point dropPoint() { return {bag().fertPosition->x, bag().fertPosition->y}; }
  void pourOver(int i, double ms) {
    bring(dropPoint(), {hole(i).x, hole(i).y - scripts::green_house::FertView::kZoneRise}, ms);
  }
  void fertiliseAll() {
    run_.wait(1000);
    pickBag();
    for (int i = 0; i < 5; ++i) pourOver(i, 1100);
    letGo();
  }

  // --- the shovel: its soil's corner carried from a pile to a hole ---
  engine::Point soilCorner() {
    const auto b = g().shovel->soil->contentBounds();
    return {b.xMin, b.yMax};
  }
  void shovelful(int from, int into) {
    bring(soilCorner(), pile(from));
    bring(soilCorner(), {240, 150});
    bring(soilCorner(), hole(into));
    bring(soilCorner(), {240, 150});
  }
  void fillAll() {
    run_.wait(1000);
    pick(*g().shovel);
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < 2; ++k) shovelful(i, i);
    letGo();
  }
  void stakeAll() { plantAll(); }

  // --- the valve and the pipe puzzle ---
  void tapValve() {
    const auto c = centre(*g().valve->sprite);
    run_.tap(c.x, c.y);
  }
  // Every piece dragged from its menu point onto the cell it fits, the valve last.
  void solvePuzzle() {
    auto* p = puzzle();
    if (!p) return;
    const auto& level = *p->levelData;
    for (int row = 1; row <= Levels::kRows; ++row)
      for (int column = 1; column <= Levels::kColumns; ++column)
        if (const int type = level.at(column, row).type; type != Levels::kNone) place(type, {column, row});
    place(Levels::kValve, level.valve);
  }
  void place(int type, Levels::CellPos cell) {
    const auto& from = puzzle()->levelData->menuPoints()[static_cast<std::size_t>(type)];
    const auto to = Levels::grid2content(cell.x, cell.y);
    run_.touch(from.x, from.y);
    run_.move(to.x, to.y + 50);
    run_.release(to.x, to.y + 50);
    run_.wait(20);
  }

  // --- snails and crops ---
  void tapSnail(const scripts::Snail& s) {
    const auto c = centre(*s.image);
    run_.tap(c.x, c.y);
  }
  void tapSnails() {
    for (const auto& s : std::vector(g().snails)) tapSnail(*s);
  }
  void tapCrop(int i) {
    const auto& crop = *g().plantedTrees[static_cast<std::size_t>(i)];
    run_.tap(crop.object()->x, crop.object()->y - 40);
  }

  // Every step before the watering, each with its hand-over.
  void playToWatering() {
    plantAll();
    fertiliseAll();
    run_.wait(2100);
    fillAll();
    stakeAll();
  }
  // On to the snails: the puzzle solved, the valve opened and its 12 s run, the snails grown in.
  void playToSnails() {
    playToWatering();
    tapValve();
    run_.wait(300);
    solvePuzzle();
    run_.wait(1100);
    tapValve();
    run_.wait(12100);
    run_.wait(1100);
  }

 private:
  testing_support::EngineHarness& run_;
  engine::Point finger_;
};

class GreenhouseRun : public scripts_test::GameHarness, public GreenhousePlayer {
 public:
  explicit GreenhouseRun(const std::string& item = "tomato", std::uint64_t seed = 1)
      : GameHarness(seeded(seed)), GreenhousePlayer(static_cast<testing_support::EngineHarness&>(*this)) {
    boot();
    enter(item);
  }
  void enter(const std::string& item) { enterMiniGame(PlantScene02::kName, item); }
};

}  // namespace greenhouse_test
