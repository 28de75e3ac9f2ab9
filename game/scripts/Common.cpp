/*
 * Builds the controls that scenes share and places them from the screen geometry, the safe offset
 * and the ads offset. A press travels from the button's touch listener through two tweens and a
 * short timer to the scene's buttonListener. Calls that get the game instead of a scene look up
 * the current one and do nothing unless it is a KitScene. Effects come in two forms: presets found
 * by module path, and emitters started by name and stopped by a timer.
 */
#include "game/scripts/Common.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/shell/fields.h"
#include "game/shell/lib_ui.h"
#include "game/shell/utils.h"

namespace scripts {

namespace {

const TrunelLib::ScreenGeometry& geometry(game::Game& game) { return game.load_helper().geometry; }

void playButtonSound(game::Game& game) {
  game.load_helper().AudioUtils.playSound(game.global.soundPath("snd_generic"));
}

std::shared_ptr<engine::Image> nativeImage(game::Game& game, engine::Group* parent, const std::string& path) {
  auto image = game.engine.stage().newImage(parent, path);
  return image;
}

}  // namespace

// text stays null until createCoinUi has drawn the bar, so an earlier update does nothing.
void CoinUi::update() {
  if (text) text->setText(std::to_string(game_.global.score));
}

engine::Timer KitScene::timerOn(const engine::WeakObject& owner, double ms, std::function<void()> fn,
                                int iterations) {
  engine::Timer t = engine().timers().performWithDelay(owner, ms, std::move(fn), iterations);
  markRes(t);
  return t;
}

engine::Timer KitScene::timer(double ms, std::function<void()> fn, int iterations) {
  return timerOn(view, ms, std::move(fn), iterations);
}

// Made detached, so coinUi still points at the scene's own counter and hide_coin_counter hides
// that one, not the new one.
std::shared_ptr<shell::CoinCounter> KitScene::new_coin_counter() { return Common::createCoinUi(*this, true); }

void KitScene::hide_coin_counter() {
  if (coinUi) coinUi->isVisible = false;
}

namespace Common {

std::shared_ptr<KitButton> createButton(KitScene& scene, const std::string& defaultImage,
                                        const std::string& action, double x, double y,
                                        ButtonOptions options) {
  auto& engine = scene.game.engine;
  auto& stage = engine.stage();
  const auto size = stage.imageSize(defaultImage);
  // An image of unknown size still gets a button, kMissingSize on each side.
  const double w = size ? size->first : engine::Stage::kMissingSize;
  const double h = size ? size->second : engine::Stage::kMissingSize;
  auto button = std::make_shared<KitButton>(defaultImage, stage.resolve(defaultImage), w, h);
  button->action = action;
  button->name = action;
  button->multiTaps = options.multiTaps;
  button->x = x;
  button->y = y;
  // Without a view the button is on no display group, and the returned pointer is what keeps it
  // alive.
  if (scene.view) scene.view->insert(button);

  KitScene* owner = &scene;
  // The listener belongs to the button, so it holds the button by raw pointer: a shared one would
  // make a cycle and the button would never be freed. The scene is held raw too and must outlive
  // its buttons.
  button->addTouchListener([self = button.get(), owner](const engine::TouchEvent& event) {
    if (event.phase != engine::TouchPhase::Began) return true;
    // Nothing here clears clicked, so a single-tap button answers one press until other code
    // resets the flag.
    if (self->clicked && !self->multiTaps) return true;
    self->clicked = true;
    owner->bubbleSelected = true;
    auto& engine = owner->game.engine;
    engine.input().setFocus(self, event.id);
    playButtonSound(owner->game);
    engine::TweenOptions shrink;
    shrink.time = 200;
    shrink.easing = engine::easing::inBack;
    engine.tweens().to(self->ptr(), {.xScale = 0.9, .yScale = 0.9}, shrink);
    // The delay equals the shrink's length, so the two tweens on the same scales follow each
    // other: shrink from 0 to 200 ms, spring back from 200 to 400 ms, report at about 401 ms.
    engine::TweenOptions back;
    back.time = 200;
    back.delay = 200;
    back.easing = engine::easing::outBack;
    // The report comes 1 ms after the spring-back, so that the scene may remove or rebuild the button
    // inside its listener; a button removed by then reports nothing.
    back.onComplete = [self, owner] {
      owner->game.engine.timers().performWithDelay(self->ptr(), 1, [self, owner] {
        owner->buttonListener({self, self->action});
      });
    };
    engine.tweens().to(self->ptr(), {.xScale = 1.0, .yScale = 1.0}, back);
    return true;
  });
  return button;
}

void createButtons(KitScene& scene) {
  const auto& g = geometry(scene.game);
  const double inset = scene.game.utils.get_safe_offset();
  // createCoinUi and updateUi work out the same height with the same 20 units; change all three
  // together or the top row falls out of line.
  const double topRow = g.top + 20 + scene.game.global.adsOffset();
  scene.homeButton = createButton(scene, "images/UI/button_exit.png", "home", g.left + 27 + inset, topRow);
  // The next, confirm and done buttons stand in the same corner, their centres at most 8 units
  // apart, so showing two at once would overlap them.
  scene.nextButton =
      createButton(scene, "images/UI/button_next.png", "next", g.right - 22 - inset, g.bottom - 22);
  scene.confirmButton =
      createButton(scene, "images/UI/button_confirm.png", "confirm", g.right - 30 - inset, g.bottom - 22);
  scene.doneButton =
      createButton(scene, "images/UI/button_done.png", "done", g.right - 30 - inset, g.bottom - 22);
  // This one has a fixed position and follows neither the screen edges nor the offsets.
  scene.exitPopButton = createButton(scene, "images/UI/button_exit_pop_up.png", "exit-pop", 432, 91);
  scene.nextButton->isVisible = false;
  scene.confirmButton->isVisible = false;
  scene.doneButton->isVisible = false;
  scene.exitPopButton->isVisible = false;
}

namespace {

// The counter's bar in group: the middle piece at (x, y) as wide as the count, which stands 10 units
// right of its centre, and a cap each side; the count on top. The left cap is returned, where coins land.
std::shared_ptr<engine::Image> drawCoinBar(game::Game& game, engine::Group& group, double x, double y,
                                           const std::string& count, std::shared_ptr<engine::Text>& text) {
  auto middle = nativeImage(game, &group, "images/UI/middle_coin_bar.png");
  middle->x = x;
  middle->y = y;
  engine::TextOptions options;
  options.text = count;
  options.font = shell::text_or(game.font, "regular", "");
  options.fontSize = 16;
  options.x = middle->x + 10;
  options.y = middle->y;
  text = game.engine.stage().newText(&group, options);
  text->name = "coin_count";
  // The text has to exist before this line, because its measured width sets the bar's. With a
  // count 40 wide and x at 100, the middle piece spans 80 to 120, the left cap ends at 80 and the
  // right cap starts at 120.
  middle->setWidth(text->width());
  auto leftCap = nativeImage(game, &group, "images/UI/front_coin_bar.png");
  leftCap->anchorX = 1;
  leftCap->x = middle->x - middle->width() / 2;
  leftCap->y = middle->y;
  auto rightCap = nativeImage(game, &group, "images/UI/back_coin_bar.png");
  rightCap->anchorX = 0;
  rightCap->x = middle->x + middle->width() / 2;
  rightCap->y = middle->y;
  // The caps were added after the text, and the text, shifted 10 units right, reaches over the
  // right cap; without this the cap would cover the last digits.
  text->toFront();
  return leftCap;
}

}  // namespace

std::shared_ptr<CoinUi> createCoinUi(KitScene& scene, bool detached) {
  auto& game = scene.game;
  const auto& g = geometry(game);
  auto counter = std::make_shared<CoinUi>(game);
  counter->name = "coinUi";
  counter->coin =
      drawCoinBar(game, *counter, g.right - 54, g.top + 80, std::to_string(game.global.score), counter->text);
  if (!detached) {
    scene.coinUi = counter;
    if (scene.view) scene.view->insert(counter);
  }
  // Anchored at its right edge, the counter keeps its distance from the screen's side and a longer
  // count widens it to the left.
  counter->anchorChildren = true;
  counter->anchorX = 1;
  counter->anchorY = 0.5;
  counter->x = g.right - 4 - game.utils.get_safe_offset();
  counter->y = g.top + 20 + game.global.adsOffset();
  return counter;
}

std::shared_ptr<engine::Group> createCoinBar(KitScene& scene, double x, double y) {
  auto bar = scene.game.engine.stage().newGroup(scene.view.get());
  bar->name = "coin_bar";
  std::shared_ptr<engine::Text> text;
  drawCoinBar(scene.game, *bar, x, y, "100", text);
  return bar;
}

// Each toFront goes above the one before, so the order of the calls is the stacking order from
// bottom to top.
void uiToFront(KitScene& scene) {
  for (const auto& button :
       {scene.homeButton, scene.nextButton, scene.confirmButton, scene.doneButton, scene.exitPopButton})
    if (button) button->toFront();
  if (scene.coinUi) scene.coinUi->toFront();
  for (const auto& bar : {scene.progress, scene.progress2})
    if (bar && bar->group) bar->group->toFront();
  // An open popup stays above whatever was just raised: its dim must cover the play objects.
  if (scene.popup && scene.popup->group()) scene.popup->group()->toFront();
}

namespace {
// Null when there is no current scene and also when the current one is not a KitScene, so callers
// must test the result.
KitScene* currentKitScene(game::Game& game) {
  auto& scenes = game.engine.scenes();
  const auto name = scenes.getSceneName("current");
  if (name.empty()) return nullptr;
  return dynamic_cast<KitScene*>(scenes.getScene(name));
}
}  // namespace

void resumeUi(game::Game& game, bool flag) {
  if (auto* scene = currentKitScene(game)) scene->resumeUi(flag);
}

void updateCoinUi(game::Game& game) {
  if (auto* scene = currentKitScene(game); scene && scene->coinUi) scene->coinUi->update();
}

// Call it after the ads offset changes. It moves only the two controls whose height depends on
// that offset; the bottom row stays where it is.
void updateUi(KitScene& scene) {
  const double y = geometry(scene.game).top + 20 + scene.game.global.adsOffset();
  if (scene.homeButton) scene.homeButton->y = y;
  if (scene.coinUi) scene.coinUi->y = y;
}

effects::ParticlePreset* loadEffect(game::Game& game, const std::string& path, engine::Group* parent) {
  auto* preset = game.particle_presets().find(path);
  if (!preset) {
    game.engine.log().print("loadEffect: no particle preset \"" + path + "\"");
    return nullptr;
  }
  // The preset is created before its Group is read, and the Group is moved only when both it and a
  // parent exist.
  preset->create();
  if (parent && preset->Group) parent->insert(preset->Group);
  return preset;
}

// Unlike loadEffect, an unknown path passes here without a log line.
void cleanUpEffect(game::Game& game, const std::string& path) {
  if (auto* preset = game.particle_presets().find(path)) preset->cleanUp();
}

void loadWaterEffect(game::Game& game, engine::Group* parent) {
  loadEffect(game, effects::kWaterEffect, parent);
}
void loadSmokeEffect(game::Game& game, engine::Group* parent) {
  loadEffect(game, effects::kSmokeEffect, parent);
}
void loadStarEffect(game::Game& game) { loadEffect(game, effects::kStarEffect); }
void cleanUpWaterEffect(game::Game& game) { cleanUpEffect(game, effects::kWaterEffect); }
void cleanUpStarEffect(game::Game& game) { cleanUpEffect(game, effects::kStarEffect); }
void cleanUpSmokeEffect(game::Game& game) { cleanUpEffect(game, effects::kSmokeEffect); }

void createParticleEffects(KitScene& scene, const std::string& emitter, double x, double y, double time,
                           bool keep) {
  auto& particles = scene.game.particles();
  // An unknown emitter name ends the call before anything is started or scheduled.
  if (!particles.getEmitter(emitter)) return;
  particles.startEmitter(emitter);
  particles.placeEmitter(emitter, x, y);
  if (keep) return;
  // The callback outlives this call, so it takes the game's address and a copy of the name instead
  // of the scene and name references.
  game::Game* game = &scene.game;
  scene.markRes(scene.game.engine.timers().performWithDelay(
      time, [game, emitter] { game->particles().stopEmitter(emitter); }));
}

void createBigStar(KitScene& scene, double x, double y, double time) {
  createParticleEffects(scene, "E1", x, y, time);
}

int randomSign(game::Game& game) {
  // A draw of 0 gives 1 and a draw of 1 gives -1, so the result is never 0 and can serve as a
  // factor.
  return std::uniform_int_distribution<int>(0, 1)(game.engine.random()) == 0 ? 1 : -1;
}

}  // namespace Common

}  // namespace scripts
