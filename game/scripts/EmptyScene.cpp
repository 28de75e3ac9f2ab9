/*
 * Lays out a title picture from fixed images, placed against the screen geometry's centre and
 * edges so that it follows the visible area. The control flow is short: create builds everything
 * once into the view, show starts the garden music with default options, and hide gives the
 * resources back.
 */
#include "game/scripts/EmptyScene.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"

namespace scripts {

void EmptyScene::create(const engine::SceneEvent&) {
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  auto bg = stage.newImageRect(view.get(), "images/FS/bg.png", 704, 360);
  bg->name = "background";
  bg->x = g.centerX;
  bg->y = g.centerY;
  auto logo = stage.newImage(view.get(), "images/FS/logo.png");
  logo->name = "logo";
  logo->x = g.left + 240;
  logo->y = g.top + 95;
  auto backdrop = stage.newImage(view.get(), "images/FS/crosspromotion_bg.png");
  backdrop->name = "crosspromotion_bg";
  backdrop->x = g.centerX;
  backdrop->y = g.bottom - 143;
  Common::createButton(*this, "images/FS/button_play.png", "play", g.right - 160, g.bottom - 80);
}

// Acts only in the Did phase, so the sound does not start while the scene is still coming in.
void EmptyScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Did)
    game.load_helper().AudioUtils.playSound(game.global.soundPath("bg_music_garden"));
}

void EmptyScene::hide(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) releaseRes();
}

}  // namespace scripts
