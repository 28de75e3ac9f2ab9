// The garden shed played headless: the level's invariants over many visits, snapping only onto a tool's
// own slot (edges included), the cupboard closing, and the tenth tool leading to the finished popup.
#include <gtest/gtest.h>

#include <set>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/other/GardenShedScene.h"

namespace {

using scripts::other::GardenShedScene;
using scripts::other::ShedSlot;
using scripts_test::GameHarness;
using scripts_test::GameOptions;

class ShedRun : public GameHarness {
 public:
  explicit ShedRun(std::uint64_t seed) : GameHarness(options(seed)) {
    boot();
    engine().scenes().gotoScene(GardenShedScene::kName);
    shed = dynamic_cast<GardenShedScene*>(engine().scenes().current());
    wait(3000);  // the tools have fallen
  }
  static GameOptions options(std::uint64_t seed) {
    GameOptions o;
    o.engine.seed = seed;
    return o;
  }
  // Picks the tool up at its centre and lets it go with its anchor at (x, y).
  void dropAt(GardenShedScene::Tool& tool, double x, double y) {
    tool.group->toFront();
    touch(tool.group->x, tool.group->y);
    move(x, y + 20);
    release(x, y + 20);
    wait(50);
  }
  std::vector<GardenShedScene::Tool*> loose() {
    std::vector<GardenShedScene::Tool*> out;
    for (auto& t : shed->items)
      if (t->itemObj) out.push_back(t.get());
    return out;
  }
  GardenShedScene* shed = nullptr;
};

TEST(GardenShed, EveryVisitHasTenLooseToolsThreeToFivePlacedAndCountsItsCupboard) {
  std::set<int> layouts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShedRun run(seed);
    ASSERT_NE(run.shed, nullptr);
    layouts.insert(run.shed->layoutIndex);
    const auto loose = run.loose();
    EXPECT_EQ(loose.size(), 10u);
    const int placed = static_cast<int>(run.shed->items.size()) - 10;
    EXPECT_GE(placed, 3);
    EXPECT_LE(placed, 5);
    int looseCupboard = 0;
    for (auto* t : loose) looseCupboard += t->isCupboardItem;
    EXPECT_EQ(run.shed->numCupboardItems, looseCupboard);
    for (std::size_t i = 1; i < run.shed->items.size(); ++i)
      EXPECT_LT(run.shed->items[i - 1]->index, run.shed->items[i]->index);
    for (auto* t : loose) {  // they fell onto the floor and rest inside the screen
      EXPECT_GT(t->group->y, 150) << t->name;
      EXPECT_LT(t->group->y, 330) << t->name;
    }
  }
  EXPECT_EQ(layouts.size(), 3u);
}

TEST(GardenShed, TheCupboardListsOfTheThreeLayouts) {
  const auto layouts = scripts::other::shed_layouts();
  EXPECT_EQ(layouts[0].cupboardList, (std::vector<int>{1, 5, 6, 9, 15, 16}));
  EXPECT_EQ(layouts[1].cupboardList, (std::vector<int>{1, 5, 15, 16, 19}));
  EXPECT_EQ(layouts[2].cupboardList, (std::vector<int>{5, 15, 16, 19}));
}

TEST(GardenShed, TheSlotRectangleCountsItsEdges) {
  const ShedSlot slot{.x = 100, .y = 50, .width = 40, .height = 20};
  struct Case {
    double x, y;
    bool fits;
  };
  const std::vector<Case> cases = {{100, 50, true},    {80, 50, true},  {120, 60, true}, {79.9, 50, false},
                                   {100, 60.1, false}, {120, 40, true}, {121, 40, false}};
  for (const auto& c : cases)
    EXPECT_EQ(GardenShedScene::fitsSlot(slot, c.x, c.y), c.fits) << c.x << "," << c.y;
}

TEST(GardenShed, AToolSnapsOnlyOntoItsOwnSilhouette) {
  ShedRun run(3);
  auto loose = run.loose();
  auto& tool = *loose[0];
  auto& other = run.shed->layout().slots[loose[1]->index - 1];
  const auto own = run.shed->layout().slots[tool.index - 1];
  run.dropAt(tool, other.x, other.y);
  EXPECT_FALSE(tool.placed);
  EXPECT_EQ(run.shed->placeCount, 0);
  run.wait(2000);                                  // it fell again
  run.dropAt(tool, own.x + own.width / 2, own.y);  // on the edge of its own slot
  EXPECT_TRUE(tool.placed);
  EXPECT_NEAR(tool.group->x, own.x, 1e-6);
  EXPECT_NEAR(tool.group->y, own.y, 1e-6);
  EXPECT_FALSE(tool.silhouette->isVisible);
  EXPECT_TRUE(tool.shadow->isVisible);
  EXPECT_EQ(run.shed->placeCount, 1);
  run.wait(600);
  EXPECT_NEAR(run.shed->progress->value(), 0.1, 1e-6);
  // A placed tool answers no more.
  run.touch(tool.group->x, tool.group->y);
  run.move(tool.group->x + 50, tool.group->y + 50);
  run.release(tool.group->x + 50, tool.group->y + 50);
  EXPECT_NEAR(tool.group->x, own.x, 1e-6);
}

TEST(GardenShed, TheCupboardClosesWithItsLastLooseToolAndTenPlacedFinish) {
  for (std::uint64_t seed : {1, 2, 5}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShedRun run(seed);
    auto loose = run.loose();
    // Cupboard tools last, so that the doors close with the last of them.
    std::stable_partition(loose.begin(), loose.end(), [](auto* t) { return !t->isCupboardItem; });
    const auto doorsClosed = [&] {
      return run.shed->view->find("cupboard_door_l_c")->alpha == 1 &&
             !run.shed->view->find("cupboard_door_l_o")->isVisible;
    };
    for (auto* t : loose) {
      EXPECT_FALSE(doorsClosed());
      const auto& slot = run.shed->layout().slots[t->index - 1];
      run.dropAt(*t, slot.x, slot.y);
      ASSERT_TRUE(t->placed) << t->name;
    }
    EXPECT_EQ(run.shed->placeCount, 10);
    if (run.shed->numCupboardItems > 0) {
      EXPECT_TRUE(doorsClosed());
      for (auto& t : run.shed->items)
        if (t->isCupboardItem) {
          EXPECT_EQ(t->group->alpha, 0) << t->name;
        }
    } else {
      EXPECT_FALSE(doorsClosed());
    }
    run.wait(1100);
    EXPECT_TRUE(run.shed->popup);
    EXPECT_FALSE(run.shed->homeButton->isVisible);
  }
}

}  // namespace
