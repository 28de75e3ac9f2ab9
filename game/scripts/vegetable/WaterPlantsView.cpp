/*
 * Carries the watering from the pump to the ripe crops. prepare plants a crop in each hole, slides
 * a resting can in and activates the pump; onPumped later swaps that can for the working one. From
 * then on the zones over the holes drive the step: their callbacks start and stop the pour, and
 * each completed stretch of pouring calls update, which counts it, shrinks the hole and grows the
 * crop. cleanUp cancels the tweens and timers, whose callbacks use this view and its can.
 */
#include "game/scripts/vegetable/WaterPlantsView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/RakeView.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

namespace {
constexpr double kCanX = 431, kCanY = 288, kCanScale = 0.65;
// The resting and the working can share scale and anchor, so one can replace the other on the
// spot. The fractions are divided as doubles, giving about 0.90 and 0.41; whole-number division
// would give 0.
constexpr double kCanAnchorX = 87.0 / 97.0, kCanAnchorY = 31.0 / 75.0;
constexpr const char* kCanImage = "images/scene_4_1/water_can.png";
constexpr const char* kEmitter = "WaterCan";
}  // namespace

const WaterPlantsView::Crop& WaterPlantsView::crop(const std::string& item) {
  static const std::array<std::pair<const char*, Crop>, 5> table = {{
      {"strawberry", {{"crops_strawbery_1.png", "crops_strawbery_2.png", "crops_strawbery_3.png"}, 10}},
      {"lettuce", {{"crops_lettuce_1.png", "crops_lettuce_2.png", "crops_lettuce_3.png"}, 4}},
      {"pumpkin", {{"crops_pumpkin_1.png", "crops_pumpkin_2.png", "crops_pumpkin_3.png"}, -2}},
      {"cauliflower", {{"crops_cauliflower_1.png", "crops_cauliflower_2.png", "crops_cauliflower_3.png"}, 4}},
      {"cabbage", {{"crops_cabbage_1.png", "crops_cabbage_2.png", "crops_cabbage_3.png"}, 4}},
  }};
  for (const auto& [name, c] : table)
    if (item == name) return c;
  // The last row is the fallback, so cabbage must stay last in the table.
  return table.back().second;
}

// phase counts from 1 and the images from 0, so phase must lie between 1 and 3.
PlantPhase WaterPlantsView::createTree(int phase) {
  auto& g = *garden_;
  auto group = g.engine().stage().newGroup(g.view.get());
  group->name = "crop";
  auto picture = g.engine().stage().newImage(
      group.get(), "images/scene_2_1/" + crop(g.item).images[static_cast<std::size_t>(phase - 1)]);
  picture->anchorY = 1;
  picture->name = "crop_" + std::to_string(phase);
  return {group, {}};
}

void WaterPlantsView::prepare(MiniGameScene& s) {
  garden_ = &static_cast<VegetableScene&>(s);
  auto& g = *garden_;
  auto& engine = g.engine();
  count = 0;
  g.trees.clear();
  waterCount.assign(g.pots.size(), 0);
  // Added to the hole's y, which grows downward: in a hole at 200 a strawberry stands at 210 and a
  // pumpkin at 198.
  const double offset = crop(g.item).yOffset;
  for (const auto& hole : g.pots) {
    auto plant = LivePlant::createLivePlant(g, g.item, hole.image->x, hole.image->y + offset, false, 1, 3,
                                            [this](int phase) { return createTree(phase); });
    plant->setPlantedPhase(0);
    g.trees.push_back(std::move(plant));
  }

  waterCanRef = createWaterCan();
  // The can's final place is already set, so the tween runs to it from beyond the right edge. The
  // pump is activated only once the can has arrived.
  engine.tweens().from(waterCanRef, {.x = g.geometry().right + waterCanRef->contentBounds().width()},
                       {.time = 1000, .easing = engine::easing::outQuad, .tag = kTag, .onComplete = [this] {
                          if (garden_->pump) garden_->rake().activate(*garden_->pump, [this] { onPumped(); });
                        }});
  // Comes before the zones, which take their drop point from can->target().
  createSeedBag();

  int index = 0;
  for (const auto& hole : g.pots) {
    // A tick comes after 2000 ms and a crop takes three, so 6 seconds of pouring ripen one; five
    // crops make up the 15 waterings.
    auto zone = TrunelLib::kids_kit::PositionDetector::create(
        engine, *g.view, hole.image->x, hole.image->y - 50, 50, 85, can->target(), &g, kWateringMs, kPerCrop);
    zone->index = ++index;
    zone->name = "crop";
    g.positionDetectors.push_back(std::move(zone));
  }
}

std::shared_ptr<engine::Image> WaterPlantsView::createWaterCan() {
  auto& g = *garden_;
  auto image = g.engine().stage().newImage(g.view.get(), kCanImage);
  image->name = "water_can_resting";
  image->anchorX = kCanAnchorX;
  image->anchorY = kCanAnchorY;
  image->xScale = image->yScale = kCanScale;
  image->x = kCanX;
  image->y = kCanY;
  return image;
}

