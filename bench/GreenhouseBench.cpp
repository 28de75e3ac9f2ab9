// One frame of the greenhouse while the valve's water runs (five jets playing, their water particles
// flowing) and the fan turns at full speed: the loop turn and the offscreen drawing, at the design size
// and at twice it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "BusyFrames.h"
#include "GameRun.h"

namespace {

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_GreenhouseJetsAndFan(benchmark::State& state) {
  GameRun run(width_scale(state), "greenhouse");
  auto& greenhouse = busy::water_with_the_fan_on(run);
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
