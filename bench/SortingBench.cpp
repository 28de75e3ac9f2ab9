// One frame of the sorting conveyor with the belt full and fruits lying in both crates: the belt and the
// physics world stepping its riding sensors and resting fruits, the remover at work, then the offscreen
// drawing, at the design size and at twice it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "BusyFrames.h"
#include "GameRun.h"

namespace {

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_SortingBeltFull(benchmark::State& state) {
  GameRun run(width_scale(state), "sorting");
  auto& s = busy::fill_conveyor(run, 15);
  const bool draw = state.range(1) != 0;
  if (s.score < 15 || !s.physics || !s.physics->running()) state.SkipWithError("the conveyor did not fill");
  for (auto _ : state) run.frame(draw);
  state.counters["bodies"] = static_cast<double>(s.physics->bodyCount());
  state.counters["in_crates"] = static_cast<double>(s.inBoxFruits.size());
}
BENCHMARK(BM_SortingBeltFull)->Args({704, 1})->Args({1408, 1})->Args({704, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
