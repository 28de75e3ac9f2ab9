#pragma once
// The flower shop played headless with a scripted finger: helpers that do each step as a child would, by
// touching what shows where it shows.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/flower-shop/CaterpillarView.h"
#include "game/scripts/flower-shop/CutGreyView.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/flower-shop/PickFlowerView.h"
#include "game/scripts/flower-shop/PutSeedsView.h"
#include "game/scripts/flower-shop/WaterFlowerView.h"
#include "tests/game/scripts/GameHarness.h"

namespace flower_test {

using scripts::flower_shop::FlowerShopScene;

using scripts_test::centre;

// The flower shop of whatever run it is given, played as a child would.
class FlowerPlayer {
 public:
  explicit FlowerPlayer(testing_support::EngineHarness& run) : run_(run) {}
  FlowerShopScene& s() {
    return *dynamic_cast<FlowerShopScene*>(run_.engine().scenes().getScene(FlowerShopScene::kName));
  }

  // --- pouring tools: the finger where the drop point sits on the zone's centre ---
  scripts::PouringTool& bag() { return *s().putSeedsView().bag; }
  scripts::PouringTool& can() { return *s().waterFlowerView().waterCan; }
  engine::Point fingerFor(const scripts::PouringTool& p, engine::Point zone) {
    return {zone.x - p.spec.dropDx - p.spec.offsetX, zone.y - p.spec.dropDy - p.spec.offsetY};
  }
  static engine::Point zone(int pot) { return {std::array<double, 3>{255, 170, 85}[pot], 182}; }
  void pick(scripts::PouringTool& p) {
    finger_ = {p.image->x, p.image->y};
    run_.touch(finger_.x, finger_.y);
  }
  void holdOver(scripts::PouringTool& p, int pot, double ms) {
    finger_ = fingerFor(p, zone(pot));
    run_.move(finger_.x, finger_.y);
    run_.wait(ms);
  }
  void letGo() { run_.release(finger_.x, finger_.y); }

  void sowAll() {
    run_.wait(1000);  // the bag has slid in
    pick(bag());
    for (int pot = 0; pot < 3; ++pot) holdOver(bag(), pot, 1100);
    letGo();
  }
  void waterAll() {
    run_.wait(1000);
    pick(can());
    for (int pot = 0; pot < 3; ++pot) holdOver(can(), pot, 3 * 2000 + 100);
    letGo();
  }
  // The scissors picked up at rest, their cutting point run over every grey leaf in turn.
  void cutAll() {
    run_.wait(3000);  // the scissors have slid in
    auto& cut = s().cutGreyView();
    finger_ = {s().scissor->x, s().scissor->y};
    run_.touch(finger_.x, finger_.y);
    for (const auto& zone : std::vector(s().positionDetectors)) {
      const engine::Point point = centre(*cut.cuttingPoint);
      finger_.x += zone->x - point.x;
      finger_.y += zone->y - point.y;
      run_.move(finger_.x, finger_.y);
      run_.wait(100);
    }
    letGo();
  }
  void tapCaterpillars() {
    run_.wait(2100);  // grown
    for (const auto& weak : std::vector(s().caterpillarView().caterpillars))
      if (const auto worm = weak.lock(); worm && !worm->removed()) {
        const auto c = centre(*worm);
        run_.tap(c.x, c.y);
        run_.wait(100);
      }
  }
  engine::Point bloom(int pot) {
    const auto& group = s().trees[static_cast<std::size_t>(pot)].bloom();
    const auto b = group->contentBounds();
    return {(b.xMin + b.xMax) / 2, b.yMin + 15};
  }
  void pickAll() {
    for (int pot = 0; pot < 3; ++pot) {
      const auto at = bloom(pot);
      run_.tap(at.x, at.y);
      run_.wait(100);
    }
  }
  void tapObject(const engine::DisplayObject& object) {
    const auto c = centre(object);
    run_.tap(c.x, c.y);
  }
  // The steps before `step` played, each with its hand-over: the shop stands at the start of that step
  // ("next": the Next phase after the picking).
  void playTo(const std::string& step) {
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"water-flower", [this] { sowAll(), run_.wait(2100); }},
        {"cut-grey", [this] { waterAll(), run_.wait(2100); }},
        {"caterpillar", [this] { cutAll(), run_.wait(2100); }},
        {"pick-flower", [this] { tapCaterpillars(), run_.wait(1600); }},
        {"next", [this] { pickAll(), run_.wait(2100); }},
    };
    std::string at = "put-seeds";
    for (const auto& [next, play] : steps) {
      if (at == step) return;
      play();
      at = next;
    }
  }
  void playToNext() { playTo("next"); }
  // The can picked up, ready to pour, 1000 ms into the watering step.
  void holdCan() {
    playTo("water-flower");
    run_.wait(1000);
    pick(can());
  }

  // --- the bouquet ---
  void openBouquet() {
    playToNext();
    tapObject(*s().nextButton);
    run_.wait(4500);  // the menu's showcase roll
  }
  void pressDone() {
    tapObject(*s().doneButton);
    run_.wait(500);
  }

  engine::Point showCell(int index) {
    return scripts_test::show_decoration_cell(run_, s().bouquetView(), index);
  }
  // A piece of the row slid out of its cell and let go at (x, y), the bouquet's centre by default.
  void decorate(int index, engine::Point at = {135, 181}) {
    const auto c = showCell(index);
    run_.touch(c.x, c.y);
    run_.move(c.x - 6, c.y);
    run_.move(at.x, at.y);
    run_.release(at.x, at.y);
    run_.wait(700);
  }

 private:
  testing_support::EngineHarness& run_;
  engine::Point finger_;
};

class FlowerRun : public scripts_test::GameHarness, public FlowerPlayer {
 public:
  explicit FlowerRun(const std::string& item = "orchid", std::uint64_t seed = 1)
      : GameHarness(seeded(seed)), FlowerPlayer(static_cast<testing_support::EngineHarness&>(*this)) {
    boot();
    enter(item);
  }
  void enter(const std::string& item) {
    enterMiniGame(FlowerShopScene::kName, item);
    shop = dynamic_cast<FlowerShopScene*>(engine().scenes().getScene(FlowerShopScene::kName));
  }

  void buy(int index) { buyDecoration(s().bouquetView(), index); }

  FlowerShopScene* shop = nullptr;
};

}  // namespace flower_test
