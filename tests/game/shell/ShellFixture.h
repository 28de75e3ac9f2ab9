#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "support/TestPaths.h"

namespace shell_test {

// A fresh engine and game on the virtual clock, with a temporary documents directory and the console tapped.
class ShellFixture : public ::testing::Test {
 protected:
  // pixel_w/pixel_h: the screen's shape (0: the engine's default, the design area's).
  void boot(const std::string& device = "simulator", bool debug = true, int pixel_w = 0, int pixel_h = 0,
            const std::string& edition = "play") {
    game.reset();
    engine.reset();
    engine::EngineConfig config;
    config.environment = {};  // the machine's locale stays out of the tests
    config.headless = true;
    config.documents = docs.path();
    config.resources = testing_support::pack_dir();
    config.device = device;
    config.debug = debug;
    config.seed = 7;
    config.epoch = epoch;
    engine = std::make_unique<engine::Engine>(config);
    if (pixel_w > 0) engine->screen().setPixelSize(pixel_w, pixel_h);
    engine->log().setTap([this](std::string_view line) { lines.emplace_back(line); });
    game = std::make_unique<game::Game>(*engine, edition);
    game->zelmor_settings["debug"] = debug;
  }

  void TearDown() override {
    game.reset();
    engine.reset();
  }

  bool logged(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  void run(double ms) { engine->advance(ms); }

  testing_support::TempDir docs;
  double epoch = 1700000000;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<game::Game> game;
  std::vector<std::string> lines;
};

}  // namespace shell_test
