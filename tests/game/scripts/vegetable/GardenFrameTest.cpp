// The mini-game frame as the garden runs it: leaving through the home button or the back key in every
// step, the end paid once, the harvest's conditions, and the faults that once left a garden stuck.
#include <gtest/gtest.h>

#include <functional>

#include "GardenHarness.h"
#include "game/shell/lib_ui.h"

namespace {

using garden_test::GardenRun;
using scripts::vegetable::VegetableScene;

constexpr double kConfirmX = 275, kConfirmY = 213;  // the exit popup's buttons, below its centre
constexpr double kOutsideX = 60, kOutsideY = 300;   // on its dim, beside its frame

void dress(GardenRun& run) { run.dressScarecrow(); }

bool exitPopupOpen(GardenRun& run) { return dynamic_cast<shell::ExitPopup*>(run.g().popup.get()) != nullptr; }
bool finishedPopupOpen(GardenRun& run) {
  return dynamic_cast<shell::FinishedPopup*>(run.g().popup.get()) != nullptr;
}

struct StepCase {
  const char* step;
  std::function<void(GardenRun&)> reach;
};

const std::vector<StepCase>& stepCases() {
  static const std::vector<StepCase> cases = {
      {"rake", [](GardenRun& r) { r.wait(1100); }},
      {"put-seeds",
       [](GardenRun& r) {
         r.wait(1000);
         r.rakeAll();
         r.wait(3100);
       }},
      {"water-plants",
       [](GardenRun& r) {
         r.wait(1000);
         r.rakeAll();
         r.wait(2100);
         r.sowAll();
         r.wait(3100);
       }},
      {"pick-vege", [](GardenRun& r) { r.playToHarvest(); }},
  };
  return cases;
}

TEST(GardenFrame, HomeAndTheBackKeyOpenTheExitPopupInEveryStepAndLeavingPaysNoCoin) {
  for (const auto& c : stepCases()) {
    SCOPED_TRACE(c.step);
    GardenRun run;
    c.reach(run);
    ASSERT_EQ(run.g().step, c.step);
    // The back key opens the exit popup and closes it again.
    run.key("back");
    EXPECT_TRUE(exitPopupOpen(run));
    run.key("back");
    run.wait(50);
    EXPECT_FALSE(run.g().popup);
    // Home opens it after its press bounce; a tap beside its frame closes it and home answers again.
    const auto& home = *run.g().homeButton;
    run.tap(home.x, home.y);
    run.wait(450);
    EXPECT_TRUE(exitPopupOpen(run));
    run.tap(kOutsideX, kOutsideY);
    EXPECT_FALSE(run.g().popup);
    run.tap(home.x, home.y);
    run.wait(450);
    ASSERT_TRUE(exitPopupOpen(run));
    const int score = run.game->global.score;
    run.tap(kConfirmX, kConfirmY);
    run.wait(800);
    EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
    EXPECT_EQ(run.game->global.score, score);
  }
}

TEST(GardenFrame, TheBackKeyDuringTheCrossFadeIntoTheGardenDoesNothing) {
  GardenRun run;
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene");
  run.wait(100);
  run.game->global.vegeName = "lettuce";
  run.engine().scenes().gotoScene(VegetableScene::kName, {.effect = "crossFade", .time = 250});
  run.wait(50);
  run.key("back");
  run.wait(300);
  EXPECT_FALSE(run.g().popup);
  EXPECT_EQ(run.g().item, "lettuce");
  EXPECT_EQ(run.g().step, "rake");
}

TEST(GardenFrame, LeavingDuringAHandOverLeavesNoTimerBehind) {
  GardenRun run;
  run.wait(1000);
  run.rakeAll();
  run.wait(800);  // inside the hand-over
  run.key("back");
  run.tap(kConfirmX, kConfirmY);
  run.wait(3000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.g().step, "rake");
  EXPECT_EQ(run.g().view, nullptr);
  // Coming back builds a fresh garden at its first step.
  run.enter("pumpkin");
  EXPECT_EQ(run.g().step, "rake");
  EXPECT_EQ(run.g().item, "pumpkin");
  EXPECT_EQ(run.g().progressValue, 0);
}

TEST(GardenFrame, AnUnsetOrUnknownOrderGrowsCabbage) {
  for (const char* order : {"", "tomato"}) {
    GardenRun run(order);
    EXPECT_EQ(run.g().item, "cabbage") << order;
  }
}

// The harvest ends when every crop is in and the scarecrow is dressed, in either order.
TEST(GardenHarvest, TheBarCountsTheCropsAndTheScarecrowTogether) {
  struct Case {
    const char* name;
    bool dressBefore, dressAfter;
    double startBar, barAfterCrops;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"dressed before", true, false, 1.0 / 6, 1.0, true},
      {"dressed after", false, true, 0.001, 5.0 / 6, true},
      {"never dressed", false, false, 0.001, 5.0 / 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GardenRun run;
    if (c.dressBefore) {
      run.wait(1100);
      dress(run);
    }
    run.playToHarvest();
    ASSERT_EQ(run.g().step, "pick-vege");
    run.wait(600);
    EXPECT_NEAR(run.g().progress->value(), c.startBar, 0.02);
    for (int i = 0; i < 5; ++i) run.harvest(i);
    run.wait(600);
    EXPECT_EQ(run.g().pickVege().count, 5);
    EXPECT_NEAR(run.g().progress->value(), c.barAfterCrops, 1e-6);
    if (!c.ends) {
      // The bare scarecrow calls for attention; nothing ends.
      EXPECT_TRUE(run.g().scarecrow->hint->hintTimer.active());
      EXPECT_FALSE(run.g().scarecrow->hint->hintTimer.paused());
      run.wait(20000);
      EXPECT_FALSE(run.g().popup);
      continue;
    }
    if (c.dressAfter) dress(run);
    run.wait(600);
    EXPECT_NEAR(run.g().progress->value(), 1.0, 1e-6);
    EXPECT_TRUE(run.g().scarecrow->tapped);  // the view can no longer be opened
    run.wait(1900);                          // 1500 ms, then 1000 ms more
    EXPECT_TRUE(finishedPopupOpen(run));
    EXPECT_FALSE(run.g().homeButton->isVisible);
  }
}

TEST(GardenHarvest, ACropHarvestedOnceTakesNoSecondTouchAndLandsInTheBasket) {
  GardenRun run;
  run.playToHarvest();
  run.harvest(2);
  const auto& flying = run.g().trees[2]->trees[2].object;
  run.harvest(2);
  EXPECT_EQ(run.g().pickVege().count, 1);
  run.wait(3000);
  // In the basket: between its back and front pictures.
  EXPECT_NEAR(flying->x, run.g().basketFront->x, 40);
  EXPECT_GT(flying->y, run.g().basketFront->y - 40);
  EXPECT_LT(flying->y, run.g().basketFront->y + 40);
}

// A finished popup that replaces the exit popup once left the next garden's crops deaf to touches.
TEST(GardenFaults, AnExitPopupReplacedByTheFinishedPopupLeavesTheNextHarvestTouchable) {
  GardenRun run;
  run.wait(1100);
  dress(run);
  run.playToHarvest();
  for (int i = 0; i < 5; ++i) run.harvest(i);
  run.wait(500);
  run.key("back");  // inside the 2500 ms before the finished popup
  ASSERT_TRUE(exitPopupOpen(run));
  run.harvest(0);
  run.wait(2200);
  ASSERT_TRUE(finishedPopupOpen(run));
  EXPECT_FALSE(run.g().pickVege().block_touch);

  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene");
  run.wait(100);
  run.enter("lettuce");
  run.playToHarvest();
  run.harvest(0);
  EXPECT_EQ(run.g().pickVege().count, 1);
}

TEST(GardenHarvest, ATouchOnACropWhileTheExitPopupIsOpenOnlyClosesThePopup) {
  GardenRun run;
  run.playToHarvest();
  run.key("back");
  ASSERT_TRUE(run.g().pickVege().block_touch);
  run.harvest(2);  // beside the popup's frame, on its dim
  EXPECT_FALSE(run.g().popup);
  EXPECT_FALSE(run.g().pickVege().block_touch);
  EXPECT_EQ(run.g().pickVege().count, 0);
  run.harvest(2);
  EXPECT_EQ(run.g().pickVege().count, 1);
}

// The unlock timer of a step's start once re-opened the scarecrow after a quick harvest had ended, and
// a second dressing then ended the garden again.
TEST(GardenFaults, AHarvestEndedWithinASecondKeepsTheScarecrowLockedAndPaysOneCoin) {
  GardenRun run;
  run.wait(1100);
  dress(run);
  run.playToHarvest();
  // playToHarvest waits 2100 ms after the release, so the harvest began 100 ms ago.
  for (int i = 0; i < 5; ++i) run.harvest(i);
  run.wait(1200);
  EXPECT_TRUE(run.g().scarecrow->tapped);
  run.g().pickVege().onScarecrowDone();  // dressed once more
  run.g().gameOver();                    // and the scene asked to end again
  const int score = run.game->global.score;
  run.wait(6000);
  ASSERT_TRUE(finishedPopupOpen(run));
  const auto* first = run.g().popup.get();
  run.wait(4000);
  EXPECT_EQ(run.g().popup.get(), first);
  EXPECT_EQ(run.game->global.score, score + 1);
}

// The drop point jumping from one hole straight into its neighbour in one frame once left the first
// hole's pour cancelled and its zone spent: that hole could never be sown.
TEST(GardenFaults, AJumpBetweenNeighbouringHolesLeavesBothSowable) {
  GardenRun run;
  run.wait(1000);
  run.rakeAll();
  run.wait(2100);
  ASSERT_EQ(run.g().step, "put-seeds");
  run.pick(run.bag());
  run.holdOver(run.bag(), run.seedZone(1), 600);   // hole 2's pour is under way
  run.holdOver(run.bag(), run.seedZone(0), 1100);  // one move into hole 1
  EXPECT_EQ(run.g().putSeeds().count, 1);
  EXPECT_TRUE(run.hole(0).plant1);
  EXPECT_FALSE(run.hole(1).plant1);
  run.holdOver(run.bag(), run.seedZone(1), 1100);
  EXPECT_EQ(run.g().putSeeds().count, 2);
  EXPECT_TRUE(run.hole(1).plant1);
  // A sown hole takes no second pour.
  run.holdOver(run.bag(), run.seedZone(0), 1100);
  EXPECT_EQ(run.g().putSeeds().count, 2);
}

TEST(GardenFaults, LeavingAHoleMidPourPlacesNoSeedAndAReturnPoursAgainFromTheStart) {
  GardenRun run;
  run.wait(1000);
  run.rakeAll();
  run.wait(2100);
  run.pick(run.bag());
  run.holdOver(run.bag(), run.seedZone(3), 700);
  run.holdOver(run.bag(), {200, 120}, 500);  // away, over nothing
  EXPECT_EQ(run.g().putSeeds().count, 0);
  EXPECT_NEAR(run.bag().image->rotation, 0, 1e-6);
  run.holdOver(run.bag(), run.seedZone(3), 900);
  EXPECT_EQ(run.g().putSeeds().count, 0);
  run.wait(200);
  EXPECT_EQ(run.g().putSeeds().count, 1);
}

// A crow beyond a bound turned on every frame it stayed there; after a long frame it could stay beyond
// the bound for good, flipping on the spot.
TEST(GardenFaults, ACrowBeyondTheEdgeTurnsOnlyWhileHeadingOutward) {
  GardenRun run;
  auto& g = run.g();
  ASSERT_FALSE(g.crows.empty());
  auto& crow = g.crows.front();
  crow.active = true;
  crow.sprite->x = g.geometry().right + 400;  // far beyond, after a long frame
  crow.direction = 1;
  run.wait(17);
  EXPECT_EQ(crow.direction, -1);
  const double x = crow.sprite->x;
  for (int i = 0; i < 10; ++i) run.wait(17);
  EXPECT_EQ(crow.direction, -1);
  EXPECT_LT(crow.sprite->x, x);
  run.wait(20000);
  EXPECT_LT(crow.sprite->x, g.geometry().right + 101);
  EXPECT_GT(crow.sprite->x, g.geometry().left - 101);
}

TEST(GardenToys, OnceTheScarecrowIsDressedEveryCrowFleesAndVanishesForGood) {
  GardenRun run;
  auto& g = run.g();
  for (auto& crow : g.crows) crow.active = true;
  run.wait(1100);  // the scarecrow opens once the first step's start has passed
  dress(run);
  run.wait(40000);
  for (auto& crow : g.crows) {
    EXPECT_FALSE(crow.sprite->isVisible);
    EXPECT_EQ(crow.speed, 90);
  }
}

// The tractor answers a tap; a finger that only comes down on it, or drags away from it, leaves it parked.
TEST(GardenToys, OnlyATapSendsTheParkedTractorOff) {
  struct Gesture {
    const char* name;
    std::function<void(GardenRun&, engine::Point)> play;
    bool leaves;
  };
  const std::vector<Gesture> gestures = {
      {"tap", [](GardenRun& r, engine::Point p) { r.tap(p.x, p.y); }, true},
      {"held down",
       [](GardenRun& r, engine::Point p) {
         r.touch(p.x, p.y);
         r.wait(500);
       },
       false},
      {"drag that starts on it",
       [](GardenRun& r, engine::Point p) {
         r.touch(p.x, p.y);
         r.move(p.x + 40, p.y + 60);
         r.release(p.x + 40, p.y + 60);
       },
       false},
  };
  for (const auto& gesture : gestures) {
    GardenRun run;
    auto& tractor = run.g().tractor;
    for (int i = 0; i < 20 && !tractor.active; ++i) run.wait(1000);
    ASSERT_TRUE(tractor.active) << gesture.name;
    const double parkedX = tractor.image->x;
    gesture.play(run, scripts_test::centre(*tractor.image));
    run.wait(1000);
    EXPECT_EQ(!tractor.active, gesture.leaves) << gesture.name;
    EXPECT_EQ(tractor.image->x != parkedX, gesture.leaves) << gesture.name;
  }
}

}  // namespace
