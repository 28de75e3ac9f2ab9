/*
 * Builds and runs the modal popups. new_popup constructs the object, places its group and then
 * calls create(), which adds the layers, images and listeners. Button touches go through
 * pressTouch, which bounces the button first and runs its action when the bounce calls back; the
 * back key sends a made-up tap to the dim or to Done. In the finished popup a close event or a
 * fallback timer reveals Done and starts the coin, whose landing clears `blocked`; until then Done
 * ignores touches. Button listeners reach the popup through weak pointers, so one that outlasts it
 * does nothing.
 */
#include "game/shell/lib_ui.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/shell/Main.h"
#include "game/shell/ads_core.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/popup_state.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace shell {

namespace {

constexpr double kToggleW = 36, kToggleH = 34;
// Half the button's width, 18, used as the radius of a circle around its centre.
constexpr double kToggleReach = kToggleW / 2;

// Ends at scale 1, so it suits objects first shrunk to 0.0001: they swell to 1.1, dip to 0.95 and
// settle.
UiEffects::BounceParams popBounce(UiEffects::Callback done = {}) {
  UiEffects::BounceParams p;
  p.times = {100, 50, 50};
  p.scales = {1.1, 0.95, 1};
  p.callback = std::move(done);
  return p;
}

}  // namespace

std::string icon_name(const std::string& item_name) {
  if (item_name == "tulips") return "tulip";
  if (item_name == "cabbage") return "red_cabbage";
  return item_name;
}

void ToggleButton::activate(bool pressed) {
  mode = pressed;
  if (image) image->xScale = image->yScale = pressed ? 0.9 : 1;
}

// Only stores the request and the screen measures. Display objects wait for create(), which needs
// the popup to be owned by a shared pointer already.
Popup::Popup(LibObject& lib, const ObjectParams& params, game::Game& game, PopupRequest request)
    : ManagedObject(lib, params), game_(game), request_(std::move(request)) {
  const auto& g = game.load_helper().geometry;
  actualWidth_ = g.screenW;
  actualHeight_ = g.screenH;
  inset_ = game.utils.get_safe_offset();
}

// Needs the "back" layer to exist. The dim is centred on the popup's origin, so it covers the
// screen only when the popup sits at the screen's centre. The "black" entry is where the exit
// popup's back key looks it up.
std::shared_ptr<engine::Rect> Popup::newDim(double alpha) {
  auto dim = game_.engine.stage().newRect(layers["back"].get(), 0, 0, actualWidth_, actualHeight_);
  dim->name = "black";
  dim->setFillColor(0, 0, 0);
  dim->alpha = alpha;
  items["black"] = dim;
  return dim;
}

std::shared_ptr<engine::Image> Popup::newImage(engine::Group* parent, const std::string& path, double w,
                                               double h, double x, double y) {
  auto image = game_.engine.stage().newImageRect(parent, path, w, h);
  image->x = x;
  image->y = y;
  return image;
}

ToggleButton Popup::newToggle(const std::string& name, double x, double y) {
  ToggleButton toggle;
  toggle.image = newImage(layers["front"].get(), "images/UI/" + name + ".png", kToggleW, kToggleH, x, y);
  toggle.image->name = name;
  return toggle;
}

// Both phases carry the same point, the middle of the target's content bounds, so a button pressed
// by "began" is still pressed at "ended".
void Popup::sendTap(engine::DisplayObject& target) {
  const auto bounds = target.contentBounds();
  engine::TouchEvent e;
  e.x = e.xStart = (bounds.xMin + bounds.xMax) / 2;
  e.y = e.yStart = (bounds.yMin + bounds.yMax) / 2;
  e.id = -1;  // not a finger: no focus to take
  e.target = &target;
  // Keeps the target alive across both dispatches, as a listener may drop the popup that owns it.
  auto keep = target.ptr();
  e.phase = engine::TouchPhase::Began;
  target.dispatchTouch(e);
  e.phase = engine::TouchPhase::Ended;
  target.dispatchTouch(e);
}

