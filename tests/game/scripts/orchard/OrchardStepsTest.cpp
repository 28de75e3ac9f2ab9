// The orchard's steps on the virtual clock, played with a scripted finger: their order and hand-overs,
// the shovel's heap and hole, the tree each kind bears, the rain's timeline, the back key in every step.
#include <gtest/gtest.h>

#include <set>

#include "OrchardHarness.h"
#include "SortingHarness.h"
#include "support/TestPaths.h"

namespace {

using orchard_test::OrchardRun;
using scripts::orchard::OrchardScene;

// The fruits of the grown tree's last phase.
std::vector<engine::ObjectPtr> ripeFruits(OrchardScene& o) {
  return o.liveTree ? o.liveTree->trees.back().fruits : std::vector<engine::ObjectPtr>{};
}

TEST(OrchardSteps, TheDriverScriptPlaysEveryFruitThroughTheSortingConveyorToItsCoin) {
  for (const char* fruit : {"apple", "orange", "plum", "lemon", "pear"}) {
    SCOPED_TRACE(fruit);
    OrchardRun run(fruit);
    const auto error = run.script(testing_support::orchard_steps_script());
    ASSERT_FALSE(error) << *error;
    run.wait(1000);
    ASSERT_EQ(run.scene(), OrchardScene::kSorting);
    EXPECT_EQ(run.game->global.score, 5);  // the orchard itself pays nothing
    // The conveyor, fruit after fruit into its crate, written down as the driver script it plays.
    sorting_test::Sorter sorter(run);
    sorter.sortUntil(scripts::orchard::SortingScene::kGoal);
    ASSERT_EQ(sorter.s().score, scripts::orchard::SortingScene::kGoal);
    run.wait(1000 + 1 + 1500 + 500 + 100);
    ASSERT_TRUE(sorter.s().popup);
    EXPECT_EQ(run.game->global.score, 6);
    // Written down, the whole order is one driver script: on a fresh run it plays to the same 20 points.
    OrchardRun again(fruit);
    const auto replay =
        again.script(testing_support::orchard_steps_script() + "wait 1000\n" + sorter.recorded);
    ASSERT_FALSE(replay) << *replay;
    EXPECT_EQ(sorting_test::Sorter(again).s().score, scripts::orchard::SortingScene::kGoal);
  }
}

TEST(OrchardSteps, EachStepFollowsTheLastInItsOrderAndNextShowsAfterTheMoles) {
  OrchardRun run("apple");
  auto& o = run.o();
  // The first step starts 1000 ms after the show.
  EXPECT_EQ(o.step, "");
  run.wait(800);
  EXPECT_EQ(o.step, "dig-hole");
  run.wait(1300);
  run.dig();
  EXPECT_EQ(o.taskProgress, 3);
  EXPECT_TRUE(o.shovel->taskOk);
  // Released after its task the shovel leaves; the next step begins 1000 ms later.
  run.wait(950);
  EXPECT_EQ(o.step, "dig-hole");
  EXPECT_GT(o.shovel->group->x, o.geometry().right);
  run.wait(100);
  EXPECT_EQ(o.step, "plant-tree");
  run.wait(1100);
  run.plant();
  EXPECT_EQ(o.planted, 1);
  ASSERT_TRUE(o.liveTree);
  EXPECT_EQ(o.liveTree->growPhase, 2);
  // Asking for "fill-hole" lays the shadow at once, a second before the shovel comes.
  ASSERT_TRUE(o.treeShadow);
  EXPECT_EQ(o.step, "plant-tree");
  run.waitForTool();
  EXPECT_EQ(o.step, "fill-hole");
  run.fill();
  run.wait(1600);
  EXPECT_EQ(o.step, "watering");
  run.tapCloud();
  run.wait(OrchardScene::kRainStepMs + 2100);
  EXPECT_EQ(o.step, "spray");
  EXPECT_EQ(o.liveTree->growPhase, 4);
  run.sprayAll();
  EXPECT_EQ(o.progressValue, o.numDirty);
  run.wait(2600);
  EXPECT_EQ(o.step, "cut-grass");
  run.mowAll();
  EXPECT_EQ(o.progressValue, OrchardScene::kTufts);
  run.wait(1100);
  EXPECT_EQ(o.step, "hit-mole");
  EXPECT_TRUE(o.homeButton->isVisible);
  EXPECT_FALSE(o.nextButton->isVisible);
  run.hitMoles();
  EXPECT_FALSE(o.homeButton->isVisible);
  EXPECT_TRUE(o.nextButton->isVisible);
  run.screenshot(testing_support::binary_dir() / "orchard_next.png");
  // Once Next shows the back key does nothing.
  run.key("back");
  run.wait(500);
  EXPECT_FALSE(o.popup);
  run.pressNext();
  run.wait(1000);
  EXPECT_EQ(run.scene(), OrchardScene::kSorting);
}

TEST(OrchardSteps, EveryShovelfulScalesTheHeapAndTheHole) {
  struct Row {
    const char* what;
    double heap, hole, bar;
  };
  const std::vector<Row> digging = {
      {"first dug", 0.5, 0.33, 1.0 / 3}, {"second dug", 0.7, 0.66, 2.0 / 3}, {"third dug", 1.2, 0.99, 1}};
  const std::vector<Row> filling = {
      {"first back", 0.7, 0.67, 1.0 / 3}, {"second back", 0.5, 0.34, 2.0 / 3}, {"third back", 0.01, 0.01, 1}};
  OrchardRun run("plum");
  auto& o = run.o();
  const auto load = [&] { return run.load(); };
  run.waitForTool();
  run.pick(*o.shovel->group);
  for (const auto& r : digging) {
    SCOPED_TRACE(r.what);
    run.bring(load, run.holePoint(), 500);
    run.bring(load, run.heapPoint(), 600);
    EXPECT_NEAR(o.soil->xScale, r.heap, 1e-9);
    EXPECT_NEAR(o.holes.front().image->xScale, r.hole, 1e-9);
    EXPECT_NEAR(o.progress->value(), r.bar, 1e-6);
  }
  run.letGo();
  run.waitForTool();
  run.plant();
  run.waitForTool();
  run.pick(*o.shovel->group);
  for (const auto& r : filling) {
    SCOPED_TRACE(r.what);
    run.bring(load, run.heapPoint(), 100);
    EXPECT_NEAR(o.soil->xScale, r.heap, 1e-9);
    run.bring(load, run.holePoint(), 600);
    EXPECT_NEAR(o.holes.front().image->xScale, r.hole, 1e-9);
    EXPECT_NEAR(o.progress->value(), r.bar, 1e-6);
  }
  // The hole is gone once its last shrink has ended; the bar stays full until the shovel is let go.
  EXPECT_FALSE(o.holes.front().image->isVisible);
  EXPECT_EQ(o.step, "fill-hole");
}

TEST(OrchardSteps, TheShovelWorksOnlyInTheZonesOrderAndSizes) {
  struct Case {
    const char* name;
    double heapDx;   // where the load is put down beside the heap point
    int digsBefore;  // digging: 1 to test the heap, 0 to bring an empty shovel there
    int wantDug, wantHeaped;
  };
  const std::vector<Case> cases = {
      {"the empty shovel on the heap does nothing", 0, 0, 0, 0},
      {"a load put down on the heap", 0, 1, 1, 1},
      {"the dig heap zone is 120 wide", 55, 1, 1, 1},
      {"and no wider", 65, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrchardRun run("pear");
    auto& o = run.o();
    const auto load = [&] { return run.load(); };
    run.waitForTool();
    run.pick(*o.shovel->group);
    if (c.digsBefore) {
      // Held in the hole the shovel digs once; it stays full however long it stays or comes back.
      run.bring(load, run.holePoint(), 500);
      run.bring(load, {run.holePoint().x, run.holePoint().y - 60}, 100);
      run.bring(load, run.holePoint(), 500);
    }
    run.bring(load, {run.heapPoint().x + c.heapDx, run.heapPoint().y}, 500);
    EXPECT_EQ(o.holes.front().digPhase, c.wantDug);
    EXPECT_EQ(o.taskProgress, c.wantHeaped);
  }
  // While filling, the heap's zone is only 30 wide.
  OrchardRun fill("pear");
  auto& f = fill.o();
  const auto load = [&] { return fill.load(); };
  fill.waitForTool();
  fill.dig();
  fill.waitForTool();
  fill.plant();
  fill.waitForTool();
  fill.pick(*f.shovel->group);
  fill.bring(load, {fill.heapPoint().x + 20, fill.heapPoint().y}, 500);
  EXPECT_EQ(f.soilIndex, 0);
  fill.bring(load, {fill.heapPoint().x + 10, fill.heapPoint().y}, 500);
  EXPECT_EQ(f.soilIndex, 1);
}

TEST(OrchardSteps, EachKindBearsItsRowsWithThisVisitsTiltsAndColours) {
  struct Case {
    const char* order;  // "" for no order
    const char* kind;
    std::size_t fruits;
  };
  const std::vector<Case> cases = {
      {"apple", "apple", 9}, {"lemon", "lemon", 12}, {"orange", "orange", 12},
      {"pear", "pear", 10},  {"plum", "plum", 12},   {"", "lemon", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    OrchardRun run(c.order);
    auto& o = run.o();
    EXPECT_EQ(o.item, c.kind);
    const auto& table = scripts::orchard::fruitRows(c.kind);
    ASSERT_EQ(table.size(), c.fruits);
    std::set<std::string> pictures;
    for (int visit = 0; visit < 2; ++visit) {
      if (visit) run.enter(c.order);
      run.waitForTool();
      run.dig();
      run.waitForTool();
      run.plant();
      run.waitForTool();
      run.fill();
      run.wait(1600);
      run.tapCloud();
      run.wait(OrchardScene::kRainStepMs);
      const auto fruits = ripeFruits(o);
      ASSERT_EQ(fruits.size(), c.fruits);
      for (std::size_t i = 0; i < fruits.size(); ++i) {
        EXPECT_NEAR(fruits[i]->x, table[i].x, 1e-9);
        EXPECT_NEAR(fruits[i]->y, table[i].y, 1e-9);
        EXPECT_LE(std::abs(fruits[i]->rotation - table[i].rotation), 15);
        EXPECT_NEAR(fruits[i]->xScale, 1, 1e-9);  // grown before the step ends
        const auto* image = dynamic_cast<const engine::Image*>(fruits[i].get());
        ASSERT_TRUE(image);
        pictures.insert(image->path);
        const std::string colour = o.randomNumbers[i] == 1 ? "green_" : "red_";
        EXPECT_EQ(image->path,
                  "images/scene_3_1/new/" + (o.item == "apple" ? colour : "") + o.item + "_02.png");
      }
      // A tap on the grown tree does nothing.
      const auto tree = orchard_test::centre(*o.liveTree->trees.back().object);
      const std::string step = o.step;
      run.tap(tree.x, tree.y - 60);
      EXPECT_EQ(o.step, step);
      EXPECT_EQ(o.liveTree->growPhase, 4);
    }
    EXPECT_EQ(pictures.size(), std::string(c.kind) == "apple" ? 2u : 1u);
  }
}

}  // namespace
