// The draggable tool under a scripted finger: where it rides while held, how it glides back and leaves,
// that its timers die with it, and the hint pulse that keeps its remaining time while paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scripts/Tool.h"
#include "game/scripts/orchard/FOCommon.h"
#include "tests/game/TrunelLib/ToolkitHarness.h"

namespace scripts {
namespace {

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() {
    obj = h.engine.stage().newRect(nullptr, 100, 100, 40, 40);
    tool = Tool::new_(h.engine, obj);
    tool->returnX = 100;
    tool->returnY = 100;
  }
  TrunelLib::testing::ToolkitHarness h;
  std::shared_ptr<engine::Rect> obj;
  std::shared_ptr<DraggableTool> tool;
};

TEST_F(ToolTest, HeldToolRidesAtItsOffsetAndGlidesBackOnRelease) {
  struct Case {
    const char* name;
    std::optional<double> offsetX, offsetY;
    double heldX, heldY;  // where the tool sits with the finger at (110, 105)
  };
  const std::vector<Case> cases = {
      {"no offset: 20 above the finger", {}, {}, 110, 85},
      {"offset (-30, -30)", -30, -30, 80, 75},
      {"offset (0, 0)", 0, 0, 110, 105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    obj->x = 100;
    obj->y = 100;
    tool->offsetX = c.offsetX;
    tool->offsetY = c.offsetY;
    h.touch(110, 105);
    EXPECT_NEAR(obj->x, c.heldX, 1e-6);
    EXPECT_NEAR(obj->y, c.heldY, 1e-6);
    h.move(160, 125);  // the finger travels (50, 20); the tool keeps its offset
    EXPECT_NEAR(obj->x, c.heldX + 50, 1e-6);
    EXPECT_NEAR(obj->y, c.heldY + 20, 1e-6);
    h.release(160, 125);
    h.wait(250);
    EXPECT_GT(obj->x, 100);  // still on its way
    h.wait(260);
    EXPECT_NEAR(obj->x, 100, 1e-6);
    EXPECT_NEAR(obj->y, 100, 1e-6);
  }
}

TEST_F(ToolTest, TouchDuringTheSlideInStopsItAndTheToolFollowsTheFinger) {
  obj->x = -100;
  tool->enterTransition = h.engine.tweens().to(obj, {.x = 100}, {.time = 1000});
  h.wait(700);
  const double there = obj->x;
  h.touch(obj->x, obj->y);
  h.wait(100);
  EXPECT_NEAR(obj->x, there, 1e-6);  // the slide has stopped where the finger took it
  h.move(there + 30, 100);
  EXPECT_NEAR(obj->x, there + 30, 1e-6);
  h.release(there + 30, 100);
  h.wait(520);
  EXPECT_NEAR(obj->x, 100, 1e-6);
}

TEST_F(ToolTest, MoveOutWaitsThenTravelsAndIgnoresTouchesAtOnce) {
  struct Case {
    const char* name;
    std::optional<double> time, delay;
    double stillAt, arrivedAt;  // ms after moveOut
  };
  const std::vector<Case> cases = {
      {"defaults: 500 ms wait, 500 ms travel", {}, {}, 490, 1020},
      {"300 ms travel after 100 ms", 300, 100, 90, 420},
  };
  tool->treeObj->disableTouch();  // only the tool made here listens
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    obj->x = 100;
    obj->y = 100;
    auto t = Tool::new_(h.engine, obj);
    int touched = 0;
    t->onTouched = [&](double, double) { ++touched; };
    t->moveOut(400, 100, c.time, c.delay);
    h.touch(100, 100);
    h.release(100, 100);
    EXPECT_EQ(touched, 0);
    h.wait(c.stillAt);
    EXPECT_NEAR(obj->x, 100, 1e-6);
    h.wait(c.arrivedAt - c.stillAt);
    EXPECT_NEAR(obj->x, 400, 1e-6);
    EXPECT_FALSE(t->outTransition.active());
  }
}

TEST_F(ToolTest, ARemovedToolsTimersAndTweensNeverFire) {
  int fired = 0;
  tool->performWithDelay(500, [&] { ++fired; });
  tool->performWithDelay(
      100, [&] { ++fired; }, 0);  // a repeating pour
  bool tweenDone = false;
  tool->releaseTransition =
      h.engine.tweens().to(obj, {.x = 300}, {.time = 400, .onComplete = [&] { tweenDone = true; }});
  tool->hint = Hint::attach(h.engine, obj, {}, 200);
  tool->hint->setHintActive(true);
  h.wait(50);
  obj->removeSelf();
  h.wait(2000);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(tweenDone);
  EXPECT_NEAR(obj->xScale, 1, 1e-6);  // no hint pulse either
}

TEST_F(ToolTest, FinalizeStopsEveryTweenAndTimerOfTheTool) {
  int fired = 0;
  tool->performWithDelay(300, [&] { ++fired; });
  tool->moveOut(400, 100, {}, {});
  h.wait(700);  // on its way out
  const double x = obj->x;
  tool->finalize();
  h.wait(1000);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(obj->x, x, 1e-6);
}

class HintTest : public ToolTest {
 protected:
  // How many hint pulses have started: a pulse lifts the scale above its rest.
  int pulsesDuring(double ms) {
    int pulses = 0;
    bool up = false;
    for (double t = 0; t < ms; t += h.engine.frameMs()) {
      h.frame();
      const bool nowUp = obj->xScale > 1.0001;
      pulses += nowUp && !up;
      up = nowUp;
    }
    return pulses;
  }
};

TEST_F(HintTest, APausedHintKeepsTheRestOfItsPeriod) {
  auto hint = Hint::attach(h.engine, obj, {}, 3000);
  EXPECT_EQ(pulsesDuring(4000), 0);  // off until activated
  hint->setHintActive(true);
  h.wait(2000);
  hint->setHintActive(false);
  EXPECT_NEAR(h.engine.timers().remaining(hint->hintTimer), 1000, 20);
  EXPECT_EQ(pulsesDuring(5000), 0);
  hint->setHintActive(true);
  EXPECT_EQ(pulsesDuring(950), 0);
  EXPECT_EQ(pulsesDuring(1000), 2);  // the pulse at the end of the period bounces twice, 500 ms apart
  EXPECT_EQ(pulsesDuring(3000), 2);  // and again a whole period later
}

TEST_F(HintTest, ClearHintStopsEveryRunningHintPulseAndForgetsItsTimer) {
  auto other = h.engine.stage().newRect(nullptr, 300, 100, 40, 40);
  auto mine = Hint::attach(h.engine, obj, {}, 1000);
  auto theirs = Hint::attach(h.engine, other, {}, 1000);
  mine->setHintActive(true);
  theirs->setHintActive(true);
  h.wait(1100);  // both mid-pulse
  ASSERT_GT(other->xScale, 1);
  mine->clearHint();
  const double frozen = other->xScale;
  h.wait(300);
  EXPECT_NEAR(other->xScale, frozen, 1e-6);  // the other pulse stopped too
  EXPECT_FALSE(mine->hintTimer);
  mine->setHintActive(true);           // does nothing after clearHint
  const double stopped = obj->xScale;  // cancelled tweens leave the scale where they were
  h.wait(3000);
  EXPECT_NEAR(obj->xScale, stopped, 1e-9);
  EXPECT_GE(h.engine.tweens().activeCount(), 1u);  // the other hint pulses on with its next firing
}

TEST_F(HintTest, BounceHintPulsesTwiceAndCompletesAfter900Ms) {
  obj->data()["originScale"] = 2.0;
  double completedAt = -1;
  FOCommon::bounceHint(h.engine, obj, 0, "scene", [&] { completedAt = h.engine.timers().nowMs(); });
  const double start = h.engine.timers().nowMs();
  h.wait(100);
  EXPECT_GT(obj->xScale, 2);  // around its resting scale
  h.wait(900);
  EXPECT_NEAR(completedAt - start, 900, 17);
  EXPECT_NEAR(obj->xScale, 2, 1e-6);
}

}  // namespace
}  // namespace scripts