void Popup::followFocus(engine::DisplayObject& object, const engine::TouchEvent& event) {
  if (event.id < 0) return;  // a tap sent by the popup itself: no finger, no focus
  auto& input = game_.engine.input();
  if (event.phase == engine::TouchPhase::Began)
    input.setFocus(&object, event.id);
  else if (event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled)
    input.setFocus(nullptr, event.id);
}

// The action does not run on release but from the bounce's callback, so callers must lock out
// further touches themselves in the meantime. Always returns true, which lets listeners treat the
// touch as handled.
bool Popup::pressTouch(ToggleButton& toggle, const engine::TouchEvent& event, std::function<void()> action) {
  auto* image = toggle.image.get();
  switch (event.phase) {
    case engine::TouchPhase::Began:
      toggle.activate(true);
      break;
    case engine::TouchPhase::Moved: {
      const auto centre = image->localToContent(0, 0);
      // A finger 15 across and 10 down from the centre is about 18.03 away, just past 18, so the
      // button is released; sliding back in presses it again.
      toggle.activate(std::hypot(event.x - centre.x, event.y - centre.y) <= kToggleReach);
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (toggle.mode) {
        game_.load_helper().AudioUtils.playSound(game_.popup_state().soundPath("snd_generic"));
        UiEffects::BounceParams p;
        p.times = {100, 50, 50, 50, 50};
        p.scales = {1.2, 0.9, 1.1, 0.95, 1};
        p.callback = std::move(action);
        lib().effects().bounce(toggle.image, std::move(p));
      }
      toggle.activate(false);
      break;
    }
  }
  followFocus(*image, event);
  return true;
}

// --- exit -----------------------------------------------------------------------------------------

void ExitPopup::create() {
  // The layers come first because newDim and newToggle look them up by name.
  add_layer("back");
  add_layer("front");
  auto& stage = game_.engine.stage();
  auto* front = layers["front"].get();
  auto dim = newDim(0.4);
  items["frame"] = newImage(front, "images/UI/pop_up.png", 260, 182, 0, 0);
  items["title"] = newImage(front, "images/UI/title_quit.png", 150, 22, 0, -60);
  if (request_.item_name) {
    auto icon = stage.newGroup(front);
    icon->name = "icon";
    newImage(icon.get(), "images/scene_1/popup_bubble.png", 70, 45, 0, 0);
    auto picture =
        newImage(icon.get(), "images/scene_1/icon_" + icon_name(*request_.item_name) + ".png", 67, 65, 0, 0);
    // Shrinks the 67 x 65 picture to about 40 x 39, which fits inside the 70 x 45 bubble.
    picture->xScale = picture->yScale = 0.6;
    items["icon"] = icon;
  }
  cancel_button = newToggle("button_exit", -35, 53);
  confirm_button = newToggle("button_done", 35, 53);
  items["cancel_button"] = cancel_button.image;
  items["confirm_button"] = confirm_button.image;

  // The popup holds the images and the images hold the listeners, so a shared pointer captured
  // here would form a cycle and keep the popup alive.
  std::weak_ptr<ManagedObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<ExitPopup>(weak.lock()); };
  dim->addTouchListener([self, dim = dim.get()](const engine::TouchEvent& e) {
    auto popup = self();
    if (!popup || popup->is_touch) return true;
    popup->followFocus(*dim, e);
    // A tap on the dim cancels at once, with no bounce and without setting is_touch.
    if (e.phase == engine::TouchPhase::Ended) popup->request_.callback(false);
    return true;
  });
  // The frame holds its touches, so that one that slides off it never reaches the dim.
  items["frame"].object->addTouchListener(
      [self, frame = items["frame"].object.get()](const engine::TouchEvent& e) {
        if (auto popup = self()) popup->followFocus(*frame, e);
        return true;
      });
  const auto buttonListener = [self](bool confirm) {
    return [self, confirm](const engine::TouchEvent& e) {
      auto popup = self();
      if (!popup || popup->is_touch) return true;
      auto& toggle = confirm ? popup->confirm_button : popup->cancel_button;
      // Worked out before pressTouch, which resets the mode. The condition matches the one under
      // which pressTouch starts the bounce.
      const bool pressed_end =
          toggle.mode && (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled);
      popup->pressTouch(toggle, e, [self, confirm] {
        if (auto p = self()) p->answer(confirm);
      });
      // Set after pressTouch so that this release still gives up the focus. From here the dim,
      // both buttons and the back key are ignored until answer() clears the flag.
      if (pressed_end) popup->is_touch = true;
      return true;
    };
  };
  cancel_button.image->addTouchListener(buttonListener(false));
  confirm_button.image->addTouchListener(buttonListener(true));
}

