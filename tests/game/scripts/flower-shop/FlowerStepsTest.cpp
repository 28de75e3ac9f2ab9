// The flower shop's steps on the virtual clock, played with a scripted finger: their order and
// hand-overs, the pours that add up or break off, and the Next phase before the bouquet.
#include <gtest/gtest.h>

#include "FlowerHarness.h"
#include "engine/particles/Particles.h"
#include "game/scripts/Tool.h"

namespace {

using flower_test::FlowerRun;

TEST(FlowerSteps, EachStepHandsOverToTheNextUpToTheBouquet) {
  FlowerRun run("rose");
  auto& s = run.s();
  EXPECT_EQ(s.step, "put-seeds");
  run.sowAll();
  EXPECT_EQ(s.putSeeds, 3);
  // The bag leaves to the right; the next step comes 2000 ms after the release.
  run.wait(1950);
  EXPECT_EQ(s.step, "put-seeds");
  run.wait(100);
  EXPECT_EQ(s.step, "water-flower");

  run.waterAll();
  EXPECT_EQ(s.putSeeds, 9);
  run.wait(2100);
  EXPECT_EQ(s.step, "cut-grey");
  for (const auto& plant : s.trees) EXPECT_EQ(plant.plant->growPhase, 3);

  run.cutAll();
  EXPECT_GT(s.greyTotal, 0);
  EXPECT_EQ(s.cut, s.greyTotal);
  run.wait(2100);
  EXPECT_EQ(s.step, "caterpillar");

  run.tapCaterpillars();
  // The last tap ends the step: no tool to let go.
  run.wait(1600);
  EXPECT_EQ(s.step, "pick-flower");

  run.pickAll();
  EXPECT_EQ(s.flowers.size(), 3u);
  // 1500 ms for the step, 500 ms more for the scene: home goes, Next comes (the last tap was 100 ms ago).
  run.wait(1850);
  EXPECT_TRUE(s.homeButton->isVisible);
  EXPECT_FALSE(s.nextButton->isVisible);
  run.wait(200);
  EXPECT_FALSE(s.homeButton->isVisible);
  ASSERT_TRUE(s.nextButton->isVisible);
  run.tapObject(*s.nextButton);
  run.wait(500);
  EXPECT_EQ(s.step, "flower-bouquet");
  EXPECT_FALSE(s.nextButton->isVisible);
  // The garden is cleared: pots, baskets, blooms and butterflies gone.
  EXPECT_TRUE(s.pots.empty());
  EXPECT_TRUE(s.flowers.empty());
  EXPECT_TRUE(s.butterflies.empty());
  EXPECT_EQ(s.updateButterfly, 0u);
}

TEST(FlowerSteps, ABloomPickedWhileTheOthersBounceLeavesThemAtTheirOwnSize) {
  FlowerRun run;
  run.playTo("pick-flower");
  const auto& other = *run.s().trees[1].bloom();
  const double rest = scripts::originScale(other);
  ASSERT_TRUE(run.waitUntilLarger(other, rest, 4000));
  const auto at = run.bloom(0);
  run.tap(at.x, at.y);
  run.wait(1000);
  EXPECT_DOUBLE_EQ(other.xScale, rest);
  EXPECT_DOUBLE_EQ(other.yScale, rest);
}

TEST(FlowerSteps, ALastLeafCutAsTheLetGoScissorsGlideHomeEndsTheStepAsTheirReleaseWould) {
  FlowerRun run;
  run.playTo("cut-grey");
  run.wait(3000);  // the scissors have slid in
  auto& s = run.s();
  auto& cut = s.cutGreyView();
  engine::Point finger{s.scissor->x, s.scissor->y};
  run.touch(finger.x, finger.y);
  const auto zones = std::vector(s.positionDetectors);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const auto& zone = *zones[i];
    const engine::Point point = scripts_test::centre(*cut.cuttingPoint);
    // The last leaf at the edge of its zone away from the scissors' rest, so they cross it going home.
    const bool last = i + 1 == zones.size();
    const double side = *cut.tool->returnX > zone.x ? -1 : 1;
    finger.x += zone.x + (last ? side * (zone.width / 2 - 2) : 0) - point.x;
    finger.y += zone.y - point.y;
    run.move(finger.x, finger.y);
    run.wait(last ? 17 : 100);
  }
  ASSERT_LT(s.cut, s.greyTotal);
  run.release(finger.x, finger.y);  // let go on the last leaf after a moment too short to cut it
  run.wait(600);
  ASSERT_EQ(s.cut, s.greyTotal);
  run.wait(2100);
  EXPECT_EQ(s.step, "caterpillar");
}

// The drop point jumping in one move from the middle pot's pour into the right pot's zone (which looks
// first): the middle pot's pour breaks off there and its zone is ready again, so every pot is sown.
TEST(FlowerSteps, AJumpBetweenNeighbouringPotsLeavesBothSowable) {
  FlowerRun run("rose");
  auto& s = run.s();
  run.wait(1000);
  run.pick(run.bag());
  run.holdOver(run.bag(), 1, 600);
  run.holdOver(run.bag(), 0, 1100);
  EXPECT_TRUE(s.pots[0].seedsIn);
  EXPECT_FALSE(s.pots[1].seedsIn);
  run.holdOver(run.bag(), 1, 1100);
  EXPECT_TRUE(s.pots[1].seedsIn);
  run.holdOver(run.bag(), 2, 1100);
  EXPECT_EQ(s.putSeeds, 3);
  // A sown pot takes no second pour.
  run.holdOver(run.bag(), 0, 1100);
  EXPECT_EQ(s.putSeeds, 3);
}

}  // namespace
