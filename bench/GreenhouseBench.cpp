// One frame of the greenhouse while the valve's water runs (five jets playing, their water particles
// flowing) and the fan turns at full speed: the loop turn and the offscreen drawing, at the design size
// and at twice it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "engine/particles/Particles.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/PlantScene02.h"

namespace {

using scripts::green_house::PlantScene02;

class GreenhouseRun {
 public:
  explicit GreenhouseRun(double scale) : run_(scale, "greenhouse") {}

  // The staked crops with the mended valve, opened as a player would, and the fan switched on.
  PlantScene02& waterWithTheFanOn() {
    auto& d = run_.driver();
    run_.game().global.vegeName = "tomato";
    run_.engine().scenes().gotoScene(PlantScene02::kName);
    auto& g = *dynamic_cast<PlantScene02*>(run_.engine().scenes().current());
    g.prepareStep(PlantScene02::kWoodStick);
    g.prepareStep(PlantScene02::kWater);
    run_.game().global.irrigationFixed = true;
    d.wait(100);
    d.tap(scripts::Valve::kX, scripts::Valve::kY);
    d.tap(g.geometry().centerX, 60);
    d.wait(3600);  // the jets start 3 s after the valve opens; the fan is at full speed long before
    return g;
  }

  std::size_t liveParticles() { return run_.game().particles().liveParticles(); }
  double fanSpeed() { return run_.game().global.ventSpeed; }
  void frame(bool draw) {
    if (draw) {
      run_.frame();
    } else {
      run_.engine().frame(run_.engine().frameMs());
    }
  }

 private:
  GameRun run_;
};

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_GreenhouseJetsAndFan(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 704.0;
  GreenhouseRun run(scale);
  auto& greenhouse = run.waterWithTheFanOn();
  const bool draw = state.range(1) != 0;
  if (run.liveParticles() == 0) state.SkipWithError("no water flows");
  if (run.fanSpeed() < 720) state.SkipWithError("the fan is not at full speed");
  for (auto _ : state) run.frame(draw);
  int jets = 0;
  for (const auto& jet : greenhouse.jets) jets += jet && jet->isVisible ? 1 : 0;
  state.counters["jets"] = jets;
  state.counters["particles"] = static_cast<double>(run.liveParticles());
  state.SetLabel(std::to_string(state.range(0)) + " x " + std::to_string(state.range(0) * 360 / 704) +
                 (draw ? ", drawn" : ", loop only"));
}
// A second of the water (60 frames), well inside the six seconds the jets run.
BENCHMARK(BM_GreenhouseJetsAndFan)
    ->Args({704, 1})
    ->Args({1408, 1})
    ->Args({704, 0})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
