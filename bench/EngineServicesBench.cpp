// One frame of the particle library with 5,000 live particles, and of a physics world of 200 bodies
// piling up in a box (all awake), on the virtual clock. Time per iteration is time per frame (updates only;
// drawing is measured by the render benchmark).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"

namespace {

// A headless engine over a temporary folder, removed afterwards.
class BenchEngine {
 public:
  BenchEngine()
      : dir_(std::filesystem::temp_directory_path() / ("plantivo-bench-svc-" + std::to_string(::getpid()))) {
    engine::EngineConfig config;
    config.headless = true;
    config.documents = dir_;
    config.resources = dir_;
    config.epoch = 1'700'000'000;
    config.seed = 1;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->log().setMuted(true);
  }
  ~BenchEngine() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::Engine& operator*() { return *engine_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

void BM_Particles5000(benchmark::State& state) {
  BenchEngine e;
  engine::ParticleLibrary particles(*e);
  engine::ParticleType t;
  t.images = {"images/particles/drop.png"};
  t.velocityStart = 100;
  t.velocityVariation = 50;
  t.rotationChange = 30;
  t.weight = 0.5;
  t.fadeInSpeed = 2;
  t.scaleInSpeed = 0.3;
  t.lifeTime = 1000;
  particles.createParticleType("P", t);
  for (int i = 0; i < 5; ++i) {  // 5 emitters x 1,000 per second x 1 s of life
    const std::string name = "E" + std::to_string(i);
    particles.createEmitter(name, 80.0 + 80 * i, 160, 72.0 * i);
    particles.attachParticleType(name, "P", 1000, 99999, 0);
    particles.startEmitter(name);
  }
  for (int i = 0; i < 70; ++i) particles.advance((*e).frameMs());
  for (auto _ : state) particles.advance((*e).frameMs());
  state.counters["live"] = static_cast<double>(particles.liveParticles());
}
BENCHMARK(BM_Particles5000)->Unit(benchmark::kMillisecond);

void BM_Physics200(benchmark::State& state) {
  BenchEngine e;
  engine::Engine& engine = *e;
  engine::Physics physics(engine);
  physics.start();
  physics.setGravity(0, 72);
  auto wall = [&](double x, double y, double w, double h) {
    physics.addBody(engine.stage().newRect(nullptr, x, y, w, h), engine::BodyType::Static,
                    engine::FixtureDef{});
  };
  wall(240, 330, 480, 20);
  wall(-10, 160, 20, 400);
  wall(490, 160, 20, 400);
  for (int i = 0; i < 200; ++i) {
    engine::FixtureDef f;
    if (i % 2) {
      f.radius = 6;
    } else {
      f.shape = {-7, -5, 7, -5, 7, 5, -7, 5};
    }
    auto body =
        physics.addBody(engine.stage().newRect(nullptr, 20.0 + (i % 20) * 22, -30.0 * (i / 20), 14, 10),
                        engine::BodyType::Dynamic, f);
    body.setSleepingAllowed(false);  // the worst case: every body awake in every step
  }
  for (int i = 0; i < 120; ++i) physics.advance(engine.frameMs());  // falling and piling
  for (auto _ : state) physics.advance(engine.frameMs());
  state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}
BENCHMARK(BM_Physics200)->Unit(benchmark::kMillisecond);

}  // namespace
