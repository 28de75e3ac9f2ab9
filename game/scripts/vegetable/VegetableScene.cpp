/*
 * Runs the garden's four steps in a fixed order, lends out their views, and opens the scarecrow's
 * in-scene view beside whichever step is current. A touch on the scarecrow locks it, hides the
 * water and opens that view; the buttons or the back key then leave through dressScarecrow or
 * closeScarecrowView, which both lift the lock and show the water again. The steps share the
 * scene's public objects, such as holes, pump and basket, until clearMiniGame takes them down.
 */
#include "game/scripts/vegetable/VegetableScene.h"

#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/Global.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/PickVegeView.h"
#include "game/scripts/vegetable/PutSeedsView.h"
#include "game/scripts/vegetable/RakeView.h"
#include "game/scripts/vegetable/WaterPlantsView.h"

namespace scripts::vegetable {

namespace {

MiniGameConfig gardenConfig() {
  return {.items = {"strawberry", "lettuce", "pumpkin", "cauliflower", "cabbage"},
          .defaultItem = "cabbage",
          .firstStep = "rake",
          .logsScreen = false};
}

}  // namespace

// The step views are made once with the scene and looked up by name afterwards; the scene owns
// them, and viewFor lends out bare pointers.
VegetableScene::VegetableScene(game::Game& game) : MiniGameScene(game, gardenConfig()), scarecrowView_(game) {
  rakeView_ = std::make_unique<RakeView>();
  putSeedsView_ = std::make_unique<PutSeedsView>();
  waterPlantsView_ = std::make_unique<WaterPlantsView>();
  pickVegeView_ = std::make_unique<PickVegeView>();
}

// Defined here because the header only forward-declares the step views, and deleting them through
// unique_ptr needs their full types.
VegetableScene::~VegetableScene() = default;

void VegetableScene::buildBackground() {
  bgGroup = createBackground();
  bg = bgGroup;
}

StepView* VegetableScene::viewFor(const std::string& name) {
  if (name == "rake") return rakeView_.get();
  if (name == "put-seeds") return putSeedsView_.get();
  if (name == "water-plants") return waterPlantsView_.get();
  if (name == "pick-vege") return pickVegeView_.get();
  return nullptr;
}

// The names must match those in viewFor and the first step in gardenConfig. A name without a
// successor, "pick-vege" included, gives an empty string.
std::string VegetableScene::stepAfter(const std::string& name) const {
  if (name == "rake") return "put-seeds";
  if (name == "put-seeds") return "water-plants";
  if (name == "water-plants") return "pick-vege";
  return "";
}

void VegetableScene::endGame() { finishAfter(1000); }

void VegetableScene::onShowWill() {
  game.global.scarecrowItems.clear();
  showSuccess = true;
}

void VegetableScene::onStepPrepared() {
  lockScarecrow();
  timer(1000, [this] {
    // Once the harvest has ended the scarecrow stays locked: no second dressing can end the garden again.
    if (scarecrow && !pickVegeView_->ended) scarecrow->tapped = false;
  });
}

// The harvest ignores touches while the exit popup is open; however the popup goes, they count again.
void VegetableScene::onExitPopupOpened() {
  if (currentView == pickVegeView_.get()) pickVegeView_->block_touch = true;
}

void VegetableScene::onPopupClosed() { pickVegeView_->block_touch = false; }

// --- the scarecrow -------------------------------------------------------------------------------------

void VegetableScene::onScarecrowTouched() {
  // tapped doubles as the lock, so a second touch cannot open the view twice.
  if (!scarecrow || scarecrow->tapped || popup) return;
  showWater(false);
  lockScarecrow();
  playSound("vege_scarecrow");
  showOverlay("scripts.vegetable.ScarecrowView");
}

void VegetableScene::showWater(bool shown) {
  // The preset or its group may be absent, and then nothing happens. Only visibility changes here;
  // the emitter is not stopped.
  if (auto* water = game.particle_presets().find(effects::kWaterEffect); water && water->Group)
    water->Group->isVisible = shown;
}

void VegetableScene::showOverlay(const std::string&) {
  scarecrowView_.prepare({*this, unlockedItems});
  overlay = &scarecrowView_;
}

void VegetableScene::hideOverlay() {
  if (overlay) overlay->destroy();
  overlay = nullptr;
}

void VegetableScene::closeScarecrowView() {
  hideOverlay();
  if (progress) progress->show();
  if (scarecrow) scarecrow->tapped = false;
  engine().input().setFocus(nullptr);
  showWater(true);
}

// Needs an existing scarecrow and a view still open: useScarecrow is called on that view, so
// hideOverlay has to come after it.
void VegetableScene::dressScarecrow() {
  showWater(true);
  engine().input().setFocus(nullptr);
  scarecrow->tapped = false;
  scarecrow->done = true;
  scarecrow->numPlaced = 1;
  if (progress) progress->show();
  scarecrowView_.useScarecrow(*scarecrow);
  scarecrow->x = Scarecrow::kX;
  scarecrow->y = Scarecrow::kY;
  // onShowWill sets the flag, so only the first dressing of a visit gets the particles and the
  // sound.
  if (showSuccess) {
    showSuccess = false;
    Common::createParticleEffects(*this, "ScarecrowSuccess", 200, 200, 500);
    playSound("all_success_07");
  }
  hideOverlay();
  scarecrow->setHintActive(false);
  // The harvest view is told directly only while it is current; in an earlier step the scarecrow's
  // done flag alone records the dressing.
  if (currentView == pickVegeView_.get()) pickVegeView_->onScarecrowDone();
}

void VegetableScene::onButton(const std::string& action) {
  if (action == "next") {
    if (step == "pick-vege")
      engine().scenes().gotoScene(kHub, {.effect = "crossFade", .time = kSceneChangeMs});
  } else if (action == "exit-pop") {
    if (overlay) closeScarecrowView();
  } else if (action == "done" || action == "confirm") {
    if (!overlay) return;
    if (overlay->numPlaced > 0)
      dressScarecrow();
    else
      closeScarecrowView();
  }
}

bool VegetableScene::takeBackKey() {
  if (!overlay) return false;
  closeScarecrowView();
  return true;
}

void VegetableScene::onPurchaseItem(int index) { scarecrowView_.onPurchaseItem(index); }

void VegetableScene::resumeUi(bool flag) {
  if (overlay) overlay->resumeUi(flag);
}

void VegetableScene::clearMiniGame() {
  hideOverlay();
  for (auto& hole : pots) {
    if (hole.image) hole.image->removeSelf();
    if (hole.plant1) hole.plant1->removeSelf();
  }
  pots.clear();
  if (basketRef) basketRef->removeSelf();
  basketRef.reset();
  for (const auto& picture : {basket, basketFront})
    if (picture) picture->removeSelf();
  basket.reset();
  basketFront.reset();
  if (trigger) trigger->removeSelf();
  trigger.reset();
  for (const auto& crop : flowers) crop->removeSelf();
  flowers.clear();
  trees.clear();
  cropHints.clear();
  physics.reset();
  if (pump) pump->removeSelf();
  pump.reset();
  if (frameListener_) engine().events().removeFrameListener(frameListener_);
  frameListener_ = 0;
  for (auto& crow : crows) {
    // A wake-up still pending must not fire for a crow that is gone.
    engine().timers().cancel(crow.startTimer);
    if (crow.sprite) crow.sprite->removeSelf();
  }
  crows.clear();
  // The set holds bare addresses; a leftover could match a new object placed at the same address,
  // which would then count as shaking.
  shaking_.clear();
}

}  // namespace scripts::vegetable
