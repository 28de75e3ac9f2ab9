#pragma once
#include "game/scripts/Common.h"

namespace scripts {

// A scene with the title screen's look (background, logo, backdrop and a play button) whose play
// button leads nowhere; no scene goes to it.
class EmptyScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.EmptyScene";
  using KitScene::KitScene;

  void create(const engine::SceneEvent&) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent&) override { return true; }
};

}  // namespace scripts
