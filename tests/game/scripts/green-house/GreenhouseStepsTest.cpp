// The greenhouse's own steps on the virtual clock, played with a scripted finger: their order and
// hand-overs, the planting and staking rules, two shovelfuls a hole from its own pile, the fertiliser's
// pours, and the back key in every step.
#include <gtest/gtest.h>

#include <functional>

#include "GreenhouseHarness.h"
#include "game/shell/lib_ui.h"

namespace {

using greenhouse_test::GreenhouseRun;
using greenhouse_test::PlantScene02;

TEST(GreenhouseSteps, EachStepHandsOverToTheNextAsItsToolSays) {
  GreenhouseRun run("cucumber");
  auto& g = run.g();
  EXPECT_EQ(g.step, PlantScene02::kPlant);
  EXPECT_EQ(g.item, "cucumber");
  run.plantAll();
  // The fifth seedling ends the planting at once.
  EXPECT_EQ(g.step, PlantScene02::kFertilizer);
  for (const auto& hole : g.holes) {
    EXPECT_TRUE(hole.planted);
    ASSERT_TRUE(hole.tempPlantedTree);
  }

  run.fertiliseAll();
  EXPECT_EQ(g.fertView().putSeedsCount, 5);
  for (const auto& hole : g.holes) EXPECT_TRUE(hole.plant1);
  // The bag leaves to the right; the filling comes 2000 ms after the release.
  run.wait(1950);
  EXPECT_EQ(g.step, PlantScene02::kFertilizer);
  run.wait(100);
  EXPECT_EQ(g.step, PlantScene02::kFillHoles);

  run.wait(1000);
  run.pick(*g.shovel);
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 2; ++k) run.shovelful(i, i);
  EXPECT_EQ(g.soilCount, 10);
  EXPECT_TRUE(g.shovel->taskOk);
  // The tenth shovelful waits for the shovel to be let go.
  run.wait(3000);
  EXPECT_EQ(g.step, PlantScene02::kFillHoles);
  run.letGo();
  EXPECT_EQ(g.step, PlantScene02::kWoodStick);
  run.wait(1100);
  EXPECT_LT(g.progress->value(), 0.02);

  run.stakeAll();
  EXPECT_EQ(g.step, PlantScene02::kWater);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(g.holes[i].plantedStick);
    EXPECT_TRUE(g.plantedTrees[i]->stick->isVisible);
    // The seedlings of the planting step gave way to the crops.
    EXPECT_FALSE(g.holes[i].tempPlantedTree->object()->isVisible);
  }
  // The back row's stakes are smaller.
  EXPECT_DOUBLE_EQ(g.plantedTrees[0]->stick->xScale, 0.8);
  EXPECT_DOUBLE_EQ(g.plantedTrees[4]->stick->xScale, 1);
  ASSERT_TRUE(g.valve);
  EXPECT_TRUE(g.valve->interactive);
}

TEST(GreenhouseSteps, APlantedOrStakedHoleTakesNothingMoreAndTheToolGoesHome) {
  GreenhouseRun run;
  auto& g = run.g();
  run.setInto(0);
  ASSERT_EQ(g.planted, 1);
  run.wait(1000);
  run.pick(*g.cuteTree);
  run.bring(run.anchorOf(*g.cuteTree), GreenhouseRun::hole(0), 300);
  run.letGo();
  run.wait(600);
  EXPECT_EQ(g.planted, 1);
  const auto& geo = g.geometry();
  EXPECT_NEAR(g.cuteTree->group->x, geo.right - 80, 1e-6);
  EXPECT_NEAR(g.cuteTree->group->y, geo.centerY + 108, 1e-6);
  EXPECT_TRUE(g.cuteTree->group->isVisible);
  // The used seedling is put away and hints no more.
  EXPECT_EQ(g.step, PlantScene02::kPlant);

  for (int i = 1; i < 5; ++i) run.setInto(i);
  run.fertiliseAll();
  run.wait(2100);
  run.fillAll();
  run.setInto(3);
  run.wait(1000);
  run.pick(*g.cuteTree);
  run.bring(run.anchorOf(*g.cuteTree), GreenhouseRun::hole(3), 300);
  run.letGo();
  EXPECT_EQ(g.planted, 1);
  EXPECT_TRUE(g.cuteTree->group->isVisible);
}

