// STAND-INS for the scenes that later work brings (the mini-games), so that the road from the title to a
// paid coin can be played to its end: a mini-game finishes at once through the real finished popup.
#pragma once
#include <string>

#include "game/scripts/Common.h"

namespace scripts {

// A mini-game (or the garden shed) that is finished as soon as it shows.
class StandInMiniGame : public KitScene {
 public:
  using KitScene::KitScene;
  void create(const engine::SceneEvent&) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override;
};

}  // namespace scripts
