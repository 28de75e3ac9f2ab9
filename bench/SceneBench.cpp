// The game's own scenes as a child sees them (the title, the hub with its two customers, the garden shed),
// a whole frame each (a loop turn, then the drawing) on the software path at the design size (704 x 360)
// and twice it (1408 x 720). Next to each, a raw-SDL baseline replays the frame's recorded SDL calls on the
// same renderer with the same textures at the same places, each with the cheapest blend mode that draws it
// right. The counters give both times per frame and their ratio engine / raw.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "GameRun.h"
#include "game/scripts/other/GardenShedScene.h"

namespace {

enum class Where { Title, Hub, Shed };

void go_to(GameRun& run, Where where) {
  if (where == Where::Hub) {
    run.game().global.bonusCollected = 1;
    run.driver().tap(393, 240);  // play
    run.driver().wait(1500);
  } else if (where == Where::Shed) {
    run.engine().scenes().gotoScene(scripts::other::GardenShedScene::kName);
    run.driver().wait(3000);  // the tools have fallen
  }
  run.frame();  // every texture made before timing
}

using Call = engine::Renderer::DrawCall;

// The recorded calls of one frame, drawn straight with SDL.
void replay(SDL_Renderer* r, const std::vector<Call>& calls) {
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const Call& c : calls) {
    SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr);
    const SDL_BlendMode blend = c.cheapestBlend();
    switch (c.kind) {
      case Call::Kind::Fill:
        SDL_SetRenderDrawBlendMode(r, blend);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(r, &c.dst);
        break;
      case Call::Kind::Copy:
        SDL_SetTextureBlendMode(c.texture, blend);
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        if (c.angle != 0 || c.flip != SDL_FLIP_NONE)
          SDL_RenderCopyExF(r, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, nullptr, c.flip);
        else
          SDL_RenderCopyF(r, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
        break;
      case Call::Kind::Triangles:
        if (c.texture)
          SDL_SetTextureBlendMode(c.texture, blend);
        else
          SDL_SetRenderDrawBlendMode(r, blend);
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.data(), static_cast<int>(c.indices.size()));
        break;
      case Call::Kind::Lines:
        SDL_SetRenderDrawBlendMode(r, blend);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderDrawLinesF(r, c.points.data(), static_cast<int>(c.points.size()));
        break;
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
}

double ms_since(std::chrono::steady_clock::time_point start, double n) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
}

// Arg: the scale of the design area.
void BM_Scene(benchmark::State& state, Where where) {
  GameRun run(static_cast<double>(state.range(0)), "scene");
  go_to(run, where);
  const auto engine_start = std::chrono::steady_clock::now();
  for (auto _ : state) run.frame();
  const double engine_ms = ms_since(engine_start, static_cast<double>(state.iterations()));

  std::vector<Call> calls;
  run.renderer().recordNextFrame(&calls);
  run.frame();
  const int n = static_cast<int>(std::max<benchmark::IterationCount>(state.iterations(), 10));
  const auto raw_start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) replay(run.renderer().sdl(), calls);
  const double raw_ms = ms_since(raw_start, n);

  state.counters["engine_ms"] = engine_ms;
  state.counters["raw_ms"] = raw_ms;
  state.counters["engine/raw"] = raw_ms > 0 ? engine_ms / raw_ms : 0;
  state.counters["sdl_calls"] = static_cast<double>(calls.size());
  state.SetLabel(std::to_string(704 * state.range(0)) + " x " + std::to_string(360 * state.range(0)));
}
BENCHMARK_CAPTURE(BM_Scene, title, Where::Title)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, hub, Where::Hub)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, shed, Where::Shed)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
