#pragma once
// A headless engine with the asset pack, the driver and one game over it, for the game's own scenes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/DecorationMenu.h"
#include "game/scripts/Global.h"
#include "game/shell/Main.h"
#include "support/EngineFixture.h"

namespace scripts_test {

// The middle of an object's content bounds, where a finger aims at it.
inline engine::Point centre(const engine::DisplayObject& object) {
  const auto b = object.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// A finger on a run that writes each of its commands down as a line of a driver script, so that a game
// played by a test can be kept and replayed as a script.
class RecordingFinger {
 public:
  explicit RecordingFinger(testing_support::EngineHarness& run) : run_(run) {}

  void touch(double x, double y) { note("touch", x, y), run_.touch(x, y); }
  void move(double x, double y) { note("move", x, y), run_.move(x, y); }
  void release(double x, double y) { note("release", x, y), run_.release(x, y); }
  void tap(double x, double y) { note("tap", x, y), run_.tap(x, y); }
  void wait(double ms) {
    recorded += "wait " + std::to_string(static_cast<long>(ms)) + "\n";
    run_.wait(ms);
  }
  std::string recorded;  // the driver script of what the finger did

 protected:
  testing_support::EngineHarness& run_;

 private:
  void note(const char* command, double x, double y) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %.1f %.1f\n", command, x, y);
    recorded += line;
  }
};

struct GameOptions {
  testing_support::EngineOptions engine;
  std::string edition = "play";
  // Written as "orvanta-01.json" before the game starts, when set.
  std::optional<nlohmann::json> profile;
};

// Taps the middle of the first shown node of that name.
inline void tap_shown(testing_support::EngineHarness& run, const std::string& name) {
  const auto nodes = testing_support::shown_nodes(run.dump()["root"], "name", name);
  if (nodes.empty()) return;
  const auto [x, y] = testing_support::centre_of(nodes.front());
  run.tap(x, y);
}
// The centre of a decoration row's menu picture, its cell scrolled into the middle of the column.
inline engine::Point show_decoration_cell(testing_support::EngineHarness& run,
                                          const scripts::DecorationMenu& decorations, int index) {
  if (!decorations.menu) return {};
  auto& menu = *decorations.menu;
  const double pitch = scripts::DecorationMenu::kCellHeight + menu.spaceV;
  menu.scrollToPosition(std::min(0.0, -((index - 1) * pitch + pitch / 2 - menu.view->height() / 2)), 0);
  run.wait(17);
  for (const auto& obj : menu.data)
    if (auto c = std::dynamic_pointer_cast<scripts::DecorationCell>(obj); c && c->index == index) {
      const auto b = c->sprite->contentBounds();
      return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
  return {};
}
// A tap on a locked row's cell opens the coin shop; its confirm buys the row.
inline void buy_decoration(testing_support::EngineHarness& run, const scripts::DecorationMenu& decorations,
                           int index) {
  const auto c = show_decoration_cell(run, decorations, index);
  run.tap(c.x, c.y);
  run.wait(600);
  tap_shown(run, "confirm");
  run.wait(600);
}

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
  // Into a mini-game as the hub goes there: the order written (none when empty), a 250 ms cross-fade.
  void enterMiniGame(const std::string& sceneName, const std::string& item) {
    if (item.empty())
      game->global.vegeName.reset();
    else
      game->global.vegeName = item;
    engine().scenes().gotoScene(sceneName, {.effect = "crossFade", .time = 250});
    wait(300);
  }
  // The biggest scale an object reaches over ms, sampled every frame.
  double peakScale(const engine::DisplayObject& object, double ms) {
    double peak = 0;
    for (double t = 0; t < ms; t += 17) {
      wait(17);
      peak = std::max(peak, object.xScale);
    }
    return peak;
  }
  // Waits frame by frame, at most ms, until an object is drawn larger than `rest` (a hint bounce under
  // way); answers whether it was.
  bool waitUntilLarger(const engine::DisplayObject& object, double rest, double ms) {
    for (double t = 0; t < ms && object.xScale <= rest * 1.01; t += 17) wait(17);
    return object.xScale > rest * 1.01;
  }
  // Taps the middle of the first shown node of that name.
  void tapShown(const std::string& name) { tap_shown(*this, name); }
  engine::Point showDecorationCell(const scripts::DecorationMenu& decorations, int index) {
    return show_decoration_cell(*this, decorations, index);
  }
  void buyDecoration(const scripts::DecorationMenu& decorations, int index) {
    buy_decoration(*this, decorations, index);
  }
  static GameOptions seeded(std::uint64_t seed) {
    GameOptions o;
    o.engine.seed = seed;
    return o;
  }

  std::unique_ptr<game::Game> game;
  std::vector<std::string> printed;
};

}  // namespace scripts_test
