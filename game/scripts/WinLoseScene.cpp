/*
 * Shows the end of a round as an overlay with three moods. create() builds an invisible touch
 * blocker and hidden controls, and the Will phase of show() reads the parameters and fills in the
 * mood: a win brings a star, a sound, coins and a popup, a loss brings an exit popup, and "normal"
 * reveals a next button after a moment. The player leaves through a popup callback or
 * buttonListener, towards the hub, the next scene or a further step of the scene beneath. hide()
 * then stops the timer, tweens, particles and characters.
 */
#include "game/scripts/WinLoseScene.h"

#include <random>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Character.h"
#include "game/scripts/Global.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/scripts/skeleton_customer.h"
#include "game/scripts/skeleton_gardener.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_ui.h"
#include "game/shell/utils.h"

namespace scripts {

// A missing or wrongly typed value keeps the field's default. nextStep stays empty unless given,
// and that decides in buttonListener whether "next" changes scene or continues the one beneath.
WinLoseScene::Params WinLoseScene::Params::from(const nlohmann::json& params) {
  Params p;
  if (!params.is_object()) return p;
  const auto text = [&](const char* key, std::string& out) {
    if (params.contains(key) && params[key].is_string()) out = params[key].get<std::string>();
  };
  const auto flag = [&](const char* key, bool& out) {
    if (params.contains(key) && params[key].is_boolean()) out = params[key].get<bool>();
  };
  text("state", p.state);
  text("nextScene", p.nextScene);
  if (params.contains("nextStep") && params["nextStep"].is_string()) p.nextStep = params["nextStep"];
  flag("hideBasket", p.hideBasket);
  flag("isGardenShed", p.isGardenShed);
  return p;
}

// Both ends are included: uniform(1, 3) gives 1, 2 or 3. lo must not be greater than hi.
int WinLoseScene::uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine().random());
}

void WinLoseScene::create(const engine::SceneEvent&) {
  // The popup and the customer's basket both use this name, with "apple" standing in when no order
  // was written.
  item = game.global.vegeName.value_or("apple");
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  dim = stage.newRect(view.get(), g.centerX, g.centerY, g.screenW, g.screenH);
  dim->name = "dim";
  dim->setFillColor(0, 0, 0);
  // Fully transparent, so it has to be marked hit-testable below to go on blocking touches.
  dim->alpha = 0;
  dim->isHitTestable = true;  // nothing beneath can be touched
  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim->addTapListener([](const engine::TapEvent&) { return true; });
  Common::createButtons(*this);
  // Hidden until show() knows the state; only "normal" brings the next button back.
  nextButton->isVisible = homeButton->isVisible = false;
  // If create() runs again, the earlier container is destroyed before a new one takes its place.
  if (object_) object_->destroy();
  object_ = game.lib_object.new_object();
  view->insert(object_->group());
  Common::createCoinUi(*this);
  coinUi->isVisible = false;
}

void WinLoseScene::new_popup(const std::string& type, PopupOptions options) {
  const auto& g = game.load_helper().geometry;
  shell::PopupRequest request;
  request.type = type;
  request.scene = this;
  request.item_name = item;
  request.x = g.centerX;
  request.y = g.centerY;
  request.group = object_->group().get();
  auto callback = std::move(options.callback);
  if (type == "finished") {
    // "finished" ignores the answer and always moves on, while other types only pass it to the
    // callback. nextScene is read when the popup is answered, not when it is built.
    request.callback = [this, callback](bool) {
      if (callback) callback(true);
      // Closed first, so that a next scene that is the one beneath still leaves the overlay behind.
      engine().scenes().hideOverlay();
      engine().scenes().gotoScene(params.nextScene, {.effect = "crossFade", .time = 250});
    };
  } else {
    request.callback = [callback](bool confirmed) {
      if (callback) callback(confirmed);
    };
  }
  popup = shell::new_popup(game, request);
  // Registered with the container only when a popup was really made.
  if (popup) object_->items["popup"] = popup;
}

void WinLoseScene::show(const engine::SceneEvent& event) {
  // Parsed before the phase is tested, so both phases refresh the parameters.
  params = Params::from(event.params);
  if (event.phase == engine::ScenePhase::Did) {
    game.utils.logScreen(engine().scenes().getSceneName("current"));
    backReady = true;
    return;
  }
  const auto& g = game.load_helper().geometry;
  if (params.state == "win") {
    Common::createBigStar(*this, g.centerX, g.centerY + 125);
    game.load_helper().AudioUtils.playSound(game.global.soundPath("all_success_03"));
    coinUi->isVisible = true;
    new_popup("finished");
  } else if (params.state == "lose") {
    engine::Engine* eng = &engine();
    // Only a confirmed exit goes to the hub; on a refusal this callback does nothing. It captures
    // the engine, so it does not depend on the overlay.
    new_popup("exit", {.callback = [eng](bool confirmed) {
                if (confirmed) eng->scenes().gotoScene(kHub, {.effect = "crossFade", .time = 250});
              }});
  } else if (params.state == "normal") {
    // The timer is tied to the button and its handle is kept, so hide() can cancel it before the
    // button appears. The bounce carries the scene's tag and is cancelled there too.
    cutSceneTimer = engine().timers().performWithDelay(nextButton, 500, [this] {
      nextButton->isVisible = true;
      FOCommon::bounceHint(engine(), nextButton, 0, tag());
    });
  }
  // Drops a touch focus still held from the scene beneath, so an unfinished drag there does not
  // keep taking the finger's events.
  engine().input().setFocus(nullptr);
}

