/*
 * Runs the bounce, move, alpha, shake and arc effects of shell::UiEffects on a small rectangle and
 * checks where it ends up, what was logged and how often callbacks ran. SetUp() boots the game and
 * makes the rectangle; a test then fills a parameter struct, starts an effect through fx() and
 * moves time on with run(). Final callbacks come a turn after the last step, so tests run past an
 * effect's end before counting calls. Effects on one object share a name slot, and several tests
 * check who owns that slot.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/ui_effects.h"

namespace {

using Bounce = shell::UiEffects::BounceParams;

class UiEffects : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    boot();
    obj = engine->stage().newRect(nullptr, 100, 100, 40, 40);
  }
  shell::UiEffects& fx() { return game->ui_effects; }
  // The defaults are a complete bounce of 200 ms in three steps: up to 1.1, down to 0.95, back to
  // 1. The scales list serves both axes unless scales_x or scales_y is set.
  static Bounce pop(std::vector<double> times = {100, 50, 50}, std::vector<double> scales = {1.1, 0.95, 1}) {
    Bounce b;
    b.times = std::move(times);
    b.scales = std::move(scales);
    return b;
  }
  engine::ObjectPtr obj;
};

TEST_F(UiEffects, BounceRefusesIncompleteListsWithItsMessageAndLeavesTheObjectAlone) {
  struct Case {
    const char* label;
    Bounce params;
    const char* message;
  };
  Bounce no_times = pop({}, {1});
  Bounce no_scales = pop({100}, {});
  Bounce no_y = pop({100}, {});
  // With an x list of its own the bounce gets past the x check, so the empty shared list is missed
  // for y only.
  no_y.scales_x = std::vector<double>{1.2};
  Bounce mismatch = pop({100, 50, 50}, {1.2, 1});
  Bounce mismatch_y = pop({100, 50}, {1.2, 1});
  // The shared list matches the two times, so x passes and only the single y value is out of step.
  mismatch_y.scales_y = std::vector<double>{1};
  Bounce unknown = pop();
  unknown.action = "spin";
  const std::vector<Case> cases = {
      {"no times", no_times, "UI EFFECTS: Times table not provided!"},
      {"no scales", no_scales, "UI EFFECTS: Scales table (x) not provided!"},
      {"no y scales", no_y, "UI EFFECTS: Scales table (y) not provided!"},
      {"three times, two scales", mismatch, "UI EFFECTS: Lenghts of times and scales tables must match!"},
      {"y scales short", mismatch_y, "UI EFFECTS: Lenghts of times and scales tables must match!"},
      {"unknown action", unknown, "UI EFFECTS: Undefined action specified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Two rows expect the same text, so a line left from the row before would let the next one
    // pass.
    lines.clear();
    // A bounce that starts shows its object and ends on its last scale. None of the lists ends on
    // 0.5, so a hidden object at 0.5 gives any start away.
    obj->xScale = obj->yScale = 0.5;
    obj->isVisible = false;
    fx().bounce(obj, c.params);
    // The longest list here takes 200 ms, so a bounce that had started would be over by now and
    // have left its scale behind.
    run(500);
    EXPECT_TRUE(logged(c.message));
    EXPECT_EQ(obj->xScale, 0.5);
    EXPECT_FALSE(obj->isVisible);
    EXPECT_EQ(engine->tweens().activeCount(), 0u);
  }
  lines.clear();
  fx().bounce(nullptr, pop());
  EXPECT_TRUE(logged("UI EFFECTS: No object!"));
}

TEST_F(UiEffects, ReleaseRunsPrintNothing) {
  game->zelmor_settings["debug"] = false;
  // The missing times list is one the debug run reports, so the flag alone accounts for the
  // silence.
  fx().bounce(obj, pop({}, {}));
  EXPECT_FALSE(logged("UI EFFECTS"));
}

TEST_F(UiEffects, BounceShowsAHiddenObjectAndEndsOnItsLastScaleThenCallsBackOnceOnALaterTurn) {
  obj->isVisible = false;
  int calls = 0;
  auto b = pop();
  // The start scale is applied inside the call, before time moves; the check right after the call
  // relies on that.
  b.start_scale_x = b.start_scale_y = 0.0001;
  b.callback = [&] { ++calls; };
  fx().bounce(obj, b);
  EXPECT_TRUE(obj->isVisible);
  EXPECT_DOUBLE_EQ(obj->xScale, 0.0001);
  double peak = 0;
  // Leaving the loop when no tween is active stops on the very turn the last step ends. The limit
  // of 60 frames, one second, keeps a tween that never ends from hanging the test.
  for (int i = 0; i < 60 && engine->tweens().activeCount() > 0; ++i) {
    run(1000.0 / 60);
    peak = std::max(peak, obj->xScale);
  }
  // Six frames of 1000/60 ms come to 100 ms, the end of the first step, so the full 1.1 is among
  // the samples.
  EXPECT_NEAR(peak, 1.1, 1e-9);
  EXPECT_DOUBLE_EQ(obj->xScale, 1);
  EXPECT_DOUBLE_EQ(obj->yScale, 1);
  EXPECT_EQ(calls, 0);  // not on the turn the last step ends
  run(1000.0 / 60);
  EXPECT_EQ(calls, 1);
  run(1000);
  EXPECT_EQ(calls, 1);
}

TEST_F(UiEffects, StepCallbacksRunForEveryStepButTheLastInOrder) {
  std::vector<int> steps;
  int final_calls = 0;
  auto b = pop({100, 50, 50, 50, 50}, {1.2, 0.9, 1.1, 0.95, 1});
  // Five callbacks are given for five steps, each noting its number from 1. The final callback
  // notes 0 in place of the fifth, which gives 1, 2, 3, 4, 0.
  for (int i = 0; i < 5; ++i) b.step_callbacks.push_back([&steps, i] { steps.push_back(i + 1); });
  b.callback = [&] {
    ++final_calls;
    steps.push_back(0);
  };
  fx().bounce(obj, b);
  run(600);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(final_calls, 1);
}

TEST_F(UiEffects, FlippedKeepsAMirroredObjectMirroredAndFixedAxesStayPut) {
  auto b = pop({100, 100}, {1.5, 1.2});
  // The factor turns the x targets 1.5 and 1.2 into -1.5 and -1.2.
  b.flipped = -1;
  b.y_fixed = true;
  obj->xScale = -1;
  // 0.7 is in neither list and is not the default 1, so a write to the fixed axis would show.
  obj->yScale = 0.7;
  fx().bounce(obj, b);
  // Twelve frames cover both 100 ms steps. A sign lost on one step would carry the scale through
  // zero, which a look at the end alone would miss.
  for (int i = 0; i < 12; ++i) {
    run(1000.0 / 60);
    EXPECT_LT(obj->xScale, 0);
    EXPECT_DOUBLE_EQ(obj->yScale, 0.7);
  }
  run(200);
  EXPECT_DOUBLE_EQ(obj->xScale, -1.2);
}

TEST_F(UiEffects, ALoopRunsUntilAStopOfTheSameNameWhichSetsTheEndScales) {
  int calls = 0;
  auto b = pop({100, 100}, {1.3, 0.8});
  b.name = "pulse";
  b.loop = true;
  b.callback = [&] { ++calls; };
  fx().bounce(obj, b);
  // Ten rounds of 200 ms pass without the final callback. One active tween shows that the steps
  // follow each other and that old rounds do not pile up.
  run(2000);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine->tweens().activeCount(), 1u);

  Bounce other_name;
  other_name.action = "stop";
  fx().bounce(obj, other_name);  // "bounce": not this loop
  run(200);
  EXPECT_EQ(engine->tweens().activeCount(), 1u);

  Bounce stop;
  stop.name = "pulse";
  stop.action = "stop";
  stop.callback = [&] { ++calls; };
  fx().bounce(obj, stop);
  // The loop's own steps end on 1.3 and 0.8; the 1 comes from the stop, which sets it within the
  // call when no end scale is given.
  EXPECT_DOUBLE_EQ(obj->xScale, 1);
  EXPECT_DOUBLE_EQ(obj->yScale, 1);
  EXPECT_EQ(calls, 0);  // after 0 ms, on a later turn
  run(50);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine->tweens().activeCount(), 0u);
  EXPECT_DOUBLE_EQ(obj->xScale, 1);

  // Nothing is running now, yet a stop still applies its end scales.
  stop.end_scale_x = 2;
  stop.end_scale_y = 3;
  fx().bounce(obj, stop);
  EXPECT_DOUBLE_EQ(obj->xScale, 2);
  EXPECT_DOUBLE_EQ(obj->yScale, 3);
}

TEST_F(UiEffects, ALaterStartOfTheSameNameTakesOverAndTheEarlierCallbacksNeverRun) {
  int first_steps = 0, first_final = 0, second_final = 0;
  // Every step of the first bounce aims at 2, so any part of it that lived on would pull the scale
  // away from 0.5.
  auto first = pop({100, 100, 100}, {2, 2, 2});
  first.step_callbacks = {[&] { ++first_steps; }, [&] { ++first_steps; }};
  first.callback = [&] { ++first_final; };
  fx().bounce(obj, first);
  run(50);
  auto second = pop({100}, {0.5});
  second.callback = [&] { ++second_final; };
  fx().bounce(obj, second);
  // The first bounce had 250 ms left, so this is long enough for its callbacks to show up if they
  // had survived.
  run(1000);
  EXPECT_EQ(first_steps, 0);
  EXPECT_EQ(first_final, 0);
  EXPECT_EQ(second_final, 1);
  EXPECT_DOUBLE_EQ(obj->xScale, 0.5);
}

TEST_F(UiEffects, AStepCallbackThatStartsANewBounceOfTheSameNameHandsTheFieldOver) {
  int first_final = 0;
  auto first = pop({100, 100}, {2, 2});
  first.callback = [&] { ++first_final; };
  // This runs between the first bounce's two steps. The first must notice that its name has been
  // taken, or its second step would go on towards 2 against the new 0.25.
  first.step_callbacks = {[&] { fx().bounce(obj, pop({100}, {0.25})); }};
  fx().bounce(obj, first);
  run(500);
  EXPECT_EQ(first_final, 0);
  EXPECT_DOUBLE_EQ(obj->xScale, 0.25);
}

TEST_F(UiEffects, BouncesUnderDifferentNamesRunSideBySide) {
  int a = 0, b = 0;
  auto x_only = pop({300}, {2});
  // Separate names keep the second start from replacing the first, and each bounce fixes the axis
  // the other one drives, so they never write the same field.
  x_only.name = "x";
  x_only.y_fixed = true;
  x_only.callback = [&] { ++a; };
  auto y_only = pop({300}, {3});
  y_only.name = "y";
  y_only.x_fixed = true;
  y_only.callback = [&] { ++b; };
  fx().bounce(obj, x_only);
  fx().bounce(obj, y_only);
  run(400);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_DOUBLE_EQ(obj->xScale, 2);
  EXPECT_DOUBLE_EQ(obj->yScale, 3);
}

TEST_F(UiEffects, TheFinalCallbackNeverRunsForAnObjectRemovedMeanwhile) {
  int calls = 0;
  auto b = pop({100}, {1.2});
  b.callback = [&] { ++calls; };
  fx().bounce(obj, b);
  run(100);  // the tween has ended: the callback waits for the next turn
  obj->removeSelf();
  run(100);
  EXPECT_EQ(calls, 0);

  auto other = engine->stage().newRect(nullptr, 0, 0, 10, 10);
  Bounce stop;
  stop.action = "stop";
  stop.callback = [&] { ++calls; };
  // A stop also leaves its callback for a later turn, so removing the object straight after the
  // call must cancel it too.
  fx().bounce(other, stop);
  other->removeSelf();
  run(100);
  EXPECT_EQ(calls, 0);
}

TEST_F(UiEffects, UnknownEasingNamesFallBackToTheDefault) {
  auto b = pop({100, 100}, {2, 1});
  // The unknown name comes first and a known one second: the first step must still finish for the
  // second to reach 1.
  b.easings = {"noSuchEasing", "outBack"};
  fx().bounce(obj, b);
  run(300);
  EXPECT_DOUBLE_EQ(obj->xScale, 1);
}

TEST_F(UiEffects, BounceXYAddsRelativeOffsetsStepByStepOrGoesToFixedPoints) {
  shell::UiEffects::BounceXYParams p;
  p.times = {100, 100};
  p.offsets_x = {10, 10};
  p.offsets_y = {0, -5};
  fx().bouncexy(obj, p);
  run(300);
  // Relative offsets add up from the start at (100, 100): x is 100 + 10 + 10 and y is 100 + 0 - 5.
  EXPECT_DOUBLE_EQ(obj->x, 120);
  EXPECT_DOUBLE_EQ(obj->y, 95);
  // The same lists now name places, so the object ends on the last pair, (10, -5), wherever it
  // stood before.
  p.fixed = true;
  fx().bouncexy(obj, p);
  run(300);
  EXPECT_DOUBLE_EQ(obj->x, 10);
  EXPECT_DOUBLE_EQ(obj->y, -5);

  shell::UiEffects::BounceXYParams bad;
  bad.times = {100};
  bad.offsets_x = {1, 2};
  bad.offsets_y = {1};
  fx().bouncexy(obj, bad);
  EXPECT_TRUE(logged("Lenghts of times and x offsets tables must match!"));
  // The x list now matches the single time, which lets the check of the y list be reached.
  bad.offsets_x = {1};
  bad.offsets_y = {};
  fx().bouncexy(obj, bad);
  EXPECT_TRUE(logged("Offsets y table not provided!"));
}

TEST_F(UiEffects, BounceAlphaStepsThroughItsValues) {
  shell::UiEffects::BounceAlphaParams p;
  p.times = {100, 100};
  p.values = {0.2, 0.6};
  int calls = 0;
  p.callback = [&] { ++calls; };
  fx().bounce_alpha(obj, p);
  // This stops exactly at the end of the first step; the next 200 ms hold the second step and the
  // turn for the callback.
  run(100);
  EXPECT_NEAR(obj->alpha, 0.2, 1e-9);
  run(200);
  EXPECT_NEAR(obj->alpha, 0.6, 1e-9);
  EXPECT_EQ(calls, 1);
  p.values = {};
  fx().bounce_alpha(obj, p);
  EXPECT_TRUE(logged("Scales table not provided!"));
}

TEST_F(UiEffects, ShakeRunsItsCyclesAndPutsThePoseBack) {
  shell::UiEffects::ShakeParams p;
  p.time_min = 400;
  p.angle = 10;
  p.loops = 2;
  p.xReference_offset = 10;
  int calls = 0;
  p.callback = [&] { ++calls; };
  obj->rotation = 5;
  fx().shake(obj, p);
  EXPECT_DOUBLE_EQ(obj->x, 110);  // the pivot moved, the object did not
  // On a width of 40 an offset of 10 moves the anchor by 10 / 40, from 0.5 to 0.75. With x at 110
  // the left edge stays at 110 - 0.75 * 40 = 80.
  EXPECT_NEAR(obj->anchorX, 0.75, 1e-9);
  // The swing goes 10 degrees either way from the object's own 5, so the limits are 15 and -5, and
  // it must come back to 5, not to 0.
  double highest = 5, lowest = 5;
  for (int i = 0; i < 90; ++i) {
    run(1000.0 / 60);
    highest = std::max(highest, obj->rotation);
    lowest = std::min(lowest, obj->rotation);
  }
  EXPECT_NEAR(highest, 15, 1e-9);
  EXPECT_NEAR(lowest, -5, 1e-9);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(obj->rotation, 5);
  EXPECT_DOUBLE_EQ(obj->anchorX, 0.5);
  EXPECT_DOUBLE_EQ(obj->x, 100);
}

TEST_F(UiEffects, AShakeStopPutsBackThePoseOfTheRunningShake) {
  shell::UiEffects::ShakeParams p;
  p.time_min = 400;
  fx().shake(obj, p);
  run(150);
  // If the object happened to be upright at this moment, the stop below would prove nothing.
  ASSERT_NE(obj->rotation, 0);
  int calls = 0;
  shell::UiEffects::ShakeParams stop;
  stop.action = "stop";
  stop.callback = [&] { ++calls; };
  fx().shake(obj, stop);
  EXPECT_DOUBLE_EQ(obj->rotation, 0);
  run(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(obj->rotation, 0);
}

TEST_F(UiEffects, AddShakeEffectCountsItsLoopsAndStops) {
  shell::UiEffects::AddShakeParams p;
  p.time_min = 400;
  p.loops = 1;
  int steps = 0, calls = 0;
  p.step_callbacks = {[&] { ++steps; }, [&] { ++steps; }, [&] { ++steps; }};
  p.callback = [&] { ++calls; };
  auto shake = fx().add_shake_effect(obj, p);
  shake->start_shake();
  run(1000);
  // One loop accounts for three step calls; a second loop would push the count higher.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(shake->loop_cnt().has_value());
  EXPECT_DOUBLE_EQ(obj->rotation, 0);
}

TEST_F(UiEffects, ArcTransitionMovesAlongAnArchAndReturnsItsTag) {
  shell::UiEffects::ArcParams p;
  p.time = 1000;
  p.radius = 50;
  int calls = 0;
  p.callback = [&] { ++calls; };
  EXPECT_EQ(fx().arc_transition(obj, p), "arc_transition");
  run(500);
  // Halfway the object is at the top of the arch, one radius above its start: 100 - 50. It lands
  // two radii to the right, at x = 200.
  EXPECT_NEAR(obj->y, 50, 1e-6);
  run(600);
  EXPECT_NEAR(obj->x, 200, 1e-6);
  EXPECT_NEAR(obj->y, 100, 1e-6);
  EXPECT_EQ(calls, 1);
}

TEST_F(UiEffects, HintBounceDoublePulsesBackToItsBase) {
  int calls = 0;
  fx().hint_bounce(
      obj, 2, [&] { ++calls; }, 1, 100);
  EXPECT_DOUBLE_EQ(obj->xScale, 2);
  run(90);
  EXPECT_DOUBLE_EQ(obj->xScale, 2);  // still in the delay
  std::vector<double> peaks;
  double last = 2;
  bool rising = false;
  // A peak is the last value before the first fall after a rise. Frames with no change leave the
  // direction as it was, so 2.1, 2.2, 2.2, 2.1 gives 2.2 once.
  for (int i = 0; i < 60; ++i) {
    run(1000.0 / 60);
    if (rising && obj->xScale < last) peaks.push_back(last);
    if (obj->xScale != last) rising = obj->xScale > last;
    last = obj->xScale;
  }
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0], 2.2, 1e-9);
  EXPECT_NEAR(peaks[1], 2.3, 1e-9);
  EXPECT_DOUBLE_EQ(obj->xScale, 2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
