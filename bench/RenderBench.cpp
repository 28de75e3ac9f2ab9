// Updates and draws a tree of moving, turning, alpha-blended sprites (a 64 x 64 texture drawn at 32 x 32)
// into a 704 x 360 offscreen software surface. Time per iteration is time per frame.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <random>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "engine/render/Renderer.h"

namespace {

// One sprite with its own motion: vx, vy and spin are added once per frame, not per second, and
// phase shifts its alpha wave so that the sprites do not fade in step.
struct Mover {
  std::shared_ptr<engine::Sprite> sprite;
  double vx, vy, spin, phase;
};

class Scene {
 public:
  explicit Scene(int count)
      : dir_(std::filesystem::temp_directory_path() / ("plantivo-bench-" + std::to_string(::getpid()))),
        files_(dir_, dir_, log_),
        stage_(files_, screen_, log_) {
    // The folder and the picture must exist before the sheet below names ball.png.
    std::filesystem::create_directories(dir_);
    make_texture(dir_ / "ball.png");
    screen_.setPixelSize(704, 360);
    renderer_ = engine::Renderer::offscreen(screen_, files_, log_);
    auto sheet = stage_.newImageSheet("ball.png", {{0, 0, 64, 64}});
    // The fixed seed gives each run the same sprites and speeds, so timings stay comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < count; ++i) {
      auto s = stage_.newSprite(nullptr, sheet, {{.name = "ball", .frames = {1}}});
      s->x = u(rng) * 480, s->y = u(rng) * 320;
      s->xScale = s->yScale = 0.5;
      movers_.push_back({s, u(rng) * 4 - 2, u(rng) * 4 - 2, u(rng) * 6 - 3, u(rng) * 6.28});
    }
  }
  ~Scene() {
    // The renderer goes before the folder its pictures came from; the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    renderer_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void frame() {
    // A fixed step of 1/60 s, whatever the real frame took, so the motion does not depend on the
    // machine's speed.
    t_ += 1.0 / 60;
    for (auto& m : movers_) {
      auto& s = *m.sprite;
      // Adding 480 before fmod wraps a step past the left edge: x = 1 with vx = -2 gives 479,
      // where fmod(-1, 480) would stay -1.
      s.x = std::fmod(s.x + m.vx + 480, 480);
      s.y = std::fmod(s.y + m.vy + 320, 320);
      s.rotation += m.spin;
      // Swings between 0.3 and 1.0.
      s.alpha = 0.65 + 0.35 * std::sin(t_ * 3 + m.phase);
    }
    stage_.advanceSprites(1000.0 / 60, 1000.0 / 60);
    renderer_->draw(stage_);
  }

 private:
  static void make_texture(const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double d = std::hypot(x - 31.5, y - 31.5);
        // Solid up to a radius of 30, then a two-pixel soft rim: d = 31 gives alpha 127.
        const Uint8 a = d < 30 ? 255 : d < 32 ? static_cast<Uint8>((32 - d) * 127) : 0;
        // The pitch is in bytes and may include padding, so a row's start is y * pitch / 4 in
        // 32-bit pixels.
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
            SDL_MapRGBA(s->format, 240, 120 + x, 60 + y * 2, a);
      }
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
  }

  // Members are built in this order: files_ takes dir_ and log_, and stage_ takes files_, screen_
  // and log_, so these must stay declared first.
  std::filesystem::path dir_;
  engine::Log log_;
  engine::Screen screen_;
  engine::Files files_;
  engine::Stage stage_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::vector<Mover> movers_;
  double t_ = 0;
};

void BM_RenderSprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.frame();  // textures made before timing
  for (auto _ : state) scene.frame();
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSprites)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
