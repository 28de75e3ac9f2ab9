// The position detector on the virtual clock: presence adds up across visits, resetTimer re-arms a zone
// for the next visit, the dot and box tests keep their edge rules, and a removed target ends the zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/TrunelLib/kids-kit/Item.h"
#include "game/TrunelLib/kids-kit/PositionDetector.h"
#include "tests/game/TrunelLib/ToolkitHarness.h"

namespace TrunelLib::kids_kit {
namespace {

// The zone of every test: centred on (100, 100), 40 x 20, so from (80, 90) to (120, 110).
constexpr double kZoneX = 100, kZoneY = 100, kZoneW = 40, kZoneH = 20;
constexpr double kOutsideX = 300;

// Logs the virtual time of each firing before it runs then, the hook through which a test can act
// inside the firing, such as by resetting the timer. engine has to be set before the first firing
// because update reads its clock.
struct Recorder : DetectorListener {
  std::vector<double> firedAt;  // ms since start
  std::function<void(PositionDetector&)> then;
  engine::Engine* engine = nullptr;
  void update(PositionDetector& detector) override {
    firedAt.push_back(engine->clock().nowMs());
    if (then) then(detector);
  }
};

class PositionDetectorTest : public ::testing::Test {
 protected:
  PositionDetectorTest() {
    listener.engine = &h.engine;
    tool = h.engine.stage().newRect(view.get(), kOutsideX, kZoneY, 10, 10);
    target = std::make_shared<DetectorTarget>(tool);
    // Arms the target. Presence counts only while this is true, so without it a tool held in the
    // zone would fire nothing.
    target->wateringActive = true;
  }
  // ms is the presence that each firing takes and firings is the most there can be; -1 sets no
  // limit.
  std::shared_ptr<PositionDetector> zone(double ms, int firings) {
    return PositionDetector::create(h.engine, *view, kZoneX, kZoneY, kZoneW, kZoneH, target, &listener, ms,
                                    firings);
  }
  void putInside() { tool->x = kZoneX; }
  void putOutside() { tool->x = kOutsideX; }

