// The whole game over the asset pack, for benchmarks of its real scenes: an engine at a scale of the
// design area (1: 704 x 360), a renderer, the driver on the virtual clock, and the game, started up to its
// title screen unless told not to. Headless runs draw into the offscreen software renderer when asked (or
// every frame with Frames::Drawn); a window run opens the window renderer as the app does and draws and
// shows every frame.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "engine/particles/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/Game.h"
#include "game/scripts/Global.h"
#include "game/shell/Main.h"

enum class Frames {
  Undrawn,  // the loop only, as the driver steps it headless
  Drawn,    // every frame also drawn offscreen
  Window,   // every frame drawn into a window and shown
};

// A device without a network: every request fails at once, so a headless run never waits for one.
class OfflineTransport : public engine::HttpTransport {
 public:
  void start(engine::HttpRequestId id, const engine::HttpRequest& request) override {
    failed_.push_back({id, {.url = request.url, .isError = true, .errorText = "offline"}});
  }
  void cancel(engine::HttpRequestId id) override {
    std::erase_if(failed_, [id](const auto& f) { return f.first == id; });
  }
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> poll() override {
    return std::exchange(failed_, {});
  }

 private:
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> failed_;
};

struct GameRunOptions {
  double scale = 1;  // 0: the engine's default (2 in a window, as the app runs)
  Frames frames = Frames::Undrawn;
  bool boot = true;          // started up to the title screen at once
  std::optional<int> coins;  // a profile with these coins before the game starts
  bool offline = false;      // no network (default: the real one, which a headless run waits for)
};

class GameRun {
 public:
  GameRun(double scale, const std::string& name) : GameRun(name, {.scale = scale}) {}
  GameRun(const std::string& name, const GameRunOptions& options)
      : dir_(std::filesystem::temp_directory_path() /
             ("plantivo-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    if (options.coins) std::ofstream(dir_ / "orvanta-01.json") << nlohmann::json{{"M.score", *options.coins}};
    const bool window = options.frames == Frames::Window;
    engine::EngineConfig config;
    config.headless = !window;
    config.documents = dir_;
    config.resources = PLANTIVO_PACK_DIR;
    config.epoch = 1'700'000'000;
    config.seed = 1;
    config.scale = options.scale;
    if (options.offline) config.make_http_transport = [] { return std::make_unique<OfflineTransport>(); };
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->log().setMuted(true);
    if (window) {
      window_ = std::make_unique<engine::WindowRunner>(*engine_, "Plantivo bench");
      if (!window_->open()) return;
      renderer_ = &window_->renderer();
    } else {
      offscreen_ = engine::Renderer::offscreen(engine_->screen(), engine_->files(), engine_->log());
      renderer_ = offscreen_.get();
    }
    engine_->stage().setTextMetrics(renderer_->textMetrics());
    if (options.frames != Frames::Undrawn)
      engine_->events().addFrameListener([this, window](double) {
        renderer_->draw(engine_->stage());
        if (window) renderer_->present();
      });
    driver_ = std::make_unique<engine::Driver>(*engine_, *renderer_);
    game_ = std::make_unique<game::Game>(*engine_, "play");
    if (options.boot) boot();
  }
  ~GameRun() {
    game_.reset();
    driver_.reset();
    offscreen_.reset();
    window_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // False when the window could not be opened; nothing else works then.
  bool ready() const { return renderer_ != nullptr; }
  engine::Engine& engine() { return *engine_; }
  engine::Renderer& renderer() { return *renderer_; }
  engine::Driver& driver() { return *driver_; }
  game::Game& game() { return *game_; }
  std::string scene() const { return engine_->scenes().getSceneName("current"); }
  double nowMs() const { return engine_->clock().nowMs(); }

  // The start-up as the app runs it; the title shows 300 ms later.
  void start() {
    engine_->start();
    shell::load_main(*game_);
  }
  void boot() {
    start();
    driver_->wait(300);
  }

  // One loop turn and its drawing: a frame as the player sees it.
  void frame() { frame(true); }
  void frame(bool draw) {
    engine_->frame(engine_->frameMs());
    if (draw) renderer_->draw(engine_->stage());
  }
  // One loop turn with only what changed drawn, as a window draws.
  void changedFrame() {
    engine_->frame(engine_->frameMs());
    renderer_->drawIfChanged(engine_->stage());
  }

  // Into a mini-game with its order written: at once, or as the hub goes there (a 250 ms cross-fade,
  // over 300 ms later).
  template <class Scene>
  Scene& enter(const std::string& item, bool asTheHubDoes = false) {
    game_->global.vegeName = item;
    if (asTheHubDoes) {
      engine_->scenes().gotoScene(Scene::kName, {.effect = "crossFade", .time = 250});
      driver_->wait(300);
    } else {
      engine_->scenes().gotoScene(Scene::kName);
    }
    return *dynamic_cast<Scene*>(engine_->scenes().getScene(Scene::kName));
  }

  // Plays driver script text; the error as "line N: message", or nothing.
  std::optional<std::string> play(const std::string& script) {
    std::istringstream in(script);
    if (auto error = driver_->runScript(in))
      return "line " + std::to_string(error->line) + ": " + error->message;
    return std::nullopt;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::WindowRunner> window_;
  std::unique_ptr<engine::Renderer> offscreen_;
  engine::Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::Driver> driver_;
  std::unique_ptr<game::Game> game_;
};

// A committed driver script of the tests' fixtures without its screenshots and dumps: what a player
// does, not what a test keeps of it ("" when it cannot be read).
inline std::string fixture_play(const std::string& relative) {
  std::ifstream in(std::string(PLANTIVO_FIXTURES_DIR) + "/" + relative);
  std::string play;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command != "screenshot" && command != "dump") play += line + "\n";
  }
  return play;
}

// The scale of a frame benchmark's first argument, the window width (704 or 1408).
inline double width_scale(const benchmark::State& state) {
  return static_cast<double>(state.range(0)) / 704.0;
}

// Frames of a run whose water flows, one an iteration, drawn or not as the second argument says; the
// live particles as a counter, the window size as the label.
inline void time_flowing_frames(benchmark::State& state, GameRun& run) {
  const bool draw = state.range(1) != 0;
  if (run.game().particles().liveParticles() == 0) state.SkipWithError("no water flows");
  for (auto _ : state) run.frame(draw);
  state.counters["particles"] = static_cast<double>(run.game().particles().liveParticles());
  state.SetLabel(std::to_string(state.range(0)) + " x " + std::to_string(state.range(0) * 360 / 704) +
                 (draw ? ", drawn" : ", loop only"));
}
