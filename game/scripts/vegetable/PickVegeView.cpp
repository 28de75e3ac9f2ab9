/*
 * Runs the harvest from ripe crops to a full basket. prepare() starts physics, makes the ripe
 * crops touchable and sets up the basket with a sensor inside it. collectFlower() then tweens a
 * plucked crop to the basket without gravity and hands it to physics on arrival. The harvest count
 * and the scarecrow's state together drive the progress bar, and whichever is finished last calls
 * gameOver().
 */
#include "game/scripts/vegetable/PickVegeView.h"

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "game/Game.h"
#include "game/scripts/GameObject.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

namespace {
constexpr engine::CollisionFilter kFilter{.categoryBits = 1, .maskBits = 0xFFFF, .groupIndex = 0};
}

// The scarecrow counts as one more crop, so five crops make each share 1/6.
double PickVegeView::cropShare() const { return 1.0 / (static_cast<double>(garden_->trees.size()) + 1); }

void PickVegeView::prepare(MiniGameScene& s) {
  garden_ = &static_cast<VegetableScene&>(s);
  auto& g = *garden_;
  auto& engine = g.engine();
  count = 0;
  ended = false;
  block_touch = false;
  if (!g.physics) g.physics = std::make_unique<engine::Physics>(engine);
  g.physics->start();
  g.physics->setGravity(0, 72);

  soundPlayed_.assign(g.trees.size(), false);
  for (std::size_t i = 0; i < g.trees.size(); ++i) {
    auto& plant = *g.trees[i];
    plant.setPlantedPhase(3);
    // A plant with fewer than three phases has no trees[2], so it gets neither hint nor listener.
    if (plant.phaseCount() < 3) continue;
    const auto& ripe = plant.trees[2].object;
    ripe->name = "ripe_crop";
    auto hint = FOCommon::attachHint(engine, ripe, 1.05);
    hint->setHintActive(true);
    g.cropHints.push_back(hint);
    ripe->addTouchListener([this, i](const engine::TouchEvent& e) { return collectFlower(i, e); });
  }

  g.basket = createBasket();
  // The sensor sits 10 above the basket's position, the same point the crops fly to. It reports
  // contacts without blocking them, and collectFlower() recognises it by its name.
  auto trigger = engine.stage().newRect(g.view.get(), g.basket->x, g.basket->y - 10, 20, 20);
  trigger->name = "trigger";
  trigger->alpha = 0;
  g.physics->addBody(trigger, engine::BodyType::Static,
                     engine::FixtureDef{.filter = kFilter, .isSensor = true});
  g.trigger = trigger;
  g.flowers.clear();
  // The scarecrow may have been dressed before this step began; its share is then shown from the
  // start.
  if (g.scarecrow && g.scarecrow->done && g.progress) g.progress->set(cropShare());
}

std::shared_ptr<engine::Image> PickVegeView::createBasket() {
  auto& g = *garden_;
  auto& stage = g.engine().stage();
  // The new basket takes the place of the one laid out by the raking step; the fallback numbers
  // equal that step's own position.
  const double x = g.basketRef ? g.basketRef->x : 385, y = g.basketRef ? g.basketRef->y : 202;
  auto back = stage.newImage(g.view.get(), "images/scene_2_1/basket_b.png");
  back->name = "basket";
  back->x = x;
  back->y = y;
  back->alpha = 0;
  g.basketFront = stage.newImage(g.view.get(), "images/scene_2_1/basket_f.png");
  g.basketFront->name = "basket_front";
  g.basketFront->x = x;
  g.basketFront->y = y;
  auto fixtures = GameObject::bodyFixtures(g.engine(), "physics.basket", "basket-front-2");
  // One filter for basket, sensor and crops lets them all meet: category 1 is within the mask
  // 0xFFFF.
  for (auto& f : fixtures) f.filter = kFilter;
  if (!fixtures.empty()) g.physics->addBody(back, engine::BodyType::Static, fixtures);
  return back;
}

