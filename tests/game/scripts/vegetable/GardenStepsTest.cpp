// The garden's steps on the virtual clock, played with a scripted finger: the order of the steps and
// their hand-overs, the detectors' presence that adds up over several visits, the harvest's two
// conditions, and what a garden left alone does.
#include <gtest/gtest.h>

#include "GardenHarness.h"
#include "game/shell/lib_ui.h"

namespace {

using garden_test::GardenRun;

TEST(GardenSteps, EachToolEndsItsStepTwoSecondsAfterItIsLetGo) {
  GardenRun run;
  auto& g = run.g();
  EXPECT_EQ(g.step, "rake");
  run.wait(1000);
  run.rakeAll();
  // The rake leaves to the right; the next step comes 2000 ms after the release.
  run.wait(1950);
  EXPECT_EQ(g.step, "rake");
  EXPECT_GT(g.rake().rake->x, g.geometry().right);
  run.wait(100);
  EXPECT_EQ(g.step, "put-seeds");

  run.sowAll();
  EXPECT_EQ(g.putSeeds().count, 5);
  run.wait(1950);
  EXPECT_EQ(g.step, "put-seeds");
  run.wait(100);
  EXPECT_EQ(g.step, "water-plants");
  for (const auto& hole : g.pots) ASSERT_TRUE(hole.plant1);  // each hole holds its seed

  run.waterAll();
  EXPECT_EQ(g.waterPlants().count, 15);
  run.wait(1950);
  EXPECT_EQ(g.step, "water-plants");
  run.wait(100);
  EXPECT_EQ(g.step, "pick-vege");
  for (const auto& crop : g.trees) EXPECT_EQ(crop->growPhase, 3);
}

TEST(GardenSteps, AToolLetGoBeforeItsTaskIsDoneGoesHomeAndTheStepWaits) {
  GardenRun run;
  auto& g = run.g();
  run.wait(1000);
  run.pickRake();
  run.rakeUntil(23);
  run.letGo();
  EXPECT_EQ(g.progressValue, 23);
  run.wait(600);
  EXPECT_NEAR(g.rake().rake->x, 427, 1e-6);
  EXPECT_NEAR(g.rake().rake->y, 262, 1e-6);
  run.wait(5000);
  EXPECT_EQ(g.step, "rake");
  // The last tuft: raked while held, the step still waits until the rake is let go.
  run.pickRake();
  run.rakeUntil(24);
  EXPECT_TRUE(g.rake().taskOk);
  run.wait(5000);
  EXPECT_EQ(g.step, "rake");
}

TEST(GardenSteps, TimeOverATuftAddsUpAcrossPasses) {
  GardenRun run;
  auto& g = run.g();
  run.wait(1000);
  // The last tuft lies apart from the others. 17 ms a pass: one pass rakes nothing, the second brings
  // the tuft's time past 33 ms.
  run.pickRake();
  run.holdTeethOn(23, 17);
  run.letGo();
  run.wait(100);
  EXPECT_EQ(g.progressValue, 0);
  run.pickRake();
  run.holdTeethOn(23, 17);
  run.letGo();
  run.wait(100);
  EXPECT_EQ(g.progressValue, 1);
  // A raked tuft is raked only once.
  run.pickRake();
  run.holdTeethOn(23, 200);
  run.letGo();
  EXPECT_EQ(g.progressValue, 1);
}

TEST(GardenSteps, PouredWaterAddsUpPerCropAndAZoneRipensAfterThreeWaterings) {
  GardenRun fresh;
  auto& h = fresh.g();
  fresh.wait(1000);
  fresh.rakeAll();
  fresh.wait(2100);
  fresh.sowAll();
  fresh.wait(3100);
  fresh.tapPump();
  fresh.wait(7800);
  EXPECT_FALSE(fresh.can().image->isVisible);
  fresh.wait(200);
  ASSERT_TRUE(fresh.can().image->isVisible);
  auto& water = h.waterPlants();
  fresh.pick(fresh.can());
  fresh.holdOver(fresh.can(), fresh.waterZone(0), 1500);
  EXPECT_EQ(water.count, 0);
  fresh.holdOver(fresh.can(), fresh.waterZone(1),
                 100);  // straight to the next crop: the first keeps its 1500
  fresh.holdOver(fresh.can(), fresh.waterZone(0), 550);
  EXPECT_EQ(water.count, 1);
  EXPECT_EQ(water.waterCount[0], 1);
  fresh.holdOver(fresh.can(), fresh.waterZone(0), 4100);
  EXPECT_EQ(water.waterCount[0], 3);
  // A ripe crop takes no fourth watering.
  fresh.holdOver(fresh.can(), fresh.waterZone(0), 4100);
  EXPECT_EQ(water.waterCount[0], 3);
  EXPECT_EQ(h.trees[0]->growPhase, 3);
}

}  // namespace

namespace {

TEST(GardenLeftAlone, NoStepEndsByItselfAndEachToolKeepsInvitingATouch) {
  GardenRun run;
  auto& g = run.g();
  // The rake bounces every 3 s, the scarecrow every 15 s; nothing ends.
  EXPECT_GT(run.peakScale(*g.rake().rake, 4000), 1.1);
  EXPECT_GT(run.peakScale(*g.scarecrow, 16000), 0.38 * 1.1);
  run.wait(40000);
  EXPECT_EQ(g.step, "rake");
  run.rakeAll();
  run.wait(2100);
  EXPECT_GT(run.peakScale(*run.bag().image, 4000), 1.1);
  run.wait(60000);
  EXPECT_EQ(g.step, "put-seeds");
  run.sowAll();
  run.wait(2100);
  // Before the pump is tapped the can stays hidden; the pump waits.
  run.wait(60000);
  EXPECT_EQ(g.step, "water-plants");
  EXPECT_FALSE(run.can().image->isVisible);
  run.waterAll();
  run.wait(2100);
  // The ripe crops bounce for attention; the harvest waits.
  const auto& ripe = *g.trees[0]->trees[2].object;
  EXPECT_GT(run.peakScale(ripe, 4000), 1.04);
  run.wait(60000);
  EXPECT_EQ(g.step, "pick-vege");
  EXPECT_FALSE(g.popup);
}

}  // namespace
