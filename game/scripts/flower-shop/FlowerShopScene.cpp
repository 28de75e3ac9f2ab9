/*
 * Owns the step views of the flower shop and steers the player from one to the next by name.
 * viewFor turns a step name into its view and stepAfter gives the successor, while the views pass
 * pots, plants and baskets on through the scene's public fields. The chain breaks off after the
 * picking: there the Next button starts the bouquet, and the sowing and picking props are cleared
 * away first. Done then ends the bouquet step, whose view opens the final popup.
 */
#include "game/scripts/flower-shop/FlowerShopScene.h"

#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/flower-shop/CaterpillarView.h"
#include "game/scripts/flower-shop/CutGreyView.h"
#include "game/scripts/flower-shop/PickFlowerView.h"
#include "game/scripts/flower-shop/PutSeedsView.h"
#include "game/scripts/flower-shop/WaterFlowerView.h"

namespace scripts::flower_shop {

namespace {

MiniGameConfig shopConfig() {
  return {.items = {"rose", "violet", "orchid", "daisy", "tulips"},
          .defaultItem = "orchid",
          .firstStep = "put-seeds",
          .coinCounter = false,
          .layerObject = false};
}

constexpr const char* kBouquet = "flower-bouquet";

}  // namespace

// The blooming phase is the last entry of the plant's phases, so the list must not be empty when
// this is called.
const engine::ObjectPtr& FlowerPlant::bloom() const { return plant->trees.back().object; }

FlowerShopScene::FlowerShopScene(game::Game& game)
    : MiniGameScene(game, shopConfig()),
      putSeedsView_(std::make_unique<PutSeedsView>()),
      waterFlowerView_(std::make_unique<WaterFlowerView>()),
      cutGreyView_(std::make_unique<CutGreyView>()),
      caterpillarView_(std::make_unique<CaterpillarView>()),
      pickFlowerView_(std::make_unique<PickFlowerView>()),
      bouquetView_(game) {}

// Defined here because the header only forward-declares most step views, and unique_ptr needs the
// complete types to delete them.
FlowerShopScene::~FlowerShopScene() = default;

void FlowerShopScene::buildBackground() {
  const auto& g = geometry();
  auto picture = engine().stage().newImageRect(view.get(), "images/scene_4_1/bg.png", game.BackgroundWidth,
                                               game.BackgroundHeight);
  picture->name = "bg";
  picture->x = g.centerX;
  picture->y = g.centerY;
  bg = picture;
}

StepView* FlowerShopScene::viewFor(const std::string& name) {
  if (name == "put-seeds") return putSeedsView_.get();
  if (name == "water-flower") return waterFlowerView_.get();
  if (name == "cut-grey") return cutGreyView_.get();
  if (name == "caterpillar") return caterpillarView_.get();
  if (name == "pick-flower") return pickFlowerView_.get();
  if (name == kBouquet) return &bouquetView_;
  return nullptr;
}

std::string FlowerShopScene::stepAfter(const std::string& name) const {
  if (name == "put-seeds") return "water-flower";
  if (name == "water-flower") return "cut-grey";
  if (name == "cut-grey") return "caterpillar";
  if (name == "caterpillar") return "pick-flower";
  // Picking has no automatic successor; onButton leads on from there.
  return "";
}

void FlowerShopScene::onShowWill() {
  // Lets clearMiniGame work again on the new visit; it would otherwise return at once.
  cleared_ = false;
  trees.clear();
  flowers.clear();
}

void FlowerShopScene::prepareStep(const std::string& name, std::optional<double> delay) {
  // Only an undelayed call clears the shop, and it does so before the bouquet step is prepared. A
  // delayed request leaves the props standing.
  if (name == kBouquet && !delay) clearMiniGame();
  MiniGameScene::prepareStep(name, delay);
}

void FlowerShopScene::gameOver() {
  // After the picking the Next button alone leads on to the bouquet.
  if (step == "pick-flower") {
    // Waits 500 ms, then swaps Home for Next.
    cutSceneTimer = timer(kNextDelayMs, [this] {
      if (homeButton) homeButton->isVisible = false;
      if (nextButton) nextButton->isVisible = true;
      fix_ui();
    });
    return;
  }
  MiniGameScene::gameOver();
}

void FlowerShopScene::endGame() {
  if (homeButton) homeButton->isVisible = false;
  bouquetView_.gameOver();
}

void FlowerShopScene::onButton(const std::string& action) {
  if (action == "next" && step == "pick-flower") {
    if (nextButton) nextButton->isVisible = false;
    prepareStep(kBouquet);
  } else if (action == "done") {
    // Another step's Done doesn't end the game here, though the button is hidden either way.
    if (step == kBouquet) gameOver();
    // Pressed for good: Done acts once.
    if (doneButton) doneButton->isVisible = false;
  }
}

// In the bouquet step, going back is possible only while a popup is open.
bool FlowerShopScene::backAllowed() const { return step != kBouquet || popup != nullptr; }

void FlowerShopScene::onPurchaseItem(int index) {
  if (step == kBouquet) bouquetView_.onPurchaseItem(index);
}

void FlowerShopScene::clearMiniGame() {
  // Runs once a visit, so repeated calls don't touch objects already removed.
  if (cleared_) return;
  cleared_ = true;
  for (auto& pot : pots)
    if (pot.image) pot.image->removeSelf();
  pots.clear();
  for (const engine::ObjectPtr& obj :
       std::initializer_list<engine::ObjectPtr>{basketRef, basket, basketFront})
    if (obj) obj->removeSelf();
  basketRef.reset();
  basket.reset();
  basketFront.reset();
  for (const auto& flower : flowers) flower->removeSelf();
  flowers.clear();
  // An id of 0 means that no listener is registered. Removing it stops the per-frame flight before
  // the sprites go.
  if (updateButterfly) engine().events().removeFrameListener(updateButterfly);
  updateButterfly = 0;
  for (auto& b : butterflies)
    if (b.sprite) b.sprite->removeSelf();
  butterflies.clear();
}

}  // namespace scripts::flower_shop
