// One frame of the vegetable garden while the watering can pours over a crop (water particles flowing,
// the crows and clouds moving): the loop turn and the offscreen drawing, at the design size and at twice
// it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "game/scripts/vegetable/PutSeedsView.h"
#include "game/scripts/vegetable/RakeView.h"
#include "game/scripts/vegetable/VegetableScene.h"
#include "game/scripts/vegetable/WaterPlantsView.h"

namespace {

using scripts::vegetable::VegetableScene;

// Rakes, sows and pumps as a player would, then holds the can over the first crop.
VegetableScene& pour_over_first_crop(GameRun& run) {
  auto& d = run.driver();
  auto& g = run.enter<VegetableScene>("pumpkin");
  d.wait(1100);
  auto& rake = g.rake();
  double fx = rake.rake->x, fy = rake.rake->y;
  d.touch(fx, fy);
  const auto zones = g.positionDetectors;
  for (const auto& zone : zones) {
    const auto b = rake.square->contentBounds();
    fx += zone->x - (b.xMin + b.xMax) / 2;
    fy += zone->y - (b.yMin + b.yMax) / 2;
    d.move(fx, fy);
    d.wait(50);
  }
  d.release(fx, fy);
  d.wait(2100);
  auto& bag = *g.putSeeds().bag;
  d.touch(bag.image->x, bag.image->y);
  for (const auto& hole : g.pots) {
    d.move(hole.image->x - bag.spec.dropDx - bag.spec.offsetX,
           hole.image->y - 40 - bag.spec.dropDy - bag.spec.offsetY);
    d.wait(1100);
  }
  d.release(0, 0);
  d.wait(3100);  // the watering step, whose pump answers once the resting can has slid in
  d.tap(g.pump->x, g.pump->y - 20);
  d.wait(8000);
  auto& can = *g.waterPlants().can;
  d.touch(can.image->x, can.image->y);
  const auto& first = g.pots.front();
  d.move(first.image->x - can.spec.dropDx - can.spec.offsetX,
         first.image->y - 50 - can.spec.dropDy - can.spec.offsetY);
  d.wait(1000);  // the water flows; the first watering comes a second later
  return g;
}

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_GardenWatering(benchmark::State& state) {
  GameRun run(width_scale(state), "garden");
  auto& garden = pour_over_first_crop(run);
  time_flowing_frames(state, run);
  state.counters["watering_step"] = garden.step == "water-plants" ? 1 : 0;
}
// A second of the pour (60 frames), so that every variant measures the water flowing.
BENCHMARK(BM_GardenWatering)
    ->Args({704, 1})
    ->Args({1408, 1})
    ->Args({704, 0})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
