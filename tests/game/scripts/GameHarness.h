#pragma once
// A headless engine with the asset pack, the driver and one game over it, for the game's own scenes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/Main.h"
#include "support/EngineFixture.h"

namespace scripts_test {

struct GameOptions {
  testing_support::EngineOptions engine;
  std::string edition = "play";
  // Written as "orvanta-01.json" before the game starts, when set.
  std::optional<nlohmann::json> profile;
};

class GameHarness : public testing_support::EngineHarness {
 public:
  explicit GameHarness(GameOptions options = {}) : EngineHarness(options.engine) {
    engine().log().setTap([this](std::string_view line) { printed.emplace_back(line); });
    if (options.profile) {
      std::ofstream out(documents() / "orvanta-01.json");
      out << options.profile->dump();
    }
    game = std::make_unique<game::Game>(engine(), options.edition);
  }
  ~GameHarness() { game.reset(); }

  // The toolkit's start-up alone: the profile read and the game state loaded.
  TrunelLib::Helper& toolkit() { return game->load_helper(); }
  // The whole start-up, up to the title screen.
  void boot() {
    shell::load_main(*game);
    wait(300);
  }
  nlohmann::json profile_file() const {
    std::ifstream in(documents() / "orvanta-01.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  bool printed_containing(const std::string& part) const {
    for (const auto& l : printed)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string scene() const { return game->engine.scenes().getSceneName("current"); }

  std::unique_ptr<game::Game> game;
  std::vector<std::string> printed;
};

}  // namespace scripts_test