  testing::ToolkitHarness h;
  // The initialiser uses h, so h has to stay declared above it: members are built in the order of
  // declaration.
  std::shared_ptr<engine::Group> view = h.engine.stage().newGroup();
  std::shared_ptr<engine::Rect> tool;
  std::shared_ptr<DetectorTarget> target;
  Recorder listener;
};

TEST_F(PositionDetectorTest, PresenceAddsUpAcrossVisits) {
  struct Visit {
    bool inside;
    double ms;
  };
  struct Case {
    const char* name;
    std::vector<Visit> visits;
    std::size_t firings;
  };
  // A zone of 2000 ms and 3 firings.
  const std::vector<Case> cases = {
      {"short of two seconds", {{true, 1900}}, 0},
      {"two seconds", {{true, 2100}}, 1},
      {"two visits adding up", {{true, 1000}, {false, 5000}, {true, 1100}}, 1},
      {"two visits short of it", {{true, 1000}, {false, 5000}, {true, 900}}, 0},
      {"three short visits", {{true, 700}, {false, 300}, {true, 700}, {false, 300}, {true, 700}}, 1},
      {"four seconds", {{true, 4100}}, 2},
      {"all three", {{true, 6100}}, 3},
      {"spent after three", {{true, 10'000}, {false, 500}, {true, 10'000}}, 3},
      {"away in between", {{true, 2100}, {false, 3000}, {true, 2000}}, 2},
      {"never inside", {{false, 10'000}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one tool and one listener, so each starts with an empty log and the tool
    // outside; otherwise the place left by the last case would count as presence.
    listener.firedAt.clear();
    putOutside();
    h.frame();
    const auto detector = zone(2000, 3);
    // Time outside neither counts nor clears: 1000 + 1100 = 2100 reaches 2000 and fires once, 1000
    // + 900 = 1900 does not. A visit is noticed only at a frame, and the firing cases leave at
    // least 100 ms to spare for that.
    for (const auto& visit : c.visits) {
      visit.inside ? putInside() : putOutside();
      h.wait(visit.ms);
    }
    EXPECT_EQ(listener.firedAt.size(), c.firings);
    // Ends this case's zone, or it would go on firing into the shared listener during the next
    // case.
    detector->cleanUp();
  }
}

TEST_F(PositionDetectorTest, FiresAfterTwoSecondsOfPresenceThenTwoMoreEach) {
  const double start = h.engine.clock().nowMs();
  const auto detector = zone(2000, 3);
  putInside();
  h.wait(1000);
  putOutside();
  h.wait(3000);
  putInside();
  // The second visit starts at 4000 ms with about 1000 already earned, so the firings come near
  // 5000, 7000 and 9000, within the 10 000 ms waited in all.
  h.wait(6000);
  ASSERT_EQ(listener.firedAt.size(), 3u);
  const double frame = h.engine.frameMs();
  // One frame after the target comes in the zone notices it; the rest is time inside.
  EXPECT_NEAR(listener.firedAt[0] - start, 1000 + 3000 + 1000 + frame, frame + 1e-6);
  EXPECT_NEAR(listener.firedAt[1] - listener.firedAt[0], 2000, 1e-6);
  EXPECT_NEAR(listener.firedAt[2] - listener.firedAt[1], 2000, 1e-6);
}

TEST_F(PositionDetectorTest, ResetTimerFiresOncePerVisit) {
  // The game's usual zone: 33 ms, one firing, reset by the listener.
  listener.then = [](PositionDetector& d) { d.resetTimer(); };
  const auto detector = zone(33, 1);
  struct Step {
    bool inside;
    double ms;
    std::size_t firingsAfter;
  };
  // With the reset in the listener, the first visit fires once in 2000 ms. The next one has only
  // 20 ms in its first step, short of 33, and fires in the step of 100. Leaving and coming back
  // gives the third.
  const std::vector<Step> steps = {
      {true, 1000, 1}, {true, 1000, 1}, {false, 100, 1}, {true, 20, 1},
      {true, 100, 2},  {false, 100, 2}, {true, 500, 3},
  };
  for (const auto& s : steps) {
    s.inside ? putInside() : putOutside();
    h.wait(s.ms);
    EXPECT_EQ(listener.firedAt.size(), s.firingsAfter);
  }
  EXPECT_TRUE(detector->active);
  EXPECT_EQ(h.printedCount("reset timer ..."), 3);
}

TEST_F(PositionDetectorTest, ResetWhileInsideWaitsForTheNextVisit) {
  const auto detector = zone(2000, 1);
  putInside();
  h.wait(1500);
  // The reset drops the 1500 ms already earned, and the zone then waits to see the tool leave, so
  // the 5000 ms spent inside count for nothing.
  detector->resetTimer();
  h.wait(5000);
  EXPECT_TRUE(listener.firedAt.empty());
  putOutside();
  h.wait(100);
  putInside();
  h.wait(2100);
  EXPECT_EQ(listener.firedAt.size(), 1u);
}

TEST_F(PositionDetectorTest, DotTestCountsTheZonesEdgesAsInside) {
  struct Case {
    double x, y;
    double anchorX = 0.5, anchorY = 0.5, scale = 1;
    bool inside;
  };
  // With the anchor at (0, 1) the target's bottom-left corner is tested. At scale 2 the 10 x 10
  // target spans x 74 to 94 when placed at 84, and 74 + 0.5 * 10 = 79 falls short of the edge at
  // 80. Placed at 86 it starts at 76, which gives 81.
  const std::vector<Case> cases = {
      {.x = 100, .y = 100, .inside = true},
      {.x = 80, .y = 90, .inside = true},    // top-left corner
      {.x = 120, .y = 110, .inside = true},  // bottom-right corner
      {.x = 79.9, .y = 100, .inside = false},
      {.x = 120.1, .y = 100, .inside = false},
      {.x = 100, .y = 89.9, .inside = false},
      {.x = 100, .y = 110.1, .inside = false},
      // The anchor point sits where the anchor puts it on the object's own (unscaled) box.
      {.x = 80, .y = 110, .anchorX = 0, .anchorY = 1, .inside = true},
      {.x = 79, .y = 110, .anchorX = 0, .anchorY = 1, .inside = false},
      // Scaled 2x about its centre the object's bounds grow, but the box measured from their corner keeps
      // its own size: the point tested lies 5 left of the anchor.
      {.x = 84, .y = 100, .scale = 2, .inside = false},
      {.x = 86, .y = 100, .scale = 2, .inside = true},
  };
  const auto detector = zone(2000, 1);
  for (const auto& c : cases) {
    tool->x = c.x;
    tool->y = c.y;
    tool->anchorX = c.anchorX;
    tool->anchorY = c.anchorY;
    tool->xScale = tool->yScale = c.scale;
    // The zone tests at the frame; without one, active would still hold the answer for the last
    // case.
    h.frame();
    EXPECT_EQ(detector->active, c.inside)
        << c.x << ", " << c.y << " anchor " << c.anchorX << ", " << c.anchorY;
  }
}

TEST_F(PositionDetectorTest, BoxTestNeedsARealOverlapOfABoxHungFromTheTargetsCentre) {
  struct Case {
    double x, y;
    bool inside;
  };
  // The 10 x 10 target's box has its top-left corner at the target's centre.
  const std::vector<Case> cases = {
      {100, 100, true},   {70, 100, false},  {70.5, 100, true}, {120, 100, false},
      {119.5, 100, true}, {100, 80, false},  {100, 80.5, true}, {100, 110, false},
      {100, 109.5, true}, {125, 100, false},  // the target itself overlaps the zone, its box does not
      {70, 80, false},                        // corner to corner
      {70.5, 80.5, true},
  };
  const auto detector = zone(2000, 1);
  // Chooses the box test. At x = 70 the box spans 70 to 80 and only touches the zone's left edge,
  // which is not enough; at 70.5 it overlaps by half a unit and counts.
  detector->dotCollisionCheck = false;
  for (const auto& c : cases) {
    tool->x = c.x;
    tool->y = c.y;
    h.frame();
    EXPECT_EQ(detector->active, c.inside) << c.x << ", " << c.y;
  }
}

TEST_F(PositionDetectorTest, OnlyAnArmedTargetCountsAndTheTargetHearsEveryChange) {
  std::vector<bool> heard;
  target->activated = [&](PositionDetector&, bool on) { heard.push_back(on); };
  target->wateringActive = false;
  const auto detector = zone(2000, 1);
  putInside();
  h.wait(3000);
  EXPECT_FALSE(detector->active);
  EXPECT_TRUE(listener.firedAt.empty());

  target->wateringActive = true;
  h.frame();
  EXPECT_TRUE(detector->active);
  h.wait(1000);
  target->wateringActive = false;  // a released tool
  h.frame();
  EXPECT_FALSE(detector->active);
  // Disarming stops the count but keeps it: 1000 ms before and 1100 after make 2100, enough for
  // the one firing.
  target->wateringActive = true;
  h.wait(1100);
  EXPECT_EQ(listener.firedAt.size(), 1u);
  putOutside();
  h.frame();
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PositionDetectorTest, TwoZonesOnOneTargetKeepTheirOwnTimers) {
  const auto slow = zone(2000, 1);
  const auto fast = PositionDetector::create(h.engine, *view, kZoneX + 200, kZoneY, kZoneW, kZoneH, target,
                                             &listener, 500, 1);
  std::vector<PositionDetector*> fired;
  listener.then = [&](PositionDetector& d) { fired.push_back(&d); };
  // The tool was made at x = 300, the centre of the fast zone, so it has to move before a frame
  // runs or that zone would start counting first.
  putInside();
  h.wait(1000);
  tool->x = kZoneX + 200;
  h.wait(600);
  tool->x = kZoneX;
  h.wait(1100);
  // The slow zone keeps its 1000 ms while the fast one fires after 500 of its 600, then reaches
  // 2000 during the last 1100.
  EXPECT_EQ(fired, (std::vector<PositionDetector*>{fast.get(), slow.get()}));
}

TEST_F(PositionDetectorTest, ARemovedTargetEndsTheZone) {
  const auto detector = zone(2000, 1);
  putInside();
  h.wait(1000);
  tool->removeSelf();
  // The zone finds the target gone at this frame and cleans itself up; the printed line is how the
  // test sees it.
  h.frame();
  EXPECT_EQ(h.printedCount("Common.PositionDetector:cleanUp is called"), 1);
  EXPECT_FALSE(detector->timer.active());
  view->insert(tool);  // even put back, the zone tests no more
  h.wait(3000);
  EXPECT_TRUE(listener.firedAt.empty());
  EXPECT_EQ(h.printedCount("Common.PositionDetector:cleanUp is called"), 1);
}

TEST_F(PositionDetectorTest, CleanUpEndsItForGoodAndLeavesTheRectangle) {
  const auto detector = zone(33, -1);
  putInside();
  h.wait(500);
  const std::size_t fired = listener.firedAt.size();
  EXPECT_GT(fired, 5u);
  // A second call is allowed; each one prints its line, hence the count of 2 below.
  detector->cleanUp();
  detector->cleanUp();
  h.wait(500);
  EXPECT_EQ(listener.firedAt.size(), fired);
  EXPECT_EQ(h.printedCount("Common.PositionDetector:cleanUp is called"), 2);
  // sprite is a weak pointer, so a lock that succeeds shows that the rectangle is still held
  // elsewhere, here by the view.
  const auto rect = detector->sprite.lock();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->parent(), view.get());
  EXPECT_EQ(rect->alpha, 0);
}

TEST_F(PositionDetectorTest, KeepsItsFieldsAndDebugShowsTheZone) {
  const auto detector = zone(2000, 1);
  EXPECT_EQ(detector->x, kZoneX);
  EXPECT_EQ(detector->width, kZoneW);
  EXPECT_FALSE(detector->active);
  EXPECT_TRUE(detector->timer.paused());
  EXPECT_EQ(detector->toString(), "PositionDetector Instance: " + std::to_string(detector->id));
  EXPECT_GE(detector->id, 1);
  EXPECT_LE(detector->id, 1'000'000);
  detector->debug = true;
  h.frame();
  EXPECT_EQ(detector->sprite.lock()->alpha, 0.25);
  EXPECT_EQ(detector->printPosition(), "{ x=100,  y=100 },");
}

TEST_F(PositionDetectorTest, AListenerlessZoneWarnsAtEachFiring) {
  const auto detector =
      PositionDetector::create(h.engine, *view, kZoneX, kZoneY, kZoneW, kZoneH, target, nullptr, 100, 3);
  // The 1000 ms inside would be enough for more firings of 100 ms, but the limit of 3 holds
  // without a listener too.
  putInside();
  h.wait(1000);
  EXPECT_EQ(h.printedCount("warning: listener should have an M:update() method for listener object."), 3);
}

TEST_F(PositionDetectorTest, ADraggedToolFiresTheZoneItIsHeldOver) {
  listener.then = [](PositionDetector& d) { d.resetTimer(); };
  const auto detector = zone(33, 1);
  const auto item = Item::create(h.engine, tool);
  h.touch(kOutsideX, kZoneY);
  h.dragTo(kOutsideX, kZoneY, kZoneX, kZoneY, 500);
  h.wait(200);
  EXPECT_EQ(listener.firedAt.size(), 1u);
  // The zone ends at y = 110, so dragging to y = 200 leaves it. That is what re-arms it: holding
  // the tool still after the reset would not give the second firing.
  h.dragTo(kZoneX, kZoneY, kZoneX, kZoneY + 100, 200);  // off the zone and back
  h.dragTo(kZoneX, kZoneY + 100, kZoneX, kZoneY, 200);
  h.wait(200);
  h.release(kZoneX, kZoneY);
  EXPECT_EQ(listener.firedAt.size(), 2u);
}

}  // namespace
}  // namespace TrunelLib::kids_kit