void ExitPopup::answer(bool confirmed) {
  is_touch = false;
  auto& game = game_;
  auto callback = request_.callback;  // the callback may destroy this popup
  callback(confirmed);
  // The interstitial is asked for only after the callback and only on a confirmed exit;
  // notifications are blocked only if the call returns true.
  if (confirmed && game.lib_ads->show_interstitial("minigame_exit")) game.notifications_init_blocked = true;
}

void ExitPopup::onBackButtonPressed() {
  if (is_touch || destroyed()) return;
  // Back counts as a tap on the dim, so it cancels through the same listener.
  if (auto* dim = items["black"].display()) sendTap(*dim);
}

// --- finished -------------------------------------------------------------------------------------

void FinishedPopup::create() {
  add_layer("back");
  add_layer("front");
  auto* front = layers["front"].get();
  auto dim = newDim(0.5);
  dim->isHitTestable = true;
  game_.start_modules->load_popup_effect(layers["back"].get());
  items["frame"] = newImage(front, "images/UI/pop_up.png", 260, 182, 0, 0);
  items["title"] = newImage(front, "images/UI/title_finished.png", 95, 51, 0, -55);
  if (request_.scene) {
    coin_ui = request_.scene->new_coin_counter();
    front->insert(coin_ui);
    coin_ui->x = actualWidth_ / 2 - 4 - inset_;
    // The origin is the popup's centre. With a screen height of 570 and a counter 30 high, y is
    // -285 + 15 + 4 = -266, which puts the counter's top edge 4 below the screen's top.
    coin_ui->y = -actualHeight_ / 2 + coin_ui->height() / 2 + 4;
    items["coin_ui"] = coin_ui;
  }
  auto coin = game_.engine.stage().newGroup(front);
  coin->name = "coin";
  coin->x = 0;
  coin->y = 5;
  newImage(coin.get(), "images/UI/store_get_1coin.png", 73, 71, 0, 0)->name = "coin_picture";
  items["coin"] = coin;
  button = newToggle("button_done", 0, 63);
  button.image->name = "done";
  items["button"] = button.image;

  std::weak_ptr<ManagedObject> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<FinishedPopup>(weak.lock()); };
  // Added before the branch below, because the path without an ad raises this very event at once
  // and would otherwise go unheard. The id is kept for on_destroy.
  closeListener_ =
      game_.engine.events().addEventListener("interstitialClose", weak, [self](const nlohmann::json&) {
        if (auto popup = self(); popup && !popup->destroyed()) popup->show_game_over_buttons(true);
      });

  // With an ad due, Done stays hidden, the ad is asked for after 1000 ms, and the timer at 6000 ms
  // reveals Done if no close event has come. Whichever comes first goes through
  // show_game_over_buttons, which cancels that timer.
  if (game_.lib_ads->check_will_show_interstitial("minigame_finished")) {
    button.image->isVisible = false;
    timers["show_interstitial"] = game_.engine.timers().performWithDelay(1000, [self] {
      auto popup = self();
      if (!popup) return;
      // The coin is owed once the game is finished: saved before the ad, which may hold the run until
      // it is killed. Its flight later only shows it.
      popup->pay_coin();
      popup->game_.lib_ads->show_interstitial("minigame_finished");
    });
    timers["show_game_over_buttons"] = game_.engine.timers().performWithDelay(6000, [self] {
      if (auto popup = self()) popup->show_game_over_buttons(true);
    });
  } else {
    game_.engine.events().dispatchEvent("interstitialClose");
  }

  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  button.image->addTouchListener([self](const engine::TouchEvent& e) {
    auto popup = self();
    if (!popup || popup->game_finished || popup->blocked) return true;
    // Read before pressTouch, which sets the mode back to false on release.
    const bool acts = popup->button.mode && e.phase == engine::TouchPhase::Ended;
    popup->pressTouch(popup->button, e, [self] {
      if (auto p = self()) p->done();
    });
    if (acts) popup->game_finished = true;
    return true;
  });
}