void WaterPlantsView::createSeedBag() {
  auto& g = *garden_;
  const auto& geo = g.geometry();
  can = PouringTool::make(g, {.image = kCanImage,
                              .homeX = geo.right - 80,
                              .homeY = geo.centerY + 20,
                              .anchorX = kCanAnchorX,
                              .anchorY = kCanAnchorY,
                              .scale = kCanScale,
                              .offsetX = 0,
                              .offsetY = -30,
                              .dropDx = -50,
                              .dropDy = 80,
                              .tag = "water-can",
                              .emitter = kEmitter,
                              .particleType = "Water135",
                              .spoutDx = -38,
                              .spoutDy = 44,
                              .fallMsPerPx = 3.54});
  can->image->name = "water_can";
  can->image->isVisible = false;
  can->installDrag(g);
  can->tool->onReleased = [this](double x, double y) { onReleased(x, y); };
  can->watchZones(
      garden_->currentIndex, [this](TrunelLib::kids_kit::PositionDetector& zone) { failedPutSeeds(zone); },
      [this](TrunelLib::kids_kit::PositionDetector& zone) { putSeeds(zone); });
}

void WaterPlantsView::setPosition(double x, double y) {
  if (!can) return;
  can->image->x = x;
  can->image->y = y;
  // The tool's return point and the spec's home are separate copies of the same place, so both
  // must move with the image.
  can->tool->returnX = x;
  can->tool->returnY = y;
  can->spec.homeX = x;
  can->spec.homeY = y;
  can->updateFertPosition();
}

void WaterPlantsView::onPumped() {
  auto& g = *garden_;
  // Each toBack goes below the one before, so the last call ends lowest: background, then resting
  // can, then pump.
  if (g.pump) g.pump->toBack();
  if (waterCanRef) waterCanRef->toBack();
  if (g.bg) g.bg->toBack();
  waterTimer = g.timerOn(can->image, kCanReadyMs, [this] {
    can->image->isVisible = true;
    waterCanRef->isVisible = false;
    setPosition(waterCanRef->x, waterCanRef->y);
  });
}

void WaterPlantsView::putSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  can->startPour(*garden_, zone, -60, kPourStartMs, "vege_watering_loop");
}

void WaterPlantsView::stopPour() { can->stopPour(*garden_); }

void WaterPlantsView::failedPutSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  // Only the pour over this zone stops; the zone's timer keeps what was poured so far.
  if (!can || can->pd != &zone) return;
  stopPour();
  can->pd = nullptr;
}

void WaterPlantsView::update(TrunelLib::kids_kit::PositionDetector& zone) {
  auto& g = *garden_;
  auto& engine = g.engine();
  // Zones count from 1. An index of 0 would wrap to a huge value and be caught by the check below.
  const auto hole = static_cast<std::size_t>(zone.index - 1);
  if (hole >= g.pots.size() || hole >= g.trees.size()) return;
  ++count;
  const int times = ++waterCount[hole];
  // Gives 0.51 after one watering and 0.01 after two; the third would give -0.49, which max holds
  // at 0.01.
  const double scale = std::max(0.01, 1.01 - 0.5 * times);
  engine.tweens().to(g.pots[hole].image, {.xScale = scale, .yScale = scale}, {.time = 1000, .tag = kTag});
  if (times == kPerCrop) {
    auto* z = &zone;
    lastWateringTimer = g.timerOn(can->image, 2000, [this, z] {
      z->cleanUp();
      // The can may have moved on in these two seconds, so only a pour over this same zone is
      // stopped.
      if (can && can->pd == z) {
        stopPour();
        can->pd = nullptr;
      }
    });
  }
  const double r = 100.0 * g.random(1, 10);
  g.trees[hole]->grow(1000, r, r + 500);
  // A seed that is fading or faded is already below 1, so the fade starts only once.
  if (const auto& seed = g.pots[hole].plant1; seed && seed->alpha >= 1)
    engine.tweens().to(seed, {.alpha = 0.01}, {.time = 1000, .tag = kTag});
  g.playSound("vege_grow");
  if (g.progress) g.progress->set(static_cast<double>(count) / kWaterings);
  if (count == kWaterings) {
    stopPour();
    can->pd = nullptr;
    can->taskComplete();
  }
}

void WaterPlantsView::onReleased(double x, double y) { can->releaseCan(*garden_, *this, x, y); }

void WaterPlantsView::gameOver() {
  // Locked before the base class takes over; onStepPrepared locks again and lifts the lock a
  // second into the next step.
  garden_->lockScarecrow();
  StepView::gameOver();
}

void WaterPlantsView::cleanUp() {
  if (!garden_) return;
  auto& engine = garden_->engine();
  engine.tweens().cancel(std::string(kTag));
  if (can) can->remove(engine);
  can.reset();
  garden_->cleanUpPositionDetectors();
  // The timer's callback relies on can, which is empty by now.
  engine.timers().cancel(waterTimer);
  garden_->game.particles().stopEmitter(kEmitter);
  engine.timers().cancel(lastWateringTimer);
}

}  // namespace scripts::vegetable
