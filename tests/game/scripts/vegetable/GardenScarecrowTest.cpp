// The garden's scarecrow: its dress-up view opened over any step, Done with and without pieces, the back
// key, the first dressing's burst, the coin-shop piece, and a visit's dressing that the next visit forgets.
#include <gtest/gtest.h>

#include "GardenHarness.h"
#include "engine/particles/Particles.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/vegetable/Scarecrow.h"

namespace {

using garden_test::GardenRun;

bool burstRunning(GardenRun& run) {
  const auto e = run.game->particles().getEmitter("ScarecrowSuccess");
  return e && e.get("test")->running();
}

TEST(GardenScarecrow, DoneWithNothingPlacedOnlyClosesTheViewAndTheCrowsStay) {
  GardenRun run;
  run.wait(1100);
  run.openScarecrow();
  ASSERT_TRUE(run.g().overlayOpen());
  EXPECT_TRUE(run.g().scarecrow->tapped);
  run.pressDone();
  EXPECT_FALSE(run.g().overlayOpen());
  EXPECT_FALSE(run.g().scarecrow->done);
  EXPECT_EQ(run.g().scarecrow->numPlaced, 0);
  EXPECT_FALSE(run.g().scarecrow->tapped);
}

TEST(GardenScarecrow, OnlyTheFirstDressingOfAVisitBurstsAndADressingLastsTheVisit) {
  GardenRun run;
  run.wait(1100);
  run.openScarecrow();
  run.dressWith(1);
  run.pressDone();
  EXPECT_TRUE(burstRunning(run));
  EXPECT_TRUE(run.g().scarecrow->done);
  EXPECT_GE(run.g().scarecrow->numPlaced, 1);
  EXPECT_EQ(run.game->global.scarecrowItems, std::vector<int>{1});
  EXPECT_FALSE(run.g().scarecrow->hint->hintTimer.active() && !run.g().scarecrow->hint->hintTimer.paused());
  run.wait(1000);
  EXPECT_FALSE(burstRunning(run));
  // Opened again it shows the dressing; a second dressing gives no burst.
  run.openScarecrow();
  EXPECT_EQ(run.g().scarecrowView().numPlaced, 1);
  run.dressWith(13);
  run.pressDone();
  EXPECT_FALSE(burstRunning(run));
  EXPECT_EQ(run.game->global.scarecrowItems, (std::vector<int>{1, 13}));
  // The next visit starts with a bare scarecrow and the raking step.
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene");
  run.wait(100);
  run.enter("lettuce");
  EXPECT_FALSE(run.g().scarecrow->done);
  EXPECT_EQ(run.g().scarecrow->numPlaced, 0);
  EXPECT_TRUE(run.game->global.scarecrowItems.empty());
  EXPECT_EQ(run.g().step, "rake");
}

TEST(GardenScarecrow, TheBackKeyClosesTheViewFirstAndOpensTheExitPopupOnTheSecondPress) {
  GardenRun run;
  run.wait(1100);
  run.openScarecrow();
  run.key("back");
  EXPECT_FALSE(run.g().overlayOpen());
  EXPECT_FALSE(run.g().popup);
  run.key("back");
  EXPECT_TRUE(run.g().popup);
}

TEST(GardenScarecrow, ItStaysShutDuringTheFirstSecondOfAStep) {
  GardenRun run;
  run.wait(300);
  run.openScarecrow();
  EXPECT_FALSE(run.g().overlayOpen());
  run.openScarecrow();
  EXPECT_TRUE(run.g().overlayOpen());
}

TEST(GardenScarecrow, APieceBoughtWithCoinsIsFreeForTheRestOfTheVisitAndLockedOnTheNext) {
  GardenRun run;
  run.wait(1100);
  run.openScarecrow();
  ASSERT_EQ(run.game->global.score, 5);
  run.buy(2);
  EXPECT_EQ(run.game->global.score, 0);
  EXPECT_TRUE(run.g().unlockedItems.count(2));
  EXPECT_TRUE(run.g().doneButton->isVisible);  // back, ready to press, once the shop closed
  run.dressWith(2);
  run.pressDone();
  EXPECT_EQ(run.game->global.scarecrowItems, std::vector<int>{2});
  EXPECT_EQ(run.profile_file()["M.score"], 0);  // the price was saved as it was taken
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene");
  run.wait(100);
  run.enter("pumpkin");
  EXPECT_TRUE(run.g().unlockedItems.empty());
}

TEST(GardenScarecrow, ACropPickedWhileTheScarecrowBouncesLeavesItAtItsOwnSize) {
  GardenRun run;
  run.playToHarvest();
  const auto& scarecrow = *run.g().scarecrow;
  const double rest = scripts::vegetable::Scarecrow::kScale;
  ASSERT_TRUE(run.waitUntilLarger(scarecrow, rest, scripts::vegetable::Scarecrow::kHintMs + 1000));
  run.harvest(0);
  run.wait(1000);
  EXPECT_DOUBLE_EQ(scarecrow.xScale, rest);
  EXPECT_DOUBLE_EQ(scarecrow.yScale, rest);
}

TEST(GardenScarecrow, AfterTheGardenIsCompleteItNoLongerOpens) {
  GardenRun run;
  run.wait(1100);
  run.dressScarecrow();
  run.playToHarvest();
  for (int i = 0; i < 5; ++i) run.harvest(i);
  run.wait(1100);
  run.openScarecrow();
  EXPECT_FALSE(run.g().overlayOpen());
}

}  // namespace
