/*
 * Pours fertiliser into each hole and leaves a heap there. prepare creates the bag and then one
 * zone per hole that tests for the bag's target; a zone that fires leads through putSeeds to the
 * bag's pour, whose last callback, onSeedsPut, counts the hole and places the heap. The last hole
 * completes the bag's task. cleanUp removes the bag and the zones, while the heaps stay in the
 * scene's view.
 */
#include "game/scripts/green-house/FertView.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/green-house/PlantScene02.h"

namespace scripts::green_house {

void FertView::prepare(MiniGameScene& s) {
  greenhouse_ = &static_cast<PlantScene02&>(s);
  auto& g = *greenhouse_;
  const auto& geo = g.geometry();
  putSeedsCount = 0;
  currentIndex = 0;
  bag = PouringTool::make(g, {.image = "images/scene_5_1/fertilize_bag.png",
                              .homeX = geo.right - 80,
                              .homeY = geo.centerY + 55,
                              .offsetX = -30,
                              .offsetY = -30,
                              .dropDx = -24,
                              .dropDy = 50,
                              .tag = "seeds-bag",
                              .emitter = "Fertilizer",
                              .particleType = "FertilizerParticle",
                              .spoutDx = -18,
                              .spoutDy = 24,
                              .fallMsPerPx = 4.68});
  bag->image->name = "fertilize_bag";
  bag->installDrag(g);
  bag->tool->onReleased = [this](double x, double y) { bag->release(*greenhouse_, *this, x, y); };
  bag->watchZones(currentIndex,
                  [this](TrunelLib::kids_kit::PositionDetector& zone) { failedPutSeeds(zone); });
  int index = 0;
  // A zone lies kZoneRise above its hole: for a hole at y 200 it is at 180. Code that draws at the
  // hole adds the rise back.
  for (const auto& hole : g.holes) {
    auto zone = TrunelLib::kids_kit::PositionDetector::create(g.engine(), *g.view, hole.image->x,
                                                              hole.image->y - kZoneRise, kZoneWidth,
                                                              kZoneHeight, bag->target(), &g, 33, 1);
    zone->index = ++index;
    zone->name = "hole";
    g.positionDetectors.push_back(std::move(zone));
  }
}

// The first callback shows the effect and plays the sound; the second does the counting, so a hole
// counts when pour reports it finished.
void FertView::putSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (!bag) return;
  bag->pour(
      *greenhouse_, zone, kStartMs, kCompleteMs,
      [this](TrunelLib::kids_kit::PositionDetector& z) {
        Common::createParticleEffects(*greenhouse_, "FertEffect", z.x, z.y + kZoneRise, 1000);
        greenhouse_->playSound("green_fertilize");
      },
      [this](TrunelLib::kids_kit::PositionDetector& z) { onSeedsPut(z); });
}

void FertView::failedPutSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (bag) bag->leaveZone(*greenhouse_, zone);
}

void FertView::onSeedsPut(TrunelLib::kids_kit::PositionDetector& zone) {
  auto& g = *greenhouse_;
  ++putSeedsCount;
  auto heap = g.engine().stage().newImage(g.view.get(), "images/scene_5_1/fertilize_particle.png");
  heap->name = "fertilizer_heap";
  // Held at its bottom edge, the heap grows upwards out of the hole.
  heap->anchorY = 1;
  heap->x = zone.x;
  heap->y = zone.y + kZoneRise + 6;
  g.engine().tweens().from(heap, {.xScale = 0.01, .yScale = 0.01}, {.time = 1000, .tag = kTag});
  // Zone indices start at 1 and the holes at 0.
  const auto hole = static_cast<std::size_t>(zone.index - 1);
  if (hole < g.holes.size()) g.holes[hole].plant1 = heap;
  g.playSound("all_seed_show");
  // The second hole gives 0.4 and the fifth a full bar, so the 5.0 must agree with kHoleCount.
  if (g.progress) g.progress->set(putSeedsCount / 5.0);
  if (putSeedsCount == GHCommon::kHoleCount) bag->taskComplete();
  // The new heap was added on top of the view. The bag is raised above it first, then the buttons
  // above the bag.
  bag->image->toFront();
  Common::uiToFront(g);
}

void FertView::cleanUp() {
  if (!greenhouse_) return;
  auto& engine = greenhouse_->engine();
  engine.tweens().cancel(std::string(kTag));
  GHCommon::cleanUpPositionDetectors(*greenhouse_);
  greenhouse_->game.particles().stopEmitter("Fertilizer");
  if (bag) bag->remove(engine);
  // The empty bag makes later calls of putSeeds and failedPutSeeds do nothing.
  bag.reset();
}

}  // namespace scripts::green_house
