/*
 * Sows one seed in each hole with a draggable bag. prepare() picks a seed kind, makes the bag and
 * lays a numbered zone over each hole. A firing zone reaches putSeeds(), whose pour calls
 * onSeedsPut() to place the seed and count it. The fifth seed marks the bag's task complete.
 */
#include "game/scripts/vegetable/PutSeedsView.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

void PutSeedsView::prepare(MiniGameScene& s) {
  garden_ = &static_cast<VegetableScene&>(s);
  auto& g = *garden_;
  const auto& geo = g.geometry();
  // The kind is drawn once per visit, because the bag, emitter, particles and seed pictures must
  // all agree on it.
  kind = g.random(1, 3);
  count = 0;
  bag = PouringTool::make(g, {.image = "images/scene_2_1/seed_bag_" + std::to_string(kind) + ".png",
                              .homeX = geo.right - 80,
                              .homeY = geo.centerY + 80,
                              .offsetX = -30,
                              .offsetY = -30,
                              .dropDx = -24,
                              .dropDy = 50,
                              .tag = "seeds-bag",
                              .emitter = emitter(),
                              .particleType = "SeedParticle" + std::to_string(kind) + "_Vege",
                              .spoutDx = -18,
                              .spoutDy = 24,
                              .fallMsPerPx = 5.68});
  bag->image->name = "seed_bag";
  // The bag already sits in its optional here, which matters because the drag handlers keep a
  // pointer to it.
  bag->installDrag(g);
  bag->tool->onReleased = [this](double x, double y) { onReleased(x, y); };
  bag->watchZones(g.currentIndex,
                  [this](TrunelLib::kids_kit::PositionDetector& zone) { failedPutSeeds(zone); });

  int index = 0;
  for (const auto& hole : g.pots) {
    // The zone's centre is 40 above the hole's foot, and later steps undo that offset. For a hole
    // at y 230 the zone is at 190, the burst at 230 and the seed's foot at 226.
    auto zone = TrunelLib::kids_kit::PositionDetector::create(
        g.engine(), *g.view, hole.image->x, hole.image->y - 40, 80, 70, bag->target(), &g, 33, 1);
    // Zones count from 1, so zone 1 belongs to pots[0].
    zone->index = ++index;
    zone->name = "hole";
    g.positionDetectors.push_back(std::move(zone));
  }
}

void PutSeedsView::putSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  // After cleanUp() there is no bag, and a late zone is ignored.
  if (!bag) return;
  bag->pour(
      *garden_, zone, kStartMs, kCompleteMs,
      [this](TrunelLib::kids_kit::PositionDetector& z) {
        Common::createParticleEffects(*garden_, "FertEffect", z.x, z.y + 40, 1000);
        garden_->playSound("vege_seed_in");
      },
      [this](TrunelLib::kids_kit::PositionDetector& z) { onSeedsPut(z); });
}

void PutSeedsView::failedPutSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (bag) bag->leaveZone(*garden_, zone);
}

void PutSeedsView::onSeedsPut(TrunelLib::kids_kit::PositionDetector& zone) {
  auto& g = *garden_;
  ++count;
  auto seed =
      g.engine().stage().newImage(g.view.get(), "images/scene_2_1/seed_" + std::to_string(kind) + ".png");
  seed->name = "seed";
  seed->anchorY = 1;
  seed->x = zone.x;
  seed->y = zone.y + 36;
  g.engine().tweens().from(seed, {.xScale = 0.01, .yScale = 0.01}, {.time = 1000, .tag = kTag});
  // The seed is stored with its hole so that it can be found there after this step; the range
  // check guards the shift from 1-based to 0-based.
  if (zone.index >= 1 && zone.index <= static_cast<int>(g.pots.size())) g.pots[zone.index - 1].plant1 = seed;
  g.playSound("all_seed_show");
  if (g.progress) g.progress->set(static_cast<double>(count) / kHoles);
  if (count == kHoles) {
    g.lockScarecrow();
    bag->taskComplete();
  }
  // The new seed was drawn on top, so the bag is raised over it again and the interface over both.
  bag->image->toFront();
  Common::uiToFront(g);
}

void PutSeedsView::onReleased(double x, double y) { bag->release(*garden_, *this, x, y); }

void PutSeedsView::gameOver() {
  garden_->lockScarecrow();
  StepView::gameOver();
}

void PutSeedsView::cleanUp() {
  if (!garden_) return;
  auto& engine = garden_->engine();
  engine.tweens().cancel(std::string(kTag));
  garden_->cleanUpPositionDetectors();
  // The emitter's name is built from `kind`, which still holds this visit's value.
  garden_->game.particles().stopEmitter(emitter());
  // remove() must come before reset(), since the ids of the pending timers are kept in the bag.
  if (bag) bag->remove(engine);
  bag.reset();
}

}  // namespace scripts::vegetable
