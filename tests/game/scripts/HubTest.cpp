/*
 * These tests drive the order hub by touch: which gestures on a customer's bubble start an order,
 * that one build starts a single scene, and how each build moves the mini-game cursor. Each begins
 * with to_hub(), which passes the title screen, and then judges the result by the current scene or
 * the global state.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"

namespace {

using scripts_test::GameHarness;

// At the hub of a fresh install with today's bonus already taken, the bubbles shown.
void to_hub(GameHarness& run) {
  // The bonus is marked as taken before the tap, or the daily bonus would open over the hub. A
  // failing ASSERT here leaves only this helper, not the calling test.
  run.boot();
  run.game->global.bonusCollected = 1;
  run.tap(393, 240);
  run.wait(1500);
  ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");
}

// Customer 2's bubble.
constexpr double kBubbleX = 415, kBubbleY = 140;

TEST(Hub, ASidewaysDragOfMoreThanFiveUnitsScrollsInsteadOfOrdering) {
  struct Case {
    double dx, dy;
    bool orders;
  };
  // Only sideways distance counts: 5 units still order, 6 scroll, and 20 units straight down order
  // too.
  const Case cases[] = {{6, 0, false}, {-6, 0, false}, {5, 0, true}, {0, 20, true}, {3, 15, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    GameHarness run;
    to_hub(run);
    run.touch(kBubbleX, kBubbleY);
    run.move(kBubbleX + c.dx, kBubbleY + c.dy);
    run.release(kBubbleX + c.dx, kBubbleY + c.dy);
    run.wait(1000);
    EXPECT_EQ(run.scene() != "scripts.TakeAnOrderScene", c.orders);
  }
}

TEST(Hub, OneOrderPerBuildAndNoneAfterAButtonPress) {
  {
    GameHarness run;
    to_hub(run);
    run.tap(kBubbleX, kBubbleY);
    run.tap(96, 140);  // customer 1's bubble (the rake), during the pop
    run.wait(1000);
    EXPECT_EQ(run.scene(), "scripts.orchard.OrchardScene");
  }
  {
    GameHarness run;
    to_hub(run);
    run.tap(-46, 60);  // the stickers button
    run.tap(kBubbleX, kBubbleY);
    run.wait(1000);
    EXPECT_EQ(run.scene(), "scripts.other.FarmPuzzleScene");
  }
}

TEST(Hub, EveryBuildMakesANewListAndMovesTheCursor) {
  GameHarness run;
  to_hub(run);
  EXPECT_EQ(run.game->global.miniGameIndex, 4);
  EXPECT_EQ(run.game->global.firstLaunch, 0);
  run.key("back");
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.FirstScreenScene");
  run.tap(393, 240);
  run.wait(1500);
  EXPECT_EQ(run.game->global.miniGameIndex, 3);
}

}  // namespace
