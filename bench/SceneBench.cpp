// The game's own scenes as a child sees them (the title, the hub with its two customers, the garden shed,
// and the busiest frame of each mini-game), a whole frame each (a loop turn, then the drawing) on the
// software path at the design size (704 x 360) and twice it (1408 x 720). Beside the engine's time:
// - uncached: the same frames with cached groups drawn plain, as every group drew before they existed;
// - changed: the same frames with only what changed drawn again, as a window draws them (the last one
//   checked against the same frame drawn whole);
// - raw: a raw-SDL baseline replaying the frame's recorded SDL calls on the same renderer with the same
//   textures at the same places, each with the cheapest blend mode that draws it right;
// - floor: every object of the scene drawn plain once more, each with the cheapest blend and unrotated:
//   what the scene's pictures cost drawn by SDL at the least, without pictures of cached groups.
// The counters give the times per frame (the thread's CPU time, which a busy machine does not stretch as
// it does the wall clock) and the ratios engine / raw and engine / floor.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BusyFrames.h"
#include "GameRun.h"
#include "game/scripts/other/GardenShedScene.h"

namespace {

enum class Where { Title, Hub, Shed, Watering, JetsAndFan, FullConveyor, Bouquet };

// The error, or nothing.
std::optional<std::string> go_to(GameRun& run, Where where) {
  switch (where) {
    case Where::Title:
      break;
    case Where::Hub:
      run.game().global.bonusCollected = 1;
      run.driver().tap(393, 240);  // play
      run.driver().wait(1500);
      break;
    case Where::Shed:
      run.engine().scenes().gotoScene(scripts::other::GardenShedScene::kName);
      run.driver().wait(3000);  // the tools have fallen
      break;
    case Where::Watering:
      busy::pour_over_first_crop(run);
      if (run.game().particles().liveParticles() == 0) return "no water flows";
      break;
    case Where::JetsAndFan:
      busy::water_with_the_fan_on(run);
      if (run.game().particles().liveParticles() == 0) return "no water flows";
      break;
    case Where::FullConveyor:
      busy::fill_conveyor(run, 15);
      break;
    case Where::Bouquet:
      if (auto error = busy::open_the_bouquet(run)) return error;
      break;
  }
  run.frame();  // every texture and picture made before timing
  run.frame();
  return std::nullopt;
}

using Call = engine::Renderer::DrawCall;

// The recorded calls of one frame, drawn straight with SDL; at the floor every copy is unrotated.
void replay(SDL_Renderer* r, const std::vector<Call>& calls, bool floor) {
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
        if (!floor && (c.angle != 0 || c.flip != SDL_FLIP_NONE))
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

// The CPU time of this thread, in ms.
double thread_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Time per frame of n loop turns with their drawing.
double frames_ms(GameRun& run, int n) {
  const double start = thread_ms();
  for (int i = 0; i < n; ++i) run.frame();
  return (thread_ms() - start) / n;
}

// Time per frame of n loop turns drawing only what changed; adds the pixels drawn to `pixels`.
double changed_frames_ms(GameRun& run, int n, double& pixels) {
  const double start = thread_ms();
  for (int i = 0; i < n; ++i) {
    const auto frames = run.renderer().stats().frames;
    run.changedFrame();
    if (run.renderer().stats().frames != frames) pixels += double(run.renderer().stats().redrawnPixels);
  }
  return (thread_ms() - start) / n;
}

// The frame's pixels as drawn.
std::vector<Uint32> frame_pixels(GameRun& run) {
  SDL_Renderer* r = run.renderer().sdl();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

// The largest difference of a colour channel between two frames.
int worst_difference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int worst = a.size() == b.size() ? 0 : 255;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (const int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
  return worst;
}

// Time per replay of the recorded frame.
double replay_ms(GameRun& run, const std::vector<Call>& calls, int n, bool floor) {
  const double start = thread_ms();
  for (int i = 0; i < n; ++i) replay(run.renderer().sdl(), calls, floor);
  return (thread_ms() - start) / n;
}

std::vector<Call> record_frame(GameRun& run) {
  std::vector<Call> calls;
  run.renderer().recordNextFrame(&calls);
  run.frame();
  return calls;
}

// Arg: the scale of the design area. 60 frames an iteration: a second of play, which the busiest
// frames last.
void BM_Scene(benchmark::State& state, Where where) {
  GameRun run(static_cast<double>(state.range(0)), "scene");
  if (auto error = go_to(run, where)) {
    state.SkipWithError(error->c_str());
    return;
  }
  constexpr int kFrames = 60;
  double engine_ms = 0, uncached_ms = 0, changed_ms = 0, changed_pixels = 0;
  int worst = 0;
  for (auto _ : state) {
    changed_ms += changed_frames_ms(run, kFrames, changed_pixels);
    const std::vector<Uint32> in_parts = frame_pixels(run);
    run.renderer().draw(run.engine().stage());
    worst = std::max(worst, worst_difference(in_parts, frame_pixels(run)));
    engine_ms += frames_ms(run, kFrames);
    run.renderer().setGroupCaching(false);
    uncached_ms += frames_ms(run, kFrames);
    run.renderer().setGroupCaching(true);
    run.frame();  // the pictures made again
    run.frame();
  }
  const double iterations = static_cast<double>(state.iterations());
  engine_ms /= iterations;
  uncached_ms /= iterations;
  changed_ms /= iterations;
  // A cached group's picture may differ by 2 where it blends, as drawn plain.
  if (worst > 2) state.SkipWithError("the frame drawn in parts differs from the whole one");

  const std::vector<Call> calls = record_frame(run);
  run.renderer().setGroupCaching(false);
  const std::vector<Call> plain = record_frame(run);
  run.renderer().setGroupCaching(true);
  const double raw_ms = replay_ms(run, calls, kFrames, false);
  const double floor_ms = replay_ms(run, plain, kFrames, true);

  state.counters["engine_ms"] = engine_ms;
  state.counters["uncached_ms"] = uncached_ms;
  state.counters["changed_ms"] = changed_ms;
  // What of the frame a changed frame draws, on average.
  state.counters["changed_share"] =
      changed_pixels / (iterations * kFrames * 704 * 360 * double(state.range(0) * state.range(0)));
  state.counters["raw_ms"] = raw_ms;
  state.counters["engine/raw"] = raw_ms > 0 ? engine_ms / raw_ms : 0;
  state.counters["floor_ms"] = floor_ms;
  state.counters["engine/floor"] = floor_ms > 0 ? engine_ms / floor_ms : 0;
  state.counters["sdl_calls"] = static_cast<double>(calls.size());
  state.SetLabel(std::to_string(704 * state.range(0)) + " x " + std::to_string(360 * state.range(0)));
}
BENCHMARK_CAPTURE(BM_Scene, title, Where::Title)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, hub, Where::Hub)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, shed, Where::Shed)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, garden_watering, Where::Watering)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, greenhouse_jets_and_fan, Where::JetsAndFan)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, orchard_full_conveyor, Where::FullConveyor)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, flower_bouquet, Where::Bouquet)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