// The stake's wide touch area covers the stake's own height, from its top to its foot, and no more.
TEST(GreenhouseSteps, TheStakeTakesAFingerAlongItsWholeHeightAndNotAboveIt) {
  GreenhouseRun run;
  auto& g = run.g();
  run.plantAll();
  run.fertiliseAll();
  run.wait(2100);
  run.fillAll();
  ASSERT_EQ(g.step, PlantScene02::kWoodStick);
  run.wait(1000);
  const auto stake = g.cuteTree->group->children().front()->contentBounds();
  const double midX = (stake.xMin + stake.xMax) / 2, w = stake.xMax - stake.xMin, h = stake.yMax - stake.yMin;
  struct Case {
    const char* name;
    double x, y;
    bool picks;
  };
  const Case cases[] = {
      {"near its top", midX, stake.yMin + h * 0.1, true},
      {"its middle", midX, stake.yMin + h * 0.5, true},
      {"its lower half", midX, stake.yMin + h * 0.85, true},
      {"beside its foot", midX + w * 3.5, stake.yMin + h * 0.9, true},
      {"above its top", midX, stake.yMin - 8, false},
      {"below its foot", midX, stake.yMax + 8, false},
  };
  for (const auto& c : cases) {
    const double x = g.cuteTree->group->x, y = g.cuteTree->group->y;
    run.touch(c.x, c.y);
    run.move(c.x - 60, c.y - 30);
    EXPECT_EQ(g.cuteTree->group->x != x || g.cuteTree->group->y != y, c.picks) << c.name;
    run.release(c.x - 60, c.y - 30);
    run.wait(700);  // a stake let go away from the holes is back in its place
  }
}

// Pile -> hole moves as given; the result each hole ends with.
TEST(GreenhouseSteps, EachHoleTakesTwoShovelfulsFromItsOwnPileInAnyOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> moves;  // (pile, hole), 0-based
    std::array<int, 5> soilPhase;
    int soilCount;
  };
  const Case cases[] = {
      {"hole by hole",
       {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {3, 3}, {4, 4}, {4, 4}},
       {2, 2, 2, 2, 2},
       10},
      {"interleaved",
       {{4, 4}, {0, 0}, {2, 2}, {4, 4}, {1, 1}, {3, 3}, {0, 0}, {2, 2}, {1, 1}, {3, 3}},
       {2, 2, 2, 2, 2},
       10},
      // Soil from a pile goes only into its own hole; it stays on the shovel meanwhile.
      {"another hole's soil", {{0, 1}, {0, 0}}, {1, 0, 0, 0, 0}, 1},
      // A hole with two shovelfuls takes no third, and its pile is gone.
      {"a third shovelful", {{2, 2}, {2, 2}, {2, 2}}, {0, 0, 2, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GreenhouseRun run;
    auto& g = run.g();
    run.plantAll();
    run.fertiliseAll();
    run.wait(2100);
    run.wait(1000);
    run.pick(*g.shovel);
    for (const auto& [from, into] : c.moves) run.shovelful(from, into);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(g.holes[i].soilPhase, c.soilPhase[i]) << "hole " << i + 1;
      run.wait(450);
      EXPECT_NEAR(g.holes[i].image->xScale, 1 - 0.5 * c.soilPhase[i], 1e-6) << "hole " << i + 1;
      EXPECT_EQ(g.soils[i]->isVisible, c.soilPhase[i] < 2);
      EXPECT_NEAR(g.soils[i]->xScale, c.soilPhase[i] == 0 ? 1 : 0.7, 1e-6);
    }
    EXPECT_EQ(g.soilCount, c.soilCount);
    EXPECT_EQ(g.shovel->taskOk, c.soilCount == 10);
    run.letGo();
    EXPECT_EQ(g.step, c.soilCount == 10 ? PlantScene02::kWoodStick : PlantScene02::kFillHoles);
  }
}

TEST(GreenhouseSteps, AFertiliserPourNeedsTheBagHeldOverTheHoleUntilItEnds) {
  GreenhouseRun run;
  auto& g = run.g();
  run.plantAll();
  run.wait(1000);
  run.pickBag();
  // Held 600 ms and moved away: the pour breaks off, the hole stays bare.
  run.pourOver(0, 600);
  run.bring(run.dropPoint(), {240, 120}, 1200);
  EXPECT_FALSE(g.holes[0].plant1);
  EXPECT_NEAR(run.bag().image->rotation, 0, 1e-6);
  // Back over it, it pours again.
  run.pourOver(0, 1100);
  EXPECT_TRUE(g.holes[0].plant1);
  // A fertilised hole pours no more.
  run.pourOver(0, 1100);
  EXPECT_EQ(g.fertView().putSeedsCount, 1);

  // From the middle of a pour over hole 3 straight into hole 2's zone (its zone looks first): hole 3's
  // pour breaks off there, hole 2 pours, and hole 3's zone is ready again, so the step can still end.
  run.pourOver(2, 100);
  run.pourOver(1, 1100);
  EXPECT_FALSE(g.holes[2].plant1);
  EXPECT_TRUE(g.holes[1].plant1);
  run.pourOver(2, 1100);
  EXPECT_TRUE(g.holes[2].plant1);

  // Let go mid-pour: the bag goes home and the hole stays bare.
  run.pourOver(3, 600);
  run.letGo();
  run.wait(1200);
  EXPECT_FALSE(g.holes[3].plant1);
  EXPECT_NEAR(run.bag().image->x, g.geometry().right - 80, 1e-6);
  EXPECT_EQ(g.step, PlantScene02::kFertilizer);
}

