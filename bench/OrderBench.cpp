// One scripted order of each mini-game, from the hub to its paid coin, on the virtual clock: the loop
// alone as the driver steps it headless, and with every frame drawn offscreen at the design size. Each
// iteration plays the order on a freshly started game (the start-up not timed); the counter is the
// virtual seconds played per real second. Real time includes the waits for the profile's saves to reach
// the disk (each is synced); the second counter is per second of this thread's CPU time, without them.
#include <benchmark/benchmark.h>

#include <ctime>

#include "GameRun.h"
#include "Orders.h"

namespace {

using orders::MiniGame;

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Arg: whether every frame is drawn (1) or only run (0).
void BM_Order(benchmark::State& state, MiniGame game, const char* item) {
  const Frames frames = state.range(0) != 0 ? Frames::Drawn : Frames::Undrawn;
  double virtual_ms = 0, cpu_s = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<GameRun>("order", GameRunOptions{.frames = frames});
    const double start = run->nowMs();
    const double cpu_start = thread_cpu_seconds();
    state.ResumeTiming();
    const auto error = orders::play(*run, game, item);
    state.PauseTiming();
    cpu_s += thread_cpu_seconds() - cpu_start;
    virtual_ms += run->nowMs() - start;
    run.reset();
    state.ResumeTiming();
    if (error) {
      state.SkipWithError(error->c_str());
      break;
    }
  }
  state.counters["virtual_s"] = virtual_ms / 1000 / static_cast<double>(state.iterations());
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtual_ms / 1000, benchmark::Counter::kIsRate);
  state.counters["virtual_s_per_cpu_s"] = cpu_s > 0 ? virtual_ms / 1000 / cpu_s : 0;
  state.SetLabel(std::string(item) + (frames == Frames::Drawn ? ", drawn 704 x 360" : ", loop only"));
}
// Loop only and drawn, timed in real time.
void both_ways(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_Order, garden, MiniGame::Garden, "pumpkin")->Apply(both_ways);
BENCHMARK_CAPTURE(BM_Order, flower, MiniGame::Flower, "rose")->Apply(both_ways);
BENCHMARK_CAPTURE(BM_Order, greenhouse, MiniGame::Greenhouse, "tomato")->Apply(both_ways);
BENCHMARK_CAPTURE(BM_Order, orchard, MiniGame::Orchard, "apple")->Apply(both_ways);

}  // namespace
