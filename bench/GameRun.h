// The whole game headless over the asset pack, for benchmarks of its real scenes: an engine at a scale
// of the design area (1: 704 x 360), the offscreen software renderer, the driver, and the game started up
// to its title screen.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "game/shell/Main.h"

class GameRun {
 public:
  GameRun(double scale, const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("plantivo-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    engine::EngineConfig config;
    config.headless = true;
    config.documents = dir_;
    config.resources = PLANTIVO_PACK_DIR;
    config.epoch = 1'700'000'000;
    config.seed = 1;
    config.scale = scale;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->log().setMuted(true);
    renderer_ = engine::Renderer::offscreen(engine_->screen(), engine_->files(), engine_->log());
    engine_->stage().setTextMetrics(renderer_->textMetrics());
    driver_ = std::make_unique<engine::Driver>(*engine_, *renderer_);
    game_ = std::make_unique<game::Game>(*engine_, "play");
    engine_->start();
    shell::load_main(*game_);
    driver_->wait(300);
  }
  ~GameRun() {
    game_.reset();
    driver_.reset();
    renderer_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Renderer& renderer() { return *renderer_; }
  engine::Driver& driver() { return *driver_; }
  game::Game& game() { return *game_; }

  // One loop turn and its drawing: a frame as the player sees it.
  void frame() {
    engine_->frame(engine_->frameMs());
    renderer_->draw(engine_->stage());
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::Driver> driver_;
  std::unique_ptr<game::Game> game_;
};
