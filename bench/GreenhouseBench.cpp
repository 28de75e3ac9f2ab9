// One frame of the greenhouse while the valve's water runs (five jets playing, their water particles
// flowing) and the fan turns at full speed: the loop turn and the offscreen drawing, at the design size
// and at twice it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/PlantScene02.h"

namespace {

using scripts::green_house::PlantScene02;

// The staked crops with the mended valve, opened as a player would, and the fan switched on.
PlantScene02& water_with_the_fan_on(GameRun& run) {
  auto& d = run.driver();
  auto& g = run.enter<PlantScene02>("tomato");
  g.prepareStep(PlantScene02::kWoodStick);
  g.prepareStep(PlantScene02::kWater);
  run.game().global.irrigationFixed = true;
  d.wait(100);
  d.tap(scripts::Valve::kX, scripts::Valve::kY);
  d.tap(g.geometry().centerX, 60);
  d.wait(3600);  // the jets start 3 s after the valve opens; the fan is at full speed long before
  return g;
}

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_GreenhouseJetsAndFan(benchmark::State& state) {
  GameRun run(width_scale(state), "greenhouse");
  auto& greenhouse = water_with_the_fan_on(run);
  if (run.game().global.ventSpeed < 720) state.SkipWithError("the fan is not at full speed");
  time_flowing_frames(state, run);
  int jets = 0;
  for (const auto& jet : greenhouse.jets) jets += jet && jet->isVisible ? 1 : 0;
  state.counters["jets"] = jets;
}
// A second of the water (60 frames), well inside the six seconds the jets run.
BENCHMARK(BM_GreenhouseJetsAndFan)
    ->Args({704, 1})
    ->Args({1408, 1})
    ->Args({704, 0})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