bool exitPopupOpen(GreenhouseRun& run) {
  return dynamic_cast<shell::ExitPopup*>(run.g().popup.get()) != nullptr;
}

TEST(GreenhouseSteps, TheBackKeyOpensTheExitPopupInEveryStep) {
  struct Case {
    const char* step;
    std::function<void(GreenhouseRun&)> reach;
  };
  const auto toSnails = [](GreenhouseRun& run) {
    run.playToWatering();
    run.wait(1000);
    run.tapValve();
    run.wait(500);
    run.solvePuzzle();
    run.wait(1100);
    run.tapValve();
    run.wait(12100);
  };
  const Case cases[] = {
      {PlantScene02::kPlant, [](GreenhouseRun&) {}},
      {PlantScene02::kFertilizer, [](GreenhouseRun& run) { run.plantAll(); }},
      {PlantScene02::kFillHoles,
       [](GreenhouseRun& run) {
         run.plantAll();
         run.fertiliseAll();
         run.wait(2100);
       }},
      {PlantScene02::kWoodStick,
       [](GreenhouseRun& run) {
         run.plantAll();
         run.fertiliseAll();
         run.wait(2100);
         run.fillAll();
       }},
      {PlantScene02::kWater, [](GreenhouseRun& run) { run.playToWatering(); }},
      {PlantScene02::kSnail, toSnails},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    GreenhouseRun run;
    c.reach(run);
    ASSERT_EQ(run.g().step, c.step);
    run.key("back");
    EXPECT_TRUE(exitPopupOpen(run));
    run.key("back");
    EXPECT_FALSE(run.g().popup);
    EXPECT_EQ(run.scene(), PlantScene02::kName);
  }
}

TEST(GreenhouseSteps, EveryVisitStartsOverWhereverTheLastOneWasLeft) {
  GreenhouseRun run("");
  auto& g = run.g();
  // No crop ordered: the pepper greenhouse.
  EXPECT_EQ(g.item, "pepper");
  run.playToWatering();
  run.tap(97, 90);                    // a lamp
  run.tap(g.geometry().centerX, 60);  // the fan
  EXPECT_TRUE(run.game->global.lightsOn[0]);
  EXPECT_TRUE(run.game->global.ventOn);
  run.key("back");
  run.tap(275, 213);  // confirm
  run.wait(1500);
  ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");

  run.enter("aubergine");
  EXPECT_EQ(g.step, PlantScene02::kPlant);
  EXPECT_EQ(g.item, "aubergine");
  EXPECT_FALSE(g.harvestReady);
  EXPECT_EQ(g.planted, 0);
  EXPECT_FALSE(run.game->global.ventOn);
  EXPECT_EQ(run.game->global.ventSpeed, 0);
  EXPECT_FALSE(run.game->global.irrigationFixed);
  for (const auto& lamp : g.lamps) EXPECT_FALSE(lamp->lightOn());
  EXPECT_DOUBLE_EQ(g.brokenIrrigation.image->x, 98);
  for (const auto& hole : g.holes) EXPECT_FALSE(hole.planted);
}

}  // namespace

namespace {

TEST(GreenhouseSteps, AToolThatHasDoneItsWorkGoesWithItsTimers) {
  GreenhouseRun run;
  auto& g = run.g();
  run.wait(1000);
  std::weak_ptr<scripts::CuteTree> seedling = g.cuteTree;
  std::weak_ptr<engine::Group> picture = g.cuteTree->group;
  run.pick(*g.cuteTree);
  run.bring(run.anchorOf(*g.cuteTree), GreenhouseRun::hole(0));
  // Set into the hole while still held: hidden, hinting no more, and gone once the next one is offered.
  EXPECT_FALSE(picture.lock()->isVisible);
  EXPECT_TRUE(seedling.expired());
  run.letGo();
  const double scale = picture.lock()->xScale;
  run.wait(3500);
  EXPECT_EQ(picture.lock()->xScale, scale);

  for (int i = 1; i < 5; ++i) run.setInto(i);
  run.fertiliseAll();
  std::weak_ptr<engine::DisplayObject> bag = run.bag().image;
  run.wait(2100);
  EXPECT_TRUE(bag.expired() || bag.lock()->removed());
  EXPECT_FALSE(g.fertView().bag);
  run.fillAll();
  ASSERT_EQ(g.step, PlantScene02::kWoodStick);
  auto shovel = g.shovel;
  EXPECT_FALSE(shovel->group->removed());
  run.wait(700);
  EXPECT_TRUE(shovel->group->removed());
  EXPECT_FALSE(shovel->hintTimer.active());
  run.wait(3500);
  EXPECT_FALSE(shovel->hintTimer.active());
}

}  // namespace
