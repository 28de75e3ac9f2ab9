// The progress bar's slides and values on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scripts/green-house/GHCommon.h"
#include "tests/game/TrunelLib/ToolkitHarness.h"

namespace scripts {
namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest() {
    auto owned = std::make_unique<engine::Scene>();
    scene_ = owned.get();
    h.engine.scenes().add("bars", std::move(owned));
    h.engine.scenes().gotoScene("bars");
    geometry = TrunelLib::screen_geometry(h.engine.screen());
  }
  // A bar at rest: made, and its first slide out over.
  std::shared_ptr<ProgressBar> restingBar() {
    auto p = ProgressBar::create(*scene_, geometry, 0.001, geometry.left, geometry.bottom);
    h.wait(450);
    return p;
  }
  TrunelLib::testing::ToolkitHarness h;
  engine::Scene* scene_ = nullptr;
  TrunelLib::ScreenGeometry geometry;
};

TEST_F(ProgressBarTest, AFreshBarFadesOutAndEndsEmptyWhateverItsStart) {
  for (double initial : {0.001, 0.7, 1.0}) {
    SCOPED_TRACE(initial);
    auto p = ProgressBar::create(*scene_, geometry, initial, geometry.left, geometry.bottom);
    EXPECT_NEAR(p->group->alpha, 1, 1e-6);
    EXPECT_NEAR(p->bar->xScale, initial, 1e-6);
    h.wait(420);
    EXPECT_NEAR(p->group->alpha, 0, 1e-6);
    EXPECT_NEAR(p->group->y, ProgressBar::kHeight, 1e-6);
    EXPECT_NEAR(p->bar->xScale, 0.001, 1e-6);
    EXPECT_NEAR(p->bar->y, geometry.bottom, 1e-6);
    EXPECT_NEAR(p->bar->width(), geometry.screenW, 1e-6);
  }
}

TEST_F(ProgressBarTest, SetAndInitSlideByTheValueAndClampIt) {
  struct Case {
    const char* name;
    bool useInit;
    double value;
    bool shown;    // where the group ends
    double final;  // the bar's value at the end
  };
  const std::vector<Case> cases = {
      {"set(0) slides out, value 0.01", false, 0, false, 0.01},
      {"set(0.001) slides out", false, 0.001, false, 0.001},
      {"set(0.0011) slides in", false, 0.0011, true, 0.0011},
      {"set(-1) slides out, value 0.01", false, -1, false, 0.01},
      {"set(1.5) fills to 1", false, 1.5, true, 1},
      {"set(0.5)", false, 0.5, true, 0.5},
      {"init(-1) gives 0.01 and slides in", true, -1, true, 0.01},
      {"init(1.5) gives 1", true, 1.5, true, 1},
      {"init(0.0001) slides out", true, 0.0001, false, 0.0001},
      {"init(0.001) slides out", true, 0.001, false, 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = restingBar();
    p->bar->xScale = 0.3;
    if (c.useInit) {
      p->init(c.value);
      h.wait(100);  // init moves the value only when its slide ends
      EXPECT_NEAR(p->bar->xScale, 0.3, 1e-6);
    } else {
      p->set(c.value);
    }
    h.wait(600);
    EXPECT_NEAR(p->group->alpha, c.shown ? 1 : 0, 1e-6);
    EXPECT_NEAR(p->group->y, c.shown ? 0 : ProgressBar::kHeight, 1e-6);
    EXPECT_NEAR(p->bar->xScale, c.final, 1e-9);
  }
}

TEST_F(ProgressBarTest, ADelayedSetSlidesInAtOnceAndFillsLater) {
  auto p = restingBar();
  p->set(0.5, 1500);
  h.wait(320);
  EXPECT_NEAR(p->group->alpha, 1, 1e-6);
  h.wait(1150);
  EXPECT_NEAR(p->bar->xScale, 0.001, 1e-6);
  h.wait(560);
  EXPECT_NEAR(p->bar->xScale, 0.5, 1e-6);
}

TEST_F(ProgressBarTest, ALaterSetReplacesARunningOneFromWhereItGot) {
  auto p = restingBar();
  p->set(1);
  h.wait(250);
  const double midway = p->bar->xScale;
  ASSERT_GT(midway, 0.3);
  ASSERT_LT(midway, 0.7);
  p->set(0.2);
  h.frame();
  EXPECT_LT(p->bar->xScale, midway);  // heading down from where it was, not from 1
  h.wait(520);
  EXPECT_NEAR(p->bar->xScale, 0.2, 1e-6);
}

TEST_F(ProgressBarTest, TheLaterOfTwoBarsAtOnePointIsDrawnAbove) {
  auto second = ProgressBar::create(*scene_, geometry, 0.001, geometry.left, geometry.bottom);
  auto first = ProgressBar::create(*scene_, geometry, 0.001, geometry.left, geometry.bottom);
  ASSERT_EQ(scene_->view->numChildren(), 2u);
  EXPECT_EQ(scene_->view->child(1), first->group);
}

TEST_F(ProgressBarTest, ARemovedBarsValueTweenEnds) {
  auto p = restingBar();
  p->set(1);
  h.wait(100);
  const double x = p->bar->xScale;
  p->group->removeSelf();
  h.wait(600);
  EXPECT_NEAR(p->bar->xScale, x, 1e-6);
}

// Every step hides and shows the bar, often before the last slide has ended: it always slides toward
// the same two places and never drifts down the screen.
TEST_F(ProgressBarTest, SlidesCutShortStillEndAtTheTwoFixedPlaces) {
  auto p = restingBar();
  for (int round = 0; round < 12; ++round) {
    p->set(0.5);
    h.wait(100 + 20 * (round % 4));
    p->init(ProgressBar::kEmpty);
    h.wait(150);
    p->hide();
    h.wait(50);
  }
  h.wait(600);
  EXPECT_NEAR(p->group->y, ProgressBar::kHeight, 1e-9);
  EXPECT_NEAR(p->group->alpha, 0, 1e-9);
  p->set(0.3);
  h.wait(600);
  EXPECT_NEAR(p->group->y, 0, 1e-9);
  EXPECT_NEAR(p->group->alpha, 1, 1e-9);
}

}  // namespace
}  // namespace scripts
