/*
 * Draws a plain coloured page labelled with the scene's name and opens the finished popup as soon
 * as the page is on screen. Closing the popup leads to the hub scene, so there is nothing to play
 * in between. While backReady is set and the popup exists, the home button and the back key are
 * both handed to the popup.
 */
#include "game/scripts/StandInScenes.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/lib_ui.h"

namespace scripts {

namespace {

constexpr const char* kHub = "scripts.TakeAnOrderScene";

void labelledPage(KitScene& scene, float r, float g, float b) {
  auto& stage = scene.engine().stage();
  auto bg = stage.newRect(scene.view.get(), 240, 160, 704, 360);
  bg->name = "background";
  bg->setFillColor(r, g, b);
  engine::TextOptions label;
  label.text = scene.sceneName();
  label.x = 240;
  label.y = 40;
  label.fontSize = 14;
  label.font = shell::text_or(scene.game.font, "regular", "");
  stage.newText(scene.view.get(), label)->name = "label";
}

}  // namespace

void StandInMiniGame::create(const engine::SceneEvent&) {
  labelledPage(*this, 0.55f, 0.78f, 0.45f);
  Common::createButtons(*this);
  Common::createCoinUi(*this);
}

void StandInMiniGame::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) return;
  game.utils.logScreen(sceneName());
  backReady = true;
  homeButton->isVisible = false;
  // A popup left from an earlier show is destroyed before the new one replaces it.
  if (popup) popup->destroy();
  shell::PopupRequest request;
  request.type = "finished";
  request.scene = this;
  request.x = 240;
  request.y = 160;
  request.group = view.get();
  // The value passed in is ignored: either answer leads back to the hub.
  request.callback = [this](bool) {
    if (popup) popup->destroy();
    popup.reset();
    backReady = false;
    engine().scenes().gotoScene(kHub, {.effect = "crossFade", .time = 250});
  };
  popup = shell::new_popup(game, request);
}

void StandInMiniGame::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  backReady = false;
  releaseRes();
  engine().tweens().cancel(sceneName());
}

bool StandInMiniGame::buttonListener(const ButtonEvent& event) {
  if (event.action == "home") {
    // The press goes to the popup and may leave this scene showing, so the button is made ready
    // for another press.
    homeButton->clicked = false;
    onBackPressed();
  }
  return true;
}

void StandInMiniGame::onBackPressed() {
  if (backReady && popup) popup->onBackButtonPressed();
}

}  // namespace scripts
