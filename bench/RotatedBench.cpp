// Rotated copies of one alpha-blended texture, as the customers' limbs and the water drops are drawn,
// three ways on each renderer: one SDL_RenderCopyExF a copy, one SDL_RenderGeometry quad a copy, and all
// the quads in one SDL_RenderGeometry batch. Renderers: the offscreen software one at 1408 x 720, and a
// window's default and software renderers where a display is there (skipped otherwise). Time per
// iteration is time per frame of `count` copies (a 96 x 48 pixel limb each), including the clear.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

enum class Way { CopyEx, QuadEach, OneBatch };
enum class Target { Offscreen, WindowDefault, WindowSoftware };

struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  explicit Canvas(Target target) {
    if (target == Target::Offscreen) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 1408, 720, 32, SDL_PIXELFORMAT_RGB888);
      renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
      window = SDL_CreateWindow("bench", 0, 0, 1408, 720, SDL_WINDOW_HIDDEN);
      if (window)
        renderer =
            SDL_CreateRenderer(window, -1, target == Target::WindowSoftware ? SDL_RENDERER_SOFTWARE : 0);
    }
    if (!renderer) return;
    SDL_Surface* limb = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const double dx = (x - 31.5) / 32, dy = (y - 15.5) / 16;
        const Uint8 a = dx * dx + dy * dy < 1 ? 255 : 0;
        static_cast<Uint32*>(limb->pixels)[y * limb->pitch / 4 + x] =
            SDL_MapRGBA(limb->format, 220, 150 + y * 2, 90 + x, a);
      }
    texture = SDL_CreateTextureFromSurface(renderer, limb);
    SDL_FreeSurface(limb);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~Canvas() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) {
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
};

// The four corners of copy i, turned by its angle about its centre.
void quad(int i, double angle, SDL_FPoint out[4]) {
  const float cx = static_cast<float>(100 + (i * 97) % 1200), cy = static_cast<float>(100 + (i * 53) % 520);
  const double r = angle * std::numbers::pi / 180;
  const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  const float hw = 48, hh = 24;
  const float x[4] = {-hw, hw, hw, -hw}, y[4] = {-hh, -hh, hh, hh};
  for (int k = 0; k < 4; ++k) out[k] = {cx + x[k] * c - y[k] * s, cy + x[k] * s + y[k] * c};
}

void draw_frame(SDL_Renderer* r, SDL_Texture* t, Way way, int count, double turn) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (int i = 0; i < count; ++i) {
    const double angle = std::fmod(i * 37 + turn, 360);
    if (way == Way::CopyEx) {
      SDL_FPoint p[4];
      quad(i, 0, p);
      const SDL_FRect dst{p[0].x, p[0].y, 96, 48};
      SDL_RenderCopyExF(r, t, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
      continue;
    }
    SDL_FPoint p[4];
    quad(i, angle, p);
    const int base = static_cast<int>(v.size());
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) v.push_back({p[k], {255, 255, 255, 255}, uv[k]});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (way == Way::QuadEach) {
      SDL_RenderGeometry(r, t, v.data(), 4, idx.data() + 0, 6);
      v.clear();
      idx.clear();
    }
  }
  if (way == Way::OneBatch)
    SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  SDL_RenderFlush(r);
}

void BM_RotatedCopies(benchmark::State& state, Target target, Way way) {
  Canvas canvas(target);
  if (!canvas.renderer || !canvas.texture) {
    state.SkipWithError("no such renderer here");
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(canvas.renderer, &info);
  const int count = static_cast<int>(state.range(0));
  double turn = 0;
  for (auto _ : state) {
    draw_frame(canvas.renderer, canvas.texture, way, count, turn += 3);
    if (canvas.window) {
      // Read one pixel back, so an accelerated renderer finishes the frame inside the timing.
      Uint32 pixel = 0;
      const SDL_Rect one{0, 0, 1, 1};
      SDL_RenderReadPixels(canvas.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
  }
  state.SetLabel(info.name);
}
BENCHMARK_CAPTURE(BM_RotatedCopies, offscreen_copy_ex, Target::Offscreen, Way::CopyEx)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, offscreen_quad_each, Target::Offscreen, Way::QuadEach)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, offscreen_one_batch, Target::Offscreen, Way::OneBatch)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_default_copy_ex, Target::WindowDefault, Way::CopyEx)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_default_quad_each, Target::WindowDefault, Way::QuadEach)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_default_one_batch, Target::WindowDefault, Way::OneBatch)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_software_copy_ex, Target::WindowSoftware, Way::CopyEx)->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_software_quad_each, Target::WindowSoftware, Way::QuadEach)
    ->Arg(60);
BENCHMARK_CAPTURE(BM_RotatedCopies, window_software_one_batch, Target::WindowSoftware, Way::OneBatch)
    ->Arg(60);

}  // namespace
