/*
 * Turns the active leaves of the shop's plants grey and lets the player cut them with draggable
 * scissors. Preparing fades each active leaf over to its grey twin, lays a detector zone on it and
 * notes the pair in leaves_, then a finished hold of the cutting point in a zone comes back
 * through update. There the leaf drops, the count in the shared scene moves on, and the last cut
 * sets taskOk, which turns the next release of the scissors into their exit. The scissors must
 * exist before the zones, since every zone watches the tool's target.
 */
#include "game/scripts/flower-shop/CutGreyView.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::flower_shop {

void CutGreyView::prepare(MiniGameScene& s) {
  shop_ = &static_cast<FlowerShopScene&>(s);
  auto& shop = *shop_;
  auto& engine = shop.engine();
  taskOk = false;
  leaves_.clear();
  for (auto& plant : shop.trees) plant.plant->setPlantedPhase(3);
  buildScissors();

  shop.greyTotal = 0;
  for (auto& plant : shop.trees) {
    for (auto& leaf : plant.leaves) {
      if (!leaf.active) continue;
      ++shop.greyTotal;
      leaf.grey->isVisible = true;
      // Grey fades in and green fades out on separate random delays of 100 to 1000 ms, so the
      // leaves don't change in step.
      leaf.grey->alpha = 0.01;
      engine.tweens().to(leaf.grey, {.alpha = 1},
                         {.time = 1000, .delay = 100.0 * shop.random(1, 10), .tag = kTag});
      engine.tweens().to(leaf.green, {.alpha = 0.01},
                         {.time = 1000, .delay = 100.0 * shop.random(1, 10), .tag = kTag});
      const auto b = leaf.grey->contentBounds();
      auto zone = TrunelLib::kids_kit::PositionDetector::create(
          engine, *shop.view, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, leaf.grey->width(),
          leaf.grey->height(), tool->target, &shop, 33, 1);
      // Counts from 1 within the leaf's own plant, so two plants can give the same index; leaves_
      // is therefore keyed by the zone's address. The stored leaf pointers hold only while
      // plant.leaves isn't resized.
      zone->index = static_cast<int>(&leaf - plant.leaves.data()) + 1;
      zone->name = "grey";
      leaves_[zone.get()] = &leaf;
      shop.positionDetectors.push_back(std::move(zone));
    }
  }
  shop.cut = 0;
}

void CutGreyView::buildScissors() {
  auto& shop = *shop_;
  auto& engine = shop.engine();
  auto& graphics = shop.game.load_helper().GraphicsHelper;
  const auto& geo = shop.geometry();
  shop.scissor = engine.stage().newGroup(shop.view.get());
  auto& group = *shop.scissor;
  group.name = "scissors";
  blade2 = graphics.newImage("images/scene_4_1/scissors_2.png");
  blade2->name = "scissors_2";
  group.insert(blade2);
  blade2->anchorX = 51.0 / 92.0;
  blade2->anchorY = 0.25;
  blade2->rotation = 15;
  blade1 = graphics.newImage("images/scene_4_1/scissors_1.png");
  blade1->name = "scissors_1";
  group.insert(blade1);
  blade1->anchorX = 17.0 / 31.0;
  blade1->anchorY = 0.4;
  blade1->rotation = -15;
  // This tiny invisible rectangle, not the whole scissors picture, is what the zones test against.
  // As a child of the group it moves along with the blades.
  cuttingPoint = engine.stage().newRect(&group, -34, 0, 4, 4);
  cuttingPoint->name = "cutting_point";
  cuttingPoint->alpha = 0;

  const double restX = geo.centerX + 130, restY = geo.centerY + 53;
  // Parks the scissors a full group width beyond the right edge until the timer below slides them
  // to restX.
  group.x = geo.right + group.contentBounds().width();
  group.y = restY;
  tool = Tool::new_(engine, shop.scissor);
  tool->offsetX = -28;
  tool->offsetY = -31;
  tool->returnX = restX;
  tool->returnY = restY;
  tool->target = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(cuttingPoint);
  tool->wateringActive() = true;
  tool->hint = FOCommon::attachHint(engine, shop.scissor);
  tool->hint->setHintActive(true);
  shop.timerOn(shop.scissor, kScissorsWaitMs, [this, scissors = shop.scissor.get(), restX] {
    tool->enterTransition = shop_->engine().tweens().to(
        scissors->ptr(), {.x = restX}, {.time = kSlideInMs, .easing = engine::easing::outQuad});
  });

  tool->onTouched = [this](double x, double y) {
    tool->superOnTouched(x, y);
    tool->hint->setHintActive(false);
    shop_->scissor->toFront();
    Common::uiToFront(*shop_);
  };
  // Once taskOk is set, letting go sends the scissors away; before that they take the usual
  // release and their hint comes back.
  tool->onReleased = [this](double x, double y) {
    if (taskOk) {
      shop_->toolLeaves(*tool, *this);
      return;
    }
    tool->superOnReleased(x, y);
    tool->hint->setHintActive(true);
  };
}

void CutGreyView::update(TrunelLib::kids_kit::PositionDetector& zone) {
  const auto it = leaves_.find(&zone);
  if (it == leaves_.end()) return;
  FlowerLeaf& leaf = *it->second;
  // Erased before anything else happens, so a second report from the same zone finds nothing and
  // the leaf counts once.
  leaves_.erase(it);
  auto& shop = *shop_;
  auto& engine = shop.engine();
  ++shop.cut;
  engine.tweens().to(leaf.grey, {.y = shop.geometry().bottom + 100},
                     {.time = 6000, .easing = engine::easing::outQuad, .tag = kTag});
  engine.tweens().to(leaf.grey, {.rotation = 3.0 * shop.random(-10, 10)}, {.time = 1000, .tag = kTag});
  leaf.grey->toFront();
  play();
  zone.cleanUp();
  // With five grey leaves, the second cut sets the bar to 2 / 5 = 0.4.
  if (shop.progress && shop.greyTotal > 0) shop.progress->set(static_cast<double>(shop.cut) / shop.greyTotal);
  shop.playSound("flower_scissors");
  shop.playSound("flower_leafs");
  if (shop.cut == shop.greyTotal) {
    if (tool->hint) tool->hint->hint();
    // Must be set before releaseIfLetGo, because onReleased reads it to choose between leaving and
    // returning.
    taskOk = true;
    tool->releaseIfLetGo();
  }
}

void CutGreyView::play() {
  auto& tweens = shop_->engine().tweens();
  // The opening tween is delayed by exactly the closing time, so the two follow each other: blade1
  // goes from -15 to -5 and back within 500 ms.
  auto snip = [&tweens](const std::shared_ptr<engine::Image>& blade, double closed, double open) {
    tweens.to(blade, {.rotation = closed}, {.time = 250, .tag = "tool"});
    tweens.to(blade, {.rotation = open}, {.time = 250, .delay = 250, .tag = "tool"});
  };
  snip(blade1, -5, -15);
  snip(blade2, 5, 15);
}

void CutGreyView::hideGrey() {
  for (auto& plant : shop_->trees)
    for (auto& leaf : plant.leaves)
      if (leaf.grey) leaf.grey->isVisible = false;
}

void CutGreyView::cleanUp() {
  // Without a prepared scene there is nothing to undo.
  if (!shop_) return;
  shop_->engine().tweens().cancel(std::string(kTag));
  shop_->cleanUpPositionDetectors();
  leaves_.clear();
  hideGrey();
  shop_->greyTotal = 0;
  shop_->cut = 0;
}

}  // namespace scripts::flower_shop
