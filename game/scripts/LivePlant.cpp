/*
 * Builds a plant as a stack of phase objects on one spot and moves it along by changing their
 * alpha. growPhase counts from 1 while trees counts from 0, so trees[growPhase - 1] is the phase
 * shown and trees[growPhase] the one to come. Growth advances growPhase at once but sets isRipe
 * only when the fade-in ends, and a tap harvests only after that. Tween, tap and timer callbacks
 * hold weak pointers, so none of them keeps a plant alive.
 */
#include "game/scripts/LivePlant.h"

#include <random>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Common.h"
#include "game/scripts/Global.h"
#include "game/scripts/Tool.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts {

namespace {
// Both ends are included, so lo must not exceed hi.
int randomInt(engine::Engine& engine, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine.random());
}
}  // namespace

std::shared_ptr<LivePlant> LivePlant::createLivePlant(KitScene& scene, const std::string& item, double x,
                                                      double y, bool stickVisible, double scale,
                                                      int phaseCount, const PhaseBuilder& makePhase,
                                                      PlantHarvest* harvest) {
  auto& engine = scene.engine();
  std::shared_ptr<LivePlant> plant(new LivePlant(scene, item));
  plant->harvest_ = harvest;
  plant->stick = engine.stage().newImage(scene.view.get(), "images/scene_5_1/stick.png");
  plant->stick->name = "stick";
  plant->stick->anchorY = 1;
  plant->stick->x = x;
  plant->stick->y = y;
  plant->stick->xScale = plant->stick->yScale = scale;
  plant->stick->isVisible = stickVisible;
  for (int i = 1; i <= phaseCount; ++i) {
    PlantPhase phase = makePhase(i);
    // A phase without an object is left out and the later ones move down, so phaseCount() can be
    // smaller than the count asked for.
    if (!phase.object) continue;
    phase.object->x = x;
    phase.object->y = y;
    if (i > 1) phase.object->alpha = 0;
    engine.log().print("create tree, index and fruits: " + std::to_string(i) + " " +
                       std::to_string(phase.fruits.size()));
    plant->trees.push_back(std::move(phase));
  }
  // A default for plants whose last phase is the ripe one. An owner with a further "picked" phase
  // has to lower it, since collectVege() shows the fourth phase after harvesting the third.
  plant->ripePhase = plant->phaseCount();
  engine.log().print("vegeNameTail");
  // object() reads the first phase, so a plant without phases must return before the listener is
  // attached.
  if (plant->trees.empty()) return plant;
  std::weak_ptr<LivePlant> weak = plant;
  plant->object()->addTapListener([weak](const engine::TapEvent&) {
    const auto p = weak.lock();
    return p && p->collectVege();
  });
  return plant;
}

// With n = 0 no phase is current, and the next grow() fades in phase 1 with nothing to fade out.
void LivePlant::setPlantedPhase(int n) {
  for (int i = 1; i <= phaseCount(); ++i) trees[i - 1].object->alpha = i == n ? 1 : 0.01;
  isRipe = n == ripePhase;
  growPhase = n;
}

void LivePlant::grow(double time, double delay, std::optional<double> delay2) {
  auto& engine = scene_.engine();
  engine.log().print("tree:grow " + std::to_string(time) + " " + std::to_string(delay) + " " +
                     std::to_string(growPhase));
  if (growPhase >= ripePhase) return;
  // With growPhase 2, current is trees[1] and next is trees[2]; with growPhase 0 there is no
  // current.
  const engine::ObjectPtr current = growPhase >= 1 ? trees[growPhase - 1].object : nullptr;
  const engine::ObjectPtr next = trees[growPhase].object;
  if (current) current->alpha = 1;
  next->alpha = 0;
  growFruits(growPhase + 1, 500, delay);
  if (current) scene_.markRes(engine.tweens().to(current, {.alpha = 0.01}, {.time = time, .delay = delay}));
  std::weak_ptr<LivePlant> weak = weak_from_this();
  scene_.markRes(engine.tweens().to(next, {.alpha = 1},
                                    {.time = time, .delay = delay2.value_or(delay), .onComplete = [weak] {
                                       // By the time the fade ends growPhase has already moved on,
                                       // so with ripePhase 3 the step from 2 to 3 passes this
                                       // test, while a lone step from 1 to 2 does not.
                                       if (const auto p = weak.lock(); p && p->growPhase == p->ripePhase)
                                         p->isRipe = true;
                                     }}));
  ++growPhase;
}

