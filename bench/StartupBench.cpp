// The start-up on a fresh install, headless: from constructing the engine (with its offscreen renderer
// and the game) to the title screen's first drawn frame. Time per iteration is the time to the title. A
// headless engine waits for the answers of the requests the start-up makes (the remote configuration's
// first): with the network the figure holds those waits (here the services host's name failing to
// resolve), offline every request fails at once and it is the game's own start-up.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "game/scripts/FirstScreenScene.h"

namespace {

// Arg: offline (1) or with the network (0).
void BM_StartupToTitle(benchmark::State& state) {
  const bool offline = state.range(0) != 0;
  int frames = 0;
  for (auto _ : state) {
    auto run = std::make_unique<GameRun>("startup", GameRunOptions{.boot = false, .offline = offline});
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
  state.SetLabel(offline ? "offline" : "network");
}
BENCHMARK(BM_StartupToTitle)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
