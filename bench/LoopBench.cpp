// One frame of the engine's loop with 10,000 running tweens and 10,000 repeating timers, on the virtual
// clock. Time per iteration is time per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/Engine.h"

namespace {

void BM_TweensAndTimers(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("plantivo-bench-loop-" + std::to_string(::getpid()));
  {
    engine::EngineConfig config;
    config.headless = true;
    config.documents = dir;
    config.resources = dir;
    config.epoch = 1'700'000'000;
    config.seed = 1;
    engine::Engine engine(config);
    engine.log().setMuted(true);
    long fired = 0;
    // Tweens last 500 to 1499 ms and timers wait 10 to 209 ms, so their ends and calls are spread
    // over many frames instead of falling on one.
    for (int i = 0; i < 10'000; ++i) {
      auto r = engine.stage().newRect(nullptr, i % 480, i % 320, 4, 4);
      engine::TweenOptions opts;
      opts.time = 500 + i % 1000;
      opts.iterations = 0;
      opts.easing = engine::easing::inOutQuad;
      engine.tweens().to(r, {.x = 480.0 - i % 480, .rotation = 360.0, .alpha = 0.2}, opts);
      engine.timers().performWithDelay(
          10 + i % 200, [&fired] { ++fired; }, 0);
    }
    // The set-up above stays outside the timed loop.
    for (auto _ : state) engine.frame(engine.frameMs());
    // An average: 30,000 calls over 60 frames would show as 500.
    state.counters["timer calls/frame"] = double(fired) / state.iterations();
  }
  // The block above has ended, so the engine is gone before its folder is removed; the error code
  // keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_TweensAndTimers)->Unit(benchmark::kMillisecond);

}  // namespace
