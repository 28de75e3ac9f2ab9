// The butterflies over the shop: one to three on the closed loop through the published flight points, a
// tap that speeds one up threefold for two seconds, and a new visit that starts them without a jump.
#include <gtest/gtest.h>

#include <cmath>

#include "FlowerHarness.h"
#include "engine/Math.h"

namespace {

using flower_test::FlowerRun;
using flower_test::FlowerShopScene;
using scripts::flower_shop::PutSeedsView;

engine::Point onLoop(FlowerRun& run, const scripts::flower_shop::Butterfly& b) {
  std::vector<engine::Point> control;
  for (std::size_t i = 0; i < run.game->xPoints.size(); ++i)
    control.push_back({run.game->xPoints[i], run.game->yPoints[i]});
  const auto c = engine::math::bezier(control, b.time);
  return {c.x * b.scale + b.dx + PutSeedsView::kFlightX, c.y * b.scale * 2 + b.dy + PutSeedsView::kFlightY};
}

TEST(FlowerButterflies, TheyFlyTheLoopAndATapSpeedsOneUpForTwoSeconds) {
  FlowerRun run;
  auto& s = run.s();
  ASSERT_GE(s.butterflies.size(), 1u);
  ASSERT_LE(s.butterflies.size(), 3u);
  for (std::size_t n = 0; n < s.butterflies.size(); ++n) {
    const auto& b = s.butterflies[n];
    EXPECT_EQ(b.scale, 3.0 - static_cast<double>(n));
    EXPECT_EQ(b.dy, 20.0 * static_cast<double>(n + 1));
    const auto at = onLoop(run, b);
    EXPECT_NEAR(b.sprite->x, at.x, 1e-6);
    EXPECT_NEAR(b.sprite->y, at.y, 1e-6);
  }
  auto& b = s.butterflies.front();
  // 0.03 of the loop a second: about 33 s a loop.
  const double before = b.time;
  run.wait(1000);
  EXPECT_NEAR(std::fmod(b.time - before + 1, 1), 0.03, 0.002);

  struct Tap {
    bool tap;
    double waitAfter;
    double speed, boostLeft;
  };
  // A tap triples the speed for 2 s; a second tap during the boost renews the 2 s.
  for (const Tap t : {Tap{true, 1000, 0.09, 1.0}, Tap{true, 1900, 0.09, 0.1}, Tap{false, 200, 0.03, 0}}) {
    if (t.tap) run.tapObject(*b.sprite);
    run.wait(t.waitAfter);
    EXPECT_NEAR(b.speed, t.speed, 1e-9);
    EXPECT_NEAR(b.boostTime, t.boostLeft, 0.05);
  }
}

TEST(FlowerButterflies, ANewVisitStartsThemOnTheLoopWithoutAJump) {
  FlowerRun run;
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene", {});
  run.wait(300);
  // Leaving took them and their flight away.
  EXPECT_TRUE(run.s().butterflies.empty());
  EXPECT_EQ(run.s().updateButterfly, 0u);
  run.game->global.vegeName = "rose";
  run.engine().scenes().gotoScene(FlowerShopScene::kName, {});
  // The first frame of the visit moves nobody: each still stands at its drawn tenth of the loop.
  run.wait(17);
  EXPECT_FALSE(run.s().butterflies.empty());
  for (const auto& b : run.s().butterflies) {
    EXPECT_NEAR(std::remainder(b.time * 10, 1), 0, 1e-9);
    EXPECT_NEAR(b.sprite->x, onLoop(run, b).x, 1e-6);
    EXPECT_NEAR(b.sprite->rotation, 180, 1e-9);
  }
}

}  // namespace
