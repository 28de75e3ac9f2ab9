#include "game/scripts/FirstScreenScene.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/lib_system_ui.h"
#include "game/shell/refPointConversions.h"

namespace scripts {

void FirstScreenScene::create(const engine::SceneEvent&) {
  auto& stage = engine().stage();
  auto bg = stage.newRect(view.get(), 240, 160, game_.BackgroundWidth, game_.BackgroundHeight);
  bg->name = "background";
  bg->setFillColor(0.55f, 0.8f, 0.45f);
  engine::TextOptions title;
  title.text = "Plantivo";
  title.x = 240;
  title.y = 140;
  title.fontSize = 40;
  auto text = engine().stage().newText(view.get(), title);
  text->name = "title";
  text->setFillColor(1, 1, 1);
}

void FirstScreenScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Did) backReady = true;
}

void FirstScreenScene::hide(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) backReady = false;
}

void FirstScreenScene::onBackPressed() {
  auto& engine_ref = engine();
  engine_ref.alerts().show("Confirmation", "Do you really want to exit?", {"Yes", "No"}, [&engine_ref](int index) {
    if (index == 1) engine_ref.requestExit();
  });
}

}  // namespace scripts