void FinishedPopup::show_game_over_buttons(bool show) {
  auto& timers = game_.engine.timers();
  if (!show) {
    button.image->isVisible = false;
    return;
  }
  cancel_timer("show_game_over_buttons");
  // A reveal can come more than once, so this flag keeps a second one from launching another coin.
  if (!coin_started) {
    if (!game_.KEY_EVENT_BLOCKED) {
      start_coin();
    } else if (!timers.remaining(this->timers["wait_key_release"])) {
      // A modal layer holds the keys: the coin starts as soon as it lets go (or at the next reveal), so
      // that Done can never stay dead.
      std::weak_ptr<ManagedObject> weak = weak_from_this();
      // Checks every 100 ms until start_coin cancels it; the test of the remaining time above
      // avoids a second such timer.
      this->timers["wait_key_release"] = timers.performWithDelay(
          100,
          [weak] {
            auto popup = std::static_pointer_cast<FinishedPopup>(weak.lock());
            if (popup && !popup->coin_started && !popup->game_.KEY_EVENT_BLOCKED) popup->start_coin();
          },
          0);
    }
  }
  button.image->isVisible = true;
  button.image->xScale = button.image->yScale = 0.0001;
  lib().effects().bounce(button.image, popBounce());
}

void FinishedPopup::start_coin() {
  // Set before the 1 ms delay, so a reveal within that gap does not start the coin again.
  coin_started = true;
  cancel_timer("wait_key_release");
  timers["delay_coin"] = game_.engine.timers().performWithDelay(weak_from_this(), 1, [this] { init_coin(); });
}

