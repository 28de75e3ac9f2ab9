// One frame of the sorting conveyor with the belt full and fruits lying in both crates: the belt and the
// physics world stepping its riding sensors and resting fruits, the remover at work, then the offscreen
// drawing, at the design size and at twice it. Time per iteration is time per frame.
#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "game/scripts/orchard/SortingScene.h"

namespace {

using scripts::orchard::SortingScene;

// The conveyor a few seconds in (the belt full), with `sorted` fruits put into their crates by a finger.
SortingScene& fillConveyor(GameRun& run, int sorted) {
  auto& d = run.driver();
  run.game().global.vegeName = "apple";
  run.engine().scenes().gotoScene(SortingScene::kName);
  auto& s = *dynamic_cast<SortingScene*>(run.engine().scenes().current());
  d.wait(6000);
  for (int tries = 0; s.score < sorted && tries < 2000; ++tries) {
    for (const auto& child : std::vector<engine::ObjectPtr>(s.view->children())) {
      auto fruit = std::dynamic_pointer_cast<engine::Image>(child);
      if (!fruit || fruit->path.find("/fruit_") == std::string::npos || fruit->name == "fruit") continue;
      const auto b = fruit->contentBounds();
      const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
      if (x < s.geometry().left + 30 || x > s.geometry().right - 30 || y > SortingScene::kFruitY + 20)
        continue;
      d.touch(x, y);
      const double crate = fruit->name.empty() ? SortingScene::kGoodCrateX : SortingScene::kBadCrateX;
      d.move(crate, SortingScene::kCrateY);
      d.release(crate, SortingScene::kCrateY);
      break;
    }
    d.wait(100);
  }
  d.wait(2000);  // the sorted fruits come to rest in their crates
  return s;
}

// Arguments: the window width (704 or 1408) and whether the frame is drawn (1) or only run (0).
void BM_SortingBeltFull(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 704.0;
  GameRun run(scale, "sorting");
  auto& s = fillConveyor(run, 15);
  const bool draw = state.range(1) != 0;
  if (s.score < 15 || !s.physics || !s.physics->running()) state.SkipWithError("the conveyor did not fill");
  for (auto _ : state) {
    if (draw)
      run.frame();
    else
      run.engine().frame(run.engine().frameMs());
  }
  state.counters["bodies"] = static_cast<double>(s.physics->bodyCount());
  state.counters["in_crates"] = static_cast<double>(s.inBoxFruits.size());
}
BENCHMARK(BM_SortingBeltFull)->Args({704, 1})->Args({1408, 1})->Args({704, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