bool WinLoseScene::buttonListener(const ButtonEvent& event) {
  auto& scenes = engine().scenes();
  if (event.action == "home") {
    scenes.gotoScene(kHub, {.effect = "crossFade", .time = 250});
  } else if (event.action == "next") {
    if (!params.nextStep) {
      scenes.gotoScene(params.nextScene, {.effect = "crossFade", .time = 250});
    } else if (auto* beneath = dynamic_cast<SceneBase*>(scenes.current())) {
      // With a step given there is no scene change: the scene beneath prepares the step, and
      // hiding the overlay uncovers it.
      beneath->prepareStep(*params.nextStep);
    }
  }
  // The calls above may already have removed or replaced the overlay, so it is hidden only while
  // it is still this one.
  if (scenes.overlay() == this) scenes.hideOverlay();
  return true;
}

void WinLoseScene::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  backReady = false;
  releaseRes();
  for (const engine::ObjectPtr& obj :
       std::initializer_list<engine::ObjectPtr>{dim, coinUi, nextButton, homeButton})
    if (obj) obj->removeSelf();
  auto& particles = game.particles();
  if (particles.getEmitter("E1")) particles.stopEmitter("E1");
  // The gardener is converted to the shared base type so that one loop handles both; either may be
  // null.
  for (const std::shared_ptr<Customer>& character : {std::shared_ptr<Customer>(gardener), customer}) {
    if (!character) continue;
    // The animation and its callbacks stop before the group is removed, so none of them acts on a
    // removed skeleton. The groups sit in the scene layer, not in this view, so they need removing
    // by hand.
    character->clear();
    character->stopCallbacks();
    character->skeleton->group()->removeSelf();
  }
  gardener.reset();
  customer.reset();
  engine().tweens().cancel(tag());
  // Without this, leaving within the first 500 ms would let the timer fire on a closed overlay.
  engine().timers().cancel(cutSceneTimer);
}

void WinLoseScene::destroy(const engine::SceneEvent&) {
  if (object_) object_->destroy();
  object_.reset();
}

// --- the characters nothing creates ------------------------------------------------------------------

void WinLoseScene::createGardener() {
  // The number picks a variant: win_01 to win_03, lose_01 to lose_03, or well_done_01 and
  // well_done_02 for other states.
  std::string start;
  if (params.state == "win")
    start = "win_0" + std::to_string(uniform(1, 3));
  else if (params.state == "lose")
    start = "lose_0" + std::to_string(uniform(1, 3));
  else
    start = "well_done_0" + std::to_string(uniform(1, 2));
  gardener = Character::createGardener(game, params.state, start);
  const auto& g = game.load_helper().geometry;
  gardener->setPosition(321, g.bottom + 40);
  engine().scenes().layer().insert(gardener->skeleton->group());
  gardener->setAnimation(gardener->animationStart, false);
}

void WinLoseScene::createCustomer() {
  // The skeleton factory lives on the game and is made on first use, so later customers share it.
  if (!game.skeleton_customer) game.skeleton_customer = std::make_unique<SkeletonCustomer>(game);
  const Customize look = game.global.customize.value_or(
      Customize{.character = "girl", .hairIndex = 1, .bottomIndex = 1, .topIndex = 1});
  const bool win = params.state == "win";
  // hideBasket outranks a win. A win fills the basket by item: "apple" gives "basket_apple", while
  // "tulips" is shortened to "basket_tulip". Otherwise it stays empty.
  std::string basket = "basket_empty";
  if (params.hideBasket)
    basket = "basket_no";
  else if (win)
    basket = "basket_" + (item == "tulips" ? std::string("tulip") : item);
  customer = game.skeleton_customer->create_character(look.character, basket, 0.675, look);
  const auto& g = game.load_helper().geometry;
  customer->setPosition(110, g.bottom + 11);
  engine().scenes().layer().insert(customer->skeleton->group());
  const bool shed = params.isGardenShed;
  std::string start, idle;
  if (win) {
    start = shed ? "win_0" + std::to_string(uniform(1, 2)) : "b_win_0" + std::to_string(uniform(1, 4));
    idle = shed ? "idle_happy_0" : "b_idle_happy_0";
  } else {
    start = shed ? "b_lose_02" : "b_lose_0" + std::to_string(uniform(1, 2));
    idle = shed ? "idle_sad_0" : "b_idle_sad_0";
  }
  // Every animation that ends is followed, a moment later, by one of the two idles of the mood.
  // The customer's animation state and the timer end with the customer.
  engine::Engine* eng = &engine();
  // Idles are played without looping, so each one's end starts the next: "b_idle_happy_0" becomes
  // "b_idle_happy_01" or "b_idle_happy_02". The change waits 1 ms, so it is not made inside the
  // end callback itself.
  customer->state->onEnd = [self = customer.get(), eng, idle](int, const std::string&) {
    const std::string next = idle + std::to_string(std::uniform_int_distribution<int>(1, 2)(eng->random()));
    eng->timers().performWithDelay(self->weak_from_this(), 1,
                                   [self, next] { self->setAnimation(next, false); });
  };
  // Started after onEnd is set, so that the end of this first animation leads into the idles.
  customer->setAnimation(start, false);
}

void WinLoseScene::stopCharacterAnimations() {
  for (const auto& character : characters) {
    // Clearing the track stops the current animation, and stopping the callbacks keeps a follow-up
    // from starting another.
    character->state->clearTrack(0);
    character->stopCallbacks();
  }
}

}  // namespace scripts