void FinishedPopup::init_coin() {
  auto& engine = game_.engine;
  auto& helper = game_.load_helper();
  auto& particles = game_.particles();
  particles.startEmitter("E1");
  particles.placeEmitter("E1", 0, 125);
  helper.AudioUtils.playSound(game_.popup_state().soundPath("all_success_03"));

  auto coin = std::static_pointer_cast<engine::Group>(items["coin"].object);
  auto rolling = helper.GraphicsHelper.newSpriteHelperAnimation(
      "images.sprites_.coin_.coin_UntitledSheet", "images.sprites_.coin_.coin_roll",
      "images/sprites_/coin_/coin_UntitledSheet.png");
  if (!rolling) {
    // Without its sheet the coin still flies as the plain picture.
    engine.log().print("lib_ui: no rolling coin sheet");
  }
  // Both kinds are held as a plain object pointer, so the placing, bounce and flight below are the
  // same for either.
  engine::ObjectPtr flying =
      rolling
          ? engine::ObjectPtr(rolling)
          : engine::ObjectPtr(engine.stage().newImageRect(nullptr, "images/UI/store_get_1coin.png", 73, 71));
  flying->name = "rolling_coin";
  coin->insert(flying);
  flying->x = -2;
  flying->y = -11;
  flying->xScale = flying->yScale = 0.0001;
  lib().effects().bounce(flying, popBounce());
  if (rolling) rolling->play();
  items["rolling_coin"] = flying;

  // The flying coin is a child of the coin group, so the counter's position is turned into content
  // coordinates and then into the group's own. For an unscaled group at content (180, 290), a cap
  // at (330, 19) becomes (150, -271). Without a counter the coin just drifts to the group's
  // origin.
  engine::Point target{0, 0};
  if (coin_ui && coin_ui->coin) {
    const auto content = coin_ui->coin->localToContent(0, 0);
    target = coin->contentToLocal(content.x, content.y);
  }
  cancel_transition("transition_coin");
  engine::TweenOptions fly;
  // The wait leaves the coin on show; 1500 + 500 puts the landing, and so a live Done button, 2000
  // ms after this point.
  fly.delay = 1500;
  fly.time = 500;
  fly.tag = request_.scene ? request_.scene->popup_tag() : std::string();
  std::weak_ptr<ManagedObject> weak = weak_from_this();
  fly.onComplete = [weak] {
    auto popup = std::static_pointer_cast<FinishedPopup>(weak.lock());
    if (!popup || popup->destroyed()) return;
    if (auto* rolling_coin = popup->items["rolling_coin"].display()) rolling_coin->isVisible = false;
    popup->pay_coin();
    popup->blocked = false;
    // Comes after pay_coin, so the count includes the coin even when the landing is what pays it.
    if (popup->coin_ui) popup->coin_ui->update();
    popup->game_.load_helper().AudioUtils.playSound(popup->game_.popup_state().soundPath("mng_coin"));
  };
  transitions["transition_coin"] = engine.tweens().to(flying, {.x = target.x, .y = target.y}, fly);
}

void FinishedPopup::pay_coin() {
  // Both the ad timer and the landing call this. When the timer has paid first, the landing
  // returns here and the score still grows by only 1.
  if (coin_paid) return;
  coin_paid = true;
  game_.popup_state().addToScore(1);
  // Saved as it is paid: a run that ends before the next suspend keeps the coin.
  game_.popup_state().save();
}

void FinishedPopup::done() {
  auto& game = game_;
  if (game.utils.rateDialog()) game.notifications_init_blocked = true;
  game.utils.showRateDialog() = true;
  // The callback may drop the last outside reference, and destroy() still has to run on this
  // object afterwards.
  auto keep = shared_from_this();
  if (request_.callback) request_.callback(true);
  destroy();
}

void FinishedPopup::onBackButtonPressed() {
  // The same three states in which the tap would be pointless or repeated: gone, coin still on its
  // way, or Done already pressed.
  if (destroyed() || blocked || game_finished) return;
  sendTap(*button.image);
}

void FinishedPopup::on_destroy() {
  game_.engine.events().removeEventListener(closeListener_);
  // Pairs with load_popup_effect in create(); the flag keeps the clean-up to one call even if this
  // runs again.
  if (!effectCleaned_) {
    effectCleaned_ = true;
    game_.start_modules->clean_up_popup_effect();
  }
}

// --- making ---------------------------------------------------------------------------------------

std::shared_ptr<Popup> new_popup(game::Game& game, PopupRequest request) {
  std::shared_ptr<Popup> popup;
  if (request.type == "exit") {
    popup = game.lib_object.new_object<ExitPopup>({}, game, request);
  } else if (request.type == "finished") {
    if (request.scene) request.scene->hide_coin_counter();
    popup = game.lib_object.new_object<FinishedPopup>({}, game, request);
  } else {
    // An unknown type is logged and gives null before the request's group is touched, so callers
    // must check the result.
    game.engine.log().print("lib_ui: no popup of type \"" + request.type + "\"");
    return nullptr;
  }
  if (request.group) request.group->insert(popup->group());
  popup->group()->x = request.x;
  popup->group()->y = request.y;
  popup->group()->name = "popup_" + request.type;
  // Runs last, when the popup is shared and its group is in place: create() takes
  // weak_from_this(), which would be empty inside a constructor.
  popup->create();
  return popup;
}

}  // namespace shell