bool PickVegeView::collectFlower(std::size_t crop, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return true;
  auto& g = *garden_;
  // Returning false leaves the touch unconsumed while the popup is open or the view is blocked.
  if (g.popup || block_touch) return false;
  if (crop < g.cropHints.size() && g.cropHints[crop]) g.cropHints[crop]->clearHint();
  auto& plant = *g.trees[crop];
  // A crop counts once; later touches on it are consumed without effect.
  if (plant.collected) return true;
  plant.collected = true;
  g.playSound("fruit_pull");
  auto& engine = g.engine();
  // The phase group stands on the crop's foot: it flies and falls as one.
  const auto flying = plant.trees[2].object->parent() ? plant.trees[2].object : nullptr;
  const engine::ObjectPtr piece = flying;
  if (!piece) return true;
  piece->rotation = g.random(-5, 5);
  if (auto body = g.physics->addBody(
          piece, engine::BodyType::Dynamic,
          engine::FixtureDef{.density = 1, .friction = 1, .bounce = 0, .filter = kFilter, .radius = 3})) {
    body.setAngularDamping(10);
    body.setAngularVelocity(0);
    body.setLinearVelocity(10, 0);
    // Gravity is switched off for this body during the flight, so that it does not pull against
    // the tweens. The last tween's completion sets the scale back to 1 and the crop drops.
    body.setGravityScale(0);
  }
  piece->toFront();
  const double bx = g.basket->x, by = g.basket->y - 10;
  // x and y run as separate tweens because their easings differ: outBack carries y past its target
  // before settling, which bends the path.
  engine.tweens().to(piece, {.x = bx}, {.time = 1000, .easing = engine::easing::outQuad, .tag = kTag});
  engine.tweens().to(piece, {.y = by}, {.time = 1000, .easing = engine::easing::outBack, .tag = kTag});
  engine.tweens().to(piece, {.xScale = 0.6, .yScale = 0.6},
                     {.time = 1000, .tag = kTag, .onComplete = [this, p = piece.get()] {
                        auto& garden = *garden_;
                        // The body is looked up afresh on landing, and nothing is done if the
                        // physics or the body has gone.
                        if (garden.physics)
                          if (auto body = garden.physics->body(*p)) body.setGravityScale(1);
                        // Each toBack() goes beneath the ones before it, so the order counts.
                        // After crops A and B the stack from the bottom is background, back
                        // basket, A, B, which leaves the crops inside the basket, behind its front
                        // picture.
                        for (auto it = garden.flowers.rbegin(); it != garden.flowers.rend(); ++it)
                          (*it)->toBack();
                        if (garden.basketRef) garden.basketRef->toBack();
                        if (garden.bg) garden.bg->toBack();
                      }});
  g.flowers.push_back(piece);
  g.physics->addCollisionListener(piece, [this, crop](const engine::CollisionEvent& e) {
    // A crop can touch the sensor more than once as it settles; the flag keeps its sound to one.
    if (e.phase != "began" || crop >= soundPlayed_.size() || soundPlayed_[crop]) return;
    if (!e.other || e.other->name != "trigger") return;
    soundPlayed_[crop] = true;
    garden_->playSound("all_collect_vege_0" + std::to_string(garden_->random(1, 6)));
  });

  ++count;
  const bool dressed = g.scarecrow && g.scarecrow->done;
  // With five crops, three picked and the scarecrow dressed, the bar shows 4/6.
  if (g.progress) g.progress->set((count + (dressed ? 1 : 0)) * cropShare());
  // The last crop ends the step only if the scarecrow is dressed. Otherwise the scarecrow's hint
  // is switched on and onScarecrowDone() ends the step later.
  if (count == static_cast<int>(g.trees.size())) {
    if (dressed)
      gameOver();
    else if (g.scarecrow)
      g.scarecrow->setHintActive(true);
  }
  return true;
}

void PickVegeView::onScarecrowDone() {
  auto& g = *garden_;
  if (g.progress) g.progress->set((count + 1) * cropShare());
  if (count == static_cast<int>(g.trees.size())) gameOver();
}

void PickVegeView::gameOver() {
  // prepare() clears the flag, so the step can end again on the next visit.
  if (ended) return;
  ended = true;
  garden_->lockScarecrow();
  StepView::gameOver();
}

void PickVegeView::cleanUp() {
  // Without an earlier prepare() there is no garden to clean.
  if (!garden_) return;
  auto& g = *garden_;
  // Flight tweens hold `this` in their completion callback, so they are cancelled along with the
  // step.
  g.engine().tweens().cancel(std::string(kTag));
  // The physics object is paused and kept; the next prepare() finds it and starts it again.
  if (g.physics) g.physics->pause();
  if (g.progress) g.progress->init(ProgressBar::kEmpty);
  count = 0;
}

}  // namespace scripts::vegetable
