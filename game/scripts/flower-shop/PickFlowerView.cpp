/*
 * Makes the blooms tappable and flies each tapped one into the basket. The touch handler hands the
 * plant to collectFlower, which starts the flight, stores the bloom in the scene's flowers for
 * later removal and raises picked. That counter both shifts the landing place and ends the step at
 * kBlooms.
 */
#include "game/scripts/flower-shop/PickFlowerView.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"

namespace scripts::flower_shop {

void PickFlowerView::prepare(MiniGameScene& s) {
  shop_ = &static_cast<FlowerShopScene&>(s);
  auto& shop = *shop_;
  auto& engine = shop.engine();
  for (std::size_t i = 0; i < shop.trees.size(); ++i) {
    auto& plant = shop.trees[i];
    const auto& bloom = plant.bloom();
    plant.hint = FOCommon::attachHint(engine, bloom, 1.05);
    plant.hint->setHintActive(true);
    FlowerShopScene* owner = &shop;
    // The listener keeps an index, not a reference, and checks it against the current size, so a
    // cleared plant list does no harm. Touch phases other than Began are swallowed.
    bloom->addTouchListener([this, owner, i](const engine::TouchEvent& e) {
      if (e.phase != engine::TouchPhase::Began || i >= owner->trees.size()) return true;
      return collectFlower(owner->trees[i]);
    });
  }
  shop.basket = FOCommon::createSprite(shop, "images/scene_4_1/basket_b.png", kBasketX, kBasketY);
  shop.basket->name = "basket_carrier";
  // Stays hidden, as basketRef from the sowing step already shows the same picture at this place.
  shop.basket->isVisible = false;
  shop.basketFront = FOCommon::createSprite(shop, "images/scene_4_1/basket_f.png", kBasketX, kBasketY);
  shop.basketFront->name = "basket_front";
  shop.flowers.clear();
  picked = 0;
}

bool PickFlowerView::collectFlower(FlowerPlant& plant) {
  auto& shop = *shop_;
  if (plant.hint) plant.hint->clearHint();
  // A bloom counts once; further taps only clear its hint.
  if (plant.collected) return true;
  plant.collected = true;
  shop.playSound("fruit_pull");
  const auto& bloom = plant.bloom();
  bloom->rotation = -45;
  bloom->xScale = bloom->yScale = 0.75;
  // Longer ways take longer: a bloom at x 255 gets 600 ms, one at x 85 gets 778.5 ms.
  const double t = flightMs(bloom->x);
  bloom->toFront();
  auto& tweens = shop.engine().tweens();
  const double lift = shop.random(100, 120), rest = shop.random(49, 51);
  // The rise takes 60% of the flight and the fall the rest, while the x tween below spans both.
  // For the third bloom picked is still 2, so it lands 10 higher, 10 further right and 6 degrees
  // less tilted, give or take the random spread.
  tweens.to(bloom, {.y = kBasketY - lift}, {.time = 0.6 * t, .easing = engine::easing::outSine});
  tweens.to(bloom, {.y = kBasketY + rest - 5.0 * picked},
            {.time = 0.4 * t, .delay = 0.6 * t, .easing = engine::easing::inSine});
  tweens.to(
      bloom,
      {.x = kBasketX + shop.random(29, 31) + 5.0 * picked, .rotation = -shop.random(59, 61) + 3.0 * picked},
      {.time = t});
  shop.flowers.push_back(bloom);
  // Follows the bloom's own toFront, so the basket's front covers the stems that land in it.
  if (shop.basketFront) shop.basketFront->toFront();
  ++picked;
  if (shop.progress) shop.progress->set(static_cast<double>(picked) / kBlooms);
  if (picked == kBlooms) gameOver();
  return true;
}

void PickFlowerView::cleanUp() {
  if (!shop_) return;
  shop_->engine().tweens().cancel(std::string(kTag));
  if (shop_->progress) shop_->progress->init(ProgressBar::kEmpty);
  picked = 0;
}

}  // namespace scripts::flower_shop
