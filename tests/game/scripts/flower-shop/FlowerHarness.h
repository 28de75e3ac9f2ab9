#pragma once
// The flower shop played headless with a scripted finger: helpers that do each step as a child would, by
// touching what shows where it shows.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/flower-shop/CaterpillarView.h"
#include "game/scripts/flower-shop/CutGreyView.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/flower-shop/PickFlowerView.h"
#include "game/scripts/flower-shop/PutSeedsView.h"
#include "game/scripts/flower-shop/WaterFlowerView.h"

namespace flower_test {

using scripts::flower_shop::FlowerShopScene;

using scripts_test::centre;

class FlowerRun : public scripts_test::GameHarness {
 public:
  explicit FlowerRun(const std::string& item = "orchid", std::uint64_t seed = 1) : GameHarness(seeded(seed)) {
    boot();
    enter(item);
  }
  void enter(const std::string& item) {
    enterMiniGame(FlowerShopScene::kName, item);
    shop = dynamic_cast<FlowerShopScene*>(engine().scenes().getScene(FlowerShopScene::kName));
  }
  FlowerShopScene& s() { return *shop; }

  // --- pouring tools: the finger where the drop point sits on the zone's centre ---
  scripts::PouringTool& bag() { return *s().putSeedsView().bag; }
  scripts::PouringTool& can() { return *s().waterFlowerView().waterCan; }
  engine::Point fingerFor(const scripts::PouringTool& p, engine::Point zone) {
    return {zone.x - p.spec.dropDx - p.spec.offsetX, zone.y - p.spec.dropDy - p.spec.offsetY};
  }
  static engine::Point zone(int pot) { return {std::array<double, 3>{255, 170, 85}[pot], 182}; }
  void pick(scripts::PouringTool& p) {
    finger_ = {p.image->x, p.image->y};
    touch(finger_.x, finger_.y);
  }
  void holdOver(scripts::PouringTool& p, int pot, double ms) {
    finger_ = fingerFor(p, zone(pot));
    move(finger_.x, finger_.y);
    wait(ms);
  }
  void letGo() { release(finger_.x, finger_.y); }

  void sowAll() {
    wait(1000);  // the bag has slid in
    pick(bag());
    for (int pot = 0; pot < 3; ++pot) holdOver(bag(), pot, 1100);
    letGo();
  }
  void waterAll() {
    wait(1000);
    pick(can());
    for (int pot = 0; pot < 3; ++pot) holdOver(can(), pot, 3 * 2000 + 100);
    letGo();
  }
  // The scissors picked up at rest, their cutting point run over every grey leaf in turn.
  void cutAll() {
    wait(3000);  // the scissors have slid in
    auto& cut = s().cutGreyView();
    finger_ = {s().scissor->x, s().scissor->y};
    touch(finger_.x, finger_.y);
    for (const auto& zone : std::vector(s().positionDetectors)) {
      const engine::Point point = centre(*cut.cuttingPoint);
      finger_.x += zone->x - point.x;
      finger_.y += zone->y - point.y;
      move(finger_.x, finger_.y);
      wait(100);
    }
    letGo();
  }
  void tapCaterpillars() {
    wait(2100);  // grown
    for (const auto& weak : std::vector(s().caterpillarView().caterpillars))
      if (const auto worm = weak.lock(); worm && !worm->removed()) {
        const auto c = centre(*worm);
        tap(c.x, c.y);
        wait(100);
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
      tap(at.x, at.y);
      wait(100);
    }
  }
  void tapObject(const engine::DisplayObject& object) {
    const auto c = centre(object);
    tap(c.x, c.y);
  }
  // The steps before `step` played, each with its hand-over: the shop stands at the start of that step
  // ("next": the Next phase after the picking).
  void playTo(const std::string& step) {
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"water-flower", [this] { sowAll(), wait(2100); }},
        {"cut-grey", [this] { waterAll(), wait(2100); }},
        {"caterpillar", [this] { cutAll(), wait(2100); }},
        {"pick-flower", [this] { tapCaterpillars(), wait(1600); }},
        {"next", [this] { pickAll(), wait(2100); }},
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
    wait(1000);
    pick(can());
  }

  // --- the bouquet ---
  void openBouquet() {
    playToNext();
    tapObject(*s().nextButton);
    wait(4500);  // the menu's showcase roll
  }
  engine::Point showCell(int index) { return showDecorationCell(s().bouquetView(), index); }
  // A piece of the row slid out of its cell and let go at (x, y), the bouquet's centre by default.
  void decorate(int index, engine::Point at = {135, 181}) {
    const auto c = showCell(index);
    touch(c.x, c.y);
    move(c.x - 6, c.y);
    move(at.x, at.y);
    release(at.x, at.y);
    wait(700);
  }
  void buy(int index) { buyDecoration(s().bouquetView(), index); }
  void pressDone() {
    tapObject(*s().doneButton);
    wait(500);
  }

  FlowerShopScene* shop = nullptr;

 private:
  engine::Point finger_;
};

}  // namespace flower_test
