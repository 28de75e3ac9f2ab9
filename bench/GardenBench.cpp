// One frame of the vegetable garden while the watering can pours over a crop (water particles flowing,
// the crows and clouds moving): the loop turn and the offscreen drawing, at the design size and at twice
// it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "BusyFrames.h"
#include "GameRun.h"

namespace {

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_GardenWatering(benchmark::State& state) {
  GameRun run(width_scale(state), "garden");
  auto& garden = busy::pour_over_first_crop(run);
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