// A phase out of range is ignored. The random extra delay is drawn per fruit, so they pop up one
// after another: a draw of 10 adds 300 ms.
void LivePlant::growFruits(int phase, double time, double delay) {
  if (phase < 1 || phase > phaseCount()) return;
  auto& engine = scene_.engine();
  for (const auto& fruit : trees[phase - 1].fruits)
    engine.tweens().to(fruit, {.xScale = 1, .yScale = 1},
                       {.time = time, .delay = delay + randomInt(engine, 1, 100) * 30.0});
}

// Stretches the third phase to 1.15 of its height, then brings it back. The second tween starts as
// the first ends: with delay 500 they run at 500 to 700 ms and 700 to 900 ms. Plants with fewer
// than three phases don't move.
void LivePlant::bounce(double delay) {
  if (phaseCount() < 3) return;
  auto& tweens = scene_.engine().tweens();
  const auto& third = trees[2].object;
  transitions.push_back(tweens.to(third, {.xScale = 1, .yScale = 1.15},
                                  {.time = 200, .delay = delay, .easing = engine::easing::outBack}));
  transitions.push_back(tweens.to(third, {.xScale = 1, .yScale = 1}, {.time = 200, .delay = delay + 200}));
}

void LivePlant::hint() {
  bounce(0);
  bounce(500);
}

// Cancels the former timer first, so a repeated call doesn't leave two running. The plant needs at
// least one phase, because the timer is tied to object().
void LivePlant::createHintTimer() {
  cancelHintTimer();
  std::weak_ptr<LivePlant> weak = weak_from_this();
  hintTimer = scene_.engine().timers().performWithDelay(
      object(), 3000,
      [weak] {
        if (const auto p = weak.lock()) p->hint();
      },
      0);
}

void LivePlant::cancelHintTimer() {
  scene_.engine().timers().cancel(hintTimer);
  hintTimer = {};
}

bool LivePlant::collectVege() {
  auto& engine = scene_.engine();
  engine.log().print("collect vege...");
  if (!harvest_ || !harvest_->harvestReady) return false;
  cancelHintTimer();
  // The tap is used up even when there is nothing to pick. The harvest works on fixed phases, the
  // crop in the third and the picked plant in the fourth, and collected keeps a second tap from
  // counting again.
  if (!isRipe || collected || growPhase != 3 || phaseCount() < 4) return true;
  trees[2].object->alpha = 0;
  trees[3].object->alpha = 1;
  collected = true;
  auto& game = scene_.game;
  game.load_helper().AudioUtils.playSound(
      game.global.soundPath("all_collect_vege_0" + std::to_string(randomInt(engine, 1, 6))));
  const int pieces = item_ == "tomato" ? 3 : item_ == "aubergine" ? 1 : 2;
  const auto& plant = *object();
  for (int i = 1; i <= pieces; ++i) {
    auto piece =
        engine.stage().newImage(scene_.view.get(), "images/scene_5_1/vegetable/" + item_ +
                                                       (item_ == "pepper" ? vegeNameTail : "") + ".png");
    piece->x = plant.x;
    // Pieces start one above another: the first 50 above the plant's y, the third 70.
    piece->y = plant.y - 40 - 10 * i;
    piece->rotation = randomInt(engine, 1, 360);
    // Without physics or a basket the piece stays where it was placed, and the harvest still
    // counts.
    if (!harvest_->physics || !harvest_->basket) continue;
    auto body = harvest_->physics->addBody(
        piece, engine::BodyType::Dynamic,
        engine::FixtureDef{.density = 1, .friction = 1, .bounce = 0, .radius = 3.75});
    if (!body) continue;
    body.setAngularDamping(10);
    const auto& basket = *harvest_->basket;
    const double top = basket.y - basket.contentBounds().height() / 2;
    // The throw scales with the distance to the basket's top edge. A basket 100 to the right gives
    // a sideways speed of 142; a top 50 below the piece gives 2 * 50 - 700 = -600, so the piece
    // rises first.
    body.setLinearVelocity((basket.x - piece->x) * 1.42, (top - piece->y) * 2 - 700);
  }
  if (harvest_->basketFront) harvest_->basketFront->toFront();
  ++harvest_->harvest;
  if (harvest_->progress2 && harvest_->holes > 0)
    harvest_->progress2->set(static_cast<double>(harvest_->harvest) / harvest_->holes);
  // The end is tested first, so with a single hole the only harvest calls gameOver and not
  // onFirstVegeCollected.
  if (harvest_->harvest == harvest_->holes) {
    if (harvest_->gameOver) harvest_->gameOver();
  } else if (harvest_->harvest == 1 && harvest_->onFirstVegeCollected) {
    harvest_->onFirstVegeCollected();
  }
  return true;
}

}  // namespace scripts
