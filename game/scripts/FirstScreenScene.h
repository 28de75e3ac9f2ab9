#pragma once
#include "game/scripts/SceneBase.h"

namespace game {
class Game;
}

namespace scripts {

// STAND-IN for the title screen, to be replaced by the real title: a plain view with the game's name, and
// the exit question on the back key. It exists so that the start-up has its first scene to go to.
class FirstScreenScene : public SceneBase {
 public:
  static constexpr const char* kName = "scripts.FirstScreenScene";
  explicit FirstScreenScene(game::Game& game) : game_(game) {}

  void create(const engine::SceneEvent&) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void onBackPressed() override;

 private:
  game::Game& game_;
};

}  // namespace scripts
