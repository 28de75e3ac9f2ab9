// The scene kit's live plants, baskets and cute-tree tools on the virtual clock: the cross-fades of a
// growing plant, a basket's pictures and body, and a handed tool's slide-in, hint, spring-back and the
// shovels' hand-over.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/physics/Physics.h"
#include "game/scripts/Common.h"
#include "game/scripts/GameObject.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/Tool.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/orchard/FOCommon.h"

namespace {

using scripts_test::GameHarness;

// Steps are recorded instead of built, and their delay is ignored, so a test can check which step
// a tool asked for and when.
class KitTestScene : public scripts::KitScene {
 public:
  using KitScene::KitScene;
  void prepareStep(const std::string& step, std::optional<double>) override { steps.push_back(step); }
  std::vector<std::string> steps;
};

// The engine owns the scene once it is added, so the plain pointer is taken before the move and is
// valid only while run keeps the scene.
struct KitRun {
  GameHarness run;
  KitTestScene* scene = nullptr;
  KitRun() {
    run.toolkit();
    auto owned = std::make_unique<KitTestScene>(*run.game);
    scene = owned.get();
    run.engine().scenes().add("test.KitScene", std::move(owned));
    run.engine().scenes().gotoScene("test.KitScene");
    scene->progress = scripts::GHCommon::createProgressBar(*scene);
  }
  // Every phase is the same plain rectangle, as these tests look only at alpha and state, not at
  // pictures.
  std::shared_ptr<scripts::LivePlant> plant(int phases) {
    return scripts::LivePlant::createLivePlant(*scene, "cabbage", 100, 200, false, 1, phases, [this](int) {
      return scripts::PlantPhase{run.engine().stage().newRect(scene->view.get(), 0, 0, 20, 30), {}};
    });
  }
  // Phases count from 1 and trees from 0, so phase 0 must not be passed.
  double alpha(const scripts::LivePlant& p, int phase) {
    return p.trees[static_cast<std::size_t>(phase - 1)].object->alpha;
  }
};

// Planting at phase 0 takes all phases to 0.01, not to 0. Each grow() then raises growPhase
// immediately while the pictures still fade, so growPhase may already be 3 before isRipe turns
// true.
TEST(LivePlant, GrowsPhaseByPhaseFromHiddenAndIsRipeWhenTheLastFadeEnds) {
  KitRun k;
  auto p = k.plant(3);
  EXPECT_EQ(k.alpha(*p, 1), 1);
  EXPECT_EQ(k.alpha(*p, 2), 0);
  p->setPlantedPhase(0);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(k.alpha(*p, i), 0.01, 1e-9);
  EXPECT_EQ(p->growPhase, 0);
  EXPECT_FALSE(p->isRipe);
  for (int phase = 1; phase <= 3; ++phase) {
    SCOPED_TRACE(phase);
    p->grow(1000, 0);
    EXPECT_EQ(p->growPhase, phase);  // at once
    k.run.wait(1050);
    EXPECT_NEAR(k.alpha(*p, phase), 1, 1e-9);
    if (phase > 1) {
      EXPECT_NEAR(k.alpha(*p, phase - 1), 0.01, 1e-9);
    }
    EXPECT_EQ(p->isRipe, phase == 3);
  }
  p->grow(1000, 0);  // nothing more
  EXPECT_EQ(p->growPhase, 3);
}

TEST(LivePlant, TheSecondDelayHoldsBackTheNewPhase) {
  struct Case {
    std::optional<double> delay2;
    double newAlphaAt700;  // 700 ms after the call
  };
  // The old phase fades from 200 to 1200 ms, so at 700 ms it is halfway, near 0.5. Without a
  // second delay the new phase fades in step with it; with a second delay of 700, counted from the
  // call, it is only about to start.
  for (const auto& c : std::vector<Case>{{std::nullopt, 0.5}, {700.0, 0}}) {
    KitRun k;
    auto p = k.plant(3);
    p->setPlantedPhase(1);
    p->grow(1000, 200, c.delay2);
    k.run.wait(700);
    EXPECT_NEAR(k.alpha(*p, 1), 0.5, 0.03);  // the old phase fades from 200 ms on either way
    EXPECT_NEAR(k.alpha(*p, 2), c.newAlphaAt700, 0.03);
  }
}

TEST(LivePlant, ATapDoesNothingWhileNoHarvestIsReady) {
  KitRun k;
  auto p = k.plant(4);
  // Phase 3 of 4 is one short of ripe, so the tap on the plant must not collect it.
  p->setPlantedPhase(3);
  k.run.tap(100, 190);
  EXPECT_FALSE(p->collected);
}

TEST(GameObjectBasket, TheDefaultsBuildTheGardenBasketWithItsBody) {
  KitRun k;
  engine::Physics physics(k.run.engine());
  physics.start();
  auto basket = scripts::GameObject::createBasket(k.run.engine(), physics);
  EXPECT_EQ(basket->back->path, "images/scene_2_1/basket_b.png");
  EXPECT_EQ(basket->front->path, "images/scene_2_1/basket_f.png");
  EXPECT_EQ(basket->child(1), basket->front);  // drawn over the back
  EXPECT_TRUE(physics.body(*basket).valid());
  // The basket comes back without a parent, so the caller has to put it into a group.
  EXPECT_EQ(basket->parent(), nullptr);
}

TEST(CuteTree, ATouchDuringTheSlideInStopsItAndTheReleaseSpringsToItsPlace) {
  KitRun k;
  auto tree = scripts::GHCommon::createCuteTree(*k.scene, "images/scene_5_1/stick.png", 300.0, 250.0);
  k.run.wait(300);
  // The tool is still moving in from the right, so the touch has to use its present x rather than
  // its final 300.
  const double x = tree->group->x;
  EXPECT_GT(x, 300);
  k.run.touch(x, 230);
  k.run.move(200, 200);
  k.run.wait(400);
  k.run.release(200, 200);
  k.run.wait(600);
  EXPECT_NEAR(tree->group->x, 300, 1e-6);
  EXPECT_NEAR(tree->group->y, 250, 1e-6);
}

TEST(CuteTree, AHeldToolNeverHintsAndHintsAgainThreeSecondsAfterItsRelease) {
  KitRun k;
  auto tree = scripts::GHCommon::createCuteTree(*k.scene, "images/scene_5_1/stick.png", 300.0, 250.0);
  k.run.wait(1100);
  k.run.touch(300, 230);
  k.run.wait(8000);
  // Either no transition was left or the last one has ended; the empty check comes first because
  // back() needs an element.
  EXPECT_TRUE(tree->transitions.empty() || !tree->transitions.back().active());
  EXPECT_NEAR(tree->group->xScale, 1, 1e-9);
  k.run.release(300, 230);
  // The wait for the hint starts anew at the release: at 2900 ms the scale is still 1, and at 3150
  // ms the tool has begun to swell.
  k.run.wait(2900);
  EXPECT_NEAR(tree->group->xScale, 1, 1e-9);
  k.run.wait(250);
  EXPECT_GT(tree->group->xScale, 1.01);
}

// Both shovels follow one rule: a release before taskComplete() brings them home and asks for no
// step, while a release after it asks for the next step and sends them off to the right. The
// orchard shovel is told its next step here; the greenhouse one brings its own.
TEST(Shovels, BeforeTheirTaskTheySpringBackAfterItTheyLeaveAndHandOver) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<scripts::CuteTree>(KitTestScene&)> make;
    std::string next;
  };
  const std::vector<Case> cases = {
      {"orchard shovel",
       [](KitTestScene& s) {
         auto shovel = scripts::FOCommon::createShovel(s, "images/scene_3_1/shovel.png");
         shovel->nextStep = "plant-tree";
         return shovel;
       },
       "plant-tree"},
      {"greenhouse shovel", [](KitTestScene& s) { return scripts::GHCommon::createShovel(s); },
       "WoodStickScene-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KitRun k;
    auto shovel = c.make(*k.scene);
    k.run.wait(1100);
    const double homeX = shovel->group->x;
    const auto b = shovel->group->contentBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    k.run.tap(cx, cy);
    k.run.wait(600);
    EXPECT_NEAR(shovel->group->x, homeX, 1e-6);
    EXPECT_TRUE(k.scene->steps.empty());
    k.scene->progress->set(0.6);
    k.run.wait(600);
    shovel->taskComplete();
    EXPECT_TRUE(shovel->taskOk);
    // The bounds are measured again, since the touch must land on the shovel where it stands now.
    const auto b2 = shovel->group->contentBounds();
    k.run.touch((b2.xMin + b2.xMax) / 2, (b2.yMin + b2.yMax) / 2);
    const double heldY = shovel->group->y;
    k.run.release(100, 100);
    EXPECT_EQ(k.scene->steps, std::vector<std::string>{c.next});  // at once
    k.run.wait(450);
    // The step is asked for at the release, but the progress bar goes later: still mostly visible
    // after 450 ms and gone by 1150 ms.
    EXPECT_GT(k.scene->progress->group->alpha, 0.5);
    k.run.wait(700);
    EXPECT_LT(k.scene->progress->group->alpha, 0.01);
    EXPECT_GT(shovel->group->x, k.run.toolkit().geometry.right);
    EXPECT_NEAR(shovel->group->y, heldY, 1e-6);  // it leaves at the height it was let go
  }
}

}  // namespace
