// The mini-game frame as the flower shop runs it: the back key in every step (and the Next phase and the
// bouquet, where it is kept from the scene), leaving that pays no coin and leaves nothing running, and a
// shop left alone that never finishes and keeps inviting a touch.
#include <gtest/gtest.h>

#include <functional>

#include "FlowerHarness.h"
#include "engine/particles/Particles.h"
#include "game/shell/lib_ui.h"

namespace {

using flower_test::FlowerRun;

constexpr double kConfirmX = 275, kConfirmY = 213;  // the exit popup's confirm button

bool exitPopupOpen(FlowerRun& run) { return dynamic_cast<shell::ExitPopup*>(run.s().popup.get()) != nullptr; }

struct StepCase {
  const char* step;
  std::function<void(FlowerRun&)> reach;
  bool backOpensExit;
};

const std::vector<StepCase>& stepCases() {
  static const std::vector<StepCase> cases = {
      {"put-seeds", [](FlowerRun& r) { r.wait(1100); }, true},
      {"water-flower", [](FlowerRun& r) { r.playTo("water-flower"); }, true},
      {"cut-grey", [](FlowerRun& r) { r.playTo("cut-grey"); }, true},
      {"caterpillar", [](FlowerRun& r) { r.playTo("caterpillar"); }, true},
      {"pick-flower", [](FlowerRun& r) { r.playTo("pick-flower"); }, true},
      // Next shown, home gone: only Next leads on.
      {"pick-flower", [](FlowerRun& r) { r.playToNext(); }, false},
      {"flower-bouquet",
       [](FlowerRun& r) {
         r.playToNext();
         r.tapObject(*r.s().nextButton);
         r.wait(500);
       },
       false},
  };
  return cases;
}

TEST(FlowerFrame, TheBackKeyInEveryStepOpensTheExitPopupWhereHomeShowsAndLeavingPaysNoCoin) {
  for (const auto& c : stepCases()) {
    SCOPED_TRACE(std::string(c.step) + (c.backOpensExit ? "" : " (no home)"));
    FlowerRun run;
    c.reach(run);
    ASSERT_EQ(run.s().step, c.step);
    const int coins = run.game->global.score;
    run.key("back");
    EXPECT_EQ(exitPopupOpen(run), c.backOpensExit);
    if (!c.backOpensExit) {
      EXPECT_EQ(run.s().popup, nullptr);
      continue;
    }
    run.key("back");
    EXPECT_FALSE(exitPopupOpen(run));
    // Home opens it too; confirming goes to the hub and pays nothing.
    run.tapObject(*run.s().homeButton);
    run.wait(500);
    ASSERT_TRUE(exitPopupOpen(run));
    run.tap(kConfirmX, kConfirmY);
    run.wait(1000);
    EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
    EXPECT_EQ(run.game->global.score, coins);
  }
}

TEST(FlowerFrame, InTheBouquetTheBackKeyReachesOnlyTheFinishedPopupWhichPressesDone) {
  FlowerRun run;
  run.openBouquet();
  auto& s = run.s();
  run.decorate(1);
  ASSERT_TRUE(s.doneButton->isVisible);
  run.pressDone();
  run.wait(100);
  ASSERT_NE(dynamic_cast<shell::FinishedPopup*>(s.popup.get()), nullptr);
  EXPECT_FALSE(s.doneButton->isVisible);
  // The coin lands, then the back key is the popup's Done.
  run.wait(3000);
  EXPECT_EQ(run.game->global.score, 6);
  run.key("back");
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.game->global.score, 6);
}

TEST(FlowerFrame, AnUnsetOrUnknownOrderGrowsOrchids) {
  for (const char* order : {"", "pumpkin"}) {
    SCOPED_TRACE(order);
    FlowerRun run(order);
    EXPECT_EQ(run.s().item, "orchid");
  }
}

TEST(FlowerFrame, LeavingMidPourOrDuringAHandOverLeavesNothingRunning) {
  // The scene hides while the can's pour is about to start, and again during a step's hand-over: the
  // pour never starts on the removed can and the next step is never prepared.
  FlowerRun run;
  auto& s = run.s();
  run.holdCan();
  run.holdOver(run.can(), 0, 100);  // tipped; the water would start at 300 ms
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene", {});
  run.wait(1000);
  const auto water = run.game->particles().getEmitter("WaterCan");
  EXPECT_TRUE(!water || !water.get("test")->running());
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));

  run.enter("orchid");
  run.sowAll();
  run.wait(600);  // the hand-over is under way
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene", {});
  run.wait(3000);
  EXPECT_EQ(s.step, "put-seeds");
  EXPECT_TRUE(s.positionDetectors.empty());
}

TEST(FlowerLeftAlone, NoStepEndsByItselfAndEachToolKeepsInvitingATouch) {
  FlowerRun run;
  auto& s = run.s();
  EXPECT_GT(run.peakScale(*run.bag().image, 4000), 1.1);
  run.wait(60000);
  EXPECT_EQ(s.step, "put-seeds");
  run.sowAll();
  run.wait(2100);
  EXPECT_GT(run.peakScale(*run.can().image, 4000), 1.1);
  run.wait(60000);
  EXPECT_EQ(s.step, "water-flower");
  run.waterAll();
  run.wait(2100);
  EXPECT_GT(run.peakScale(*s.scissor, 6000), 1.1);
  run.wait(60000);
  EXPECT_EQ(s.step, "cut-grey");
  run.cutAll();
  run.wait(2100);
  run.wait(60000);
  EXPECT_EQ(s.step, "caterpillar");
  run.tapCaterpillars();
  run.wait(1600);
  // The blooms bounce gently every 3 s.
  EXPECT_GT(run.peakScale(*s.trees[0].bloom(), 4000), 1.03);
  run.wait(60000);
  EXPECT_EQ(s.step, "pick-flower");
  run.pickAll();
  run.wait(2100);
  run.wait(60000);
  // Next waits; so does the bouquet, whose Done shows only with a decoration on.
  ASSERT_TRUE(s.nextButton->isVisible);
  run.tapObject(*s.nextButton);
  run.wait(60000);
  EXPECT_EQ(s.step, "flower-bouquet");
  EXPECT_FALSE(s.doneButton->isVisible);
  EXPECT_EQ(s.popup, nullptr);
}

}  // namespace
