// One order of each mini-game played to its paid coin as the tests play it: into the mini-game as the
// hub goes there, then the committed driver scripts of the fixtures; what each visit draws at random (the
// pipe puzzle's board, the snails, the fruits on the conveyor) is played from what the scene shows.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "game/scripts/TakeAnOrderScene.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/green-house/Levels.h"
#include "game/scripts/green-house/NewIrrigationScene.h"
#include "game/scripts/green-house/PlantScene02.h"
#include "game/scripts/orchard/OrchardScene.h"
#include "game/scripts/orchard/SortingScene.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace orders {

using scripts::green_house::NewIrrigationScene;
using scripts::green_house::PipePiece;
using scripts::green_house::PlantScene02;
using scripts::orchard::SortingScene;

// Sorts the fruits riding the conveyor into their crates, good ones left and spoiled ones right, a finger
// taking one every 100 ms, until the score reaches `points` (2000 tries at most).
inline void sort_fruits(GameRun& run, SortingScene& s, int points) {
  auto& d = run.driver();
  for (int tries = 0; s.score < points && tries < 2000; ++tries) {
    for (const auto& child : std::vector<engine::ObjectPtr>(s.view->children())) {
      auto fruit = std::dynamic_pointer_cast<engine::Image>(child);
      if (!fruit || fruit->path.find("/fruit_") == std::string::npos || fruit->name == "fruit") continue;
      const auto b = fruit->contentBounds();
      const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
      if (x < s.geometry().left + 30 || x > s.geometry().right - 30 || y > SortingScene::kFruitY + 20)
        continue;
      d.touch(x, y);
      const double crate = fruit->name.empty() ? SortingScene::kGoodCrateX : SortingScene::kBadCrateX;
      d.move(crate, SortingScene::kCrateY);
      d.release(crate, SortingScene::kCrateY);
      break;
    }
    d.wait(100);
  }
}

// Every piece from its menu point onto its cell, the valve last (a dragged piece rides 50 above the
// finger).
inline void solve_pipe_puzzle(GameRun& run, const scripts::green_house::Levels::Level& level) {
  namespace Levels = scripts::green_house::Levels;
  auto& d = run.driver();
  std::vector<std::pair<int, Levels::CellPos>> pieces;
  for (int row = 1; row <= Levels::kRows; ++row)
    for (int column = 1; column <= Levels::kColumns; ++column)
      if (level.at(column, row).type != Levels::kNone)
        pieces.push_back({level.at(column, row).type, {column, row}});
  pieces.push_back({Levels::kValve, level.valve});
  for (const auto& [type, cell] : pieces) {
    const auto from = level.menuPoints()[static_cast<std::size_t>(type)];
    const auto to = Levels::grid2content(cell.x, cell.y);
    d.touch(from.x, from.y);
    d.move(to.x, to.y - PipePiece::kOffsetY);
    d.release(to.x, to.y - PipePiece::kOffsetY);
    d.wait(20);
  }
}

inline std::optional<std::string> play_greenhouse(GameRun& run) {
  auto& g = *dynamic_cast<PlantScene02*>(run.engine().scenes().getScene(PlantScene02::kName));
  if (auto error = run.play(fixture_play("greenhouse/to_puzzle.script"))) return "to the puzzle: " + *error;
  auto* puzzle = dynamic_cast<NewIrrigationScene*>(run.engine().scenes().overlay());
  if (!puzzle || !puzzle->levelData) return "the pipe puzzle did not open";
  solve_pipe_puzzle(run, *puzzle->levelData);
  if (auto error = run.play(fixture_play("greenhouse/watering.script"))) return "watering: " + *error;
  for (const auto& snail : g.snails) {
    const auto b = snail->image->contentBounds();
    run.driver().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    run.driver().wait(200);
  }
  if (auto error = run.play(fixture_play("greenhouse/harvest.script"))) return "harvest: " + *error;
  return std::nullopt;
}

inline std::optional<std::string> play_orchard(GameRun& run) {
  if (auto error = run.play(fixture_play("orchard/orchard_steps.script") + "wait 1000\n"))
    return "the orchard: " + *error;
  auto* s = dynamic_cast<SortingScene*>(run.engine().scenes().current());
  if (!s) return "the conveyor did not follow the orchard";
  sort_fruits(run, *s, SortingScene::kGoal);
  // The finished popup's Done once its coin has landed.
  if (auto error = run.play("wait 3500\ntap 240 223\nwait 1000\nexpect-scene scripts.TakeAnOrderScene\n"))
    return "the conveyor's popup: " + *error;
  return std::nullopt;
}

enum class MiniGame { Garden, Flower, Greenhouse, Orchard };

// The mini-game's order of `item`, from the hub back to it; the error, or nothing once its coin is paid.
inline std::optional<std::string> play(GameRun& run, MiniGame game, const std::string& item) {
  const int coins = run.game().global.score;
  std::optional<std::string> error;
  switch (game) {
    case MiniGame::Garden:
      run.enter<scripts::vegetable::VegetableScene>(item, true);
      error = run.play(fixture_play("garden/garden_order.script"));
      break;
    case MiniGame::Flower:
      run.enter<scripts::flower_shop::FlowerShopScene>(item, true);
      error = run.play(fixture_play("flower/flower_order.script"));
      break;
    case MiniGame::Greenhouse:
      run.enter<PlantScene02>(item, true);
      error = play_greenhouse(run);
      break;
    case MiniGame::Orchard:
      run.enter<scripts::orchard::OrchardScene>(item, true);
      error = play_orchard(run);
      break;
  }
  if (error) return item + ": " + *error;
  if (run.scene() != scripts::TakeAnOrderScene::kName) return item + ": the order did not end at the hub";
  // The garden and the flower shop sell a decoration for five coins on the way.
  const int spent = game == MiniGame::Garden || game == MiniGame::Flower ? 5 : 0;
  if (run.game().global.score != coins - spent + 1)
    return item + ": " + std::to_string(run.game().global.score - coins + spent) + " coins paid, not 1";
  return std::nullopt;
}

}  // namespace orders
