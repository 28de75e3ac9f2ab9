#pragma once
#include "game/scripts/Common.h"

namespace services {
class MoreGamesButton;
}

namespace scripts {

// The title screen: logo, play button, sound switch, privacy link, more-games button and version label;
// it starts the background music, the GDPR notice and consent management, and leads to the hub.
class FirstScreenScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.FirstScreenScene";
  using KitScene::KitScene;

  void create(const engine::SceneEvent&) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent&) override;
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override;

  // Set by the first "play" of a visit; cleared when the title is shown.
  bool scene_change = false;
  std::shared_ptr<KitButton> soundOn, soundOff;

 private:
  void showSoundButtons();
  void openPrivacyPage();
  std::shared_ptr<services::MoreGamesButton> moreGamesButton_;
  bool exitQuestionOpen_ = false;  // the exit question is on screen
};

}  // namespace scripts
