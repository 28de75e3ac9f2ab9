// The start-up on a fresh install, headless: from constructing the engine (with its offscreen renderer
// and the game) to the title screen's first drawn frame. Time per iteration is the time to the title.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "game/scripts/FirstScreenScene.h"

namespace {

void BM_StartupToTitle(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    auto run = std::make_unique<GameRun>("startup", GameRunOptions{.boot = false});
    run->start();
    frames = 0;
    do {
      run->frame();  // a loop turn, then its drawing: the first with the title current is the one timed
      ++frames;
    } while (run->scene() != scripts::FirstScreenScene::kName && frames < 600);
    state.PauseTiming();
    if (run->scene() != scripts::FirstScreenScene::kName) state.SkipWithError("no title after 10 s");
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToTitle)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
