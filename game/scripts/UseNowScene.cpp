/*
 * Runs two modal coin overlays: a shop that sells one item to the scene beneath, and a notice for
 * a player who has too few coins. Each builds its popup in create, pops it in once shown, and
 * takes its parts down as hiding begins. Backdrop taps, buttons and the back key lead to close(),
 * where closing_ lets only the first call through. A purchase charges the score, tells the scene
 * beneath, saves and closes; a player who is short of coins gets either a bouncing counter or the
 * notice, depending on the target platform.
 */
#include "game/scripts/UseNowScene.h"

#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace scripts {

// Each field is checked on its own, so one bad value does not spoil the rest: a price sent as the
// string "20" leaves 15 while a valid name beside it is still used.
UseNowItem UseNowItem::from_params(const nlohmann::json& params) {
  UseNowItem item;
  const auto it = params.is_object() ? params.find("useNowItem") : params.end();
  if (it == params.end() || !it->is_object()) return item;
  const auto& r = *it;
  if (r.contains("name") && r["name"].is_string()) item.name = r["name"];
  if (r.contains("index") && r["index"].is_number_integer()) item.index = r["index"];
  if (r.contains("price") && r["price"].is_number_integer()) item.price = r["price"];
  if (r.contains("bg") && r["bg"].is_string()) item.bg = r["bg"];
  return item;
}

// --- shared by both overlays -------------------------------------------------------------------------

std::shared_ptr<engine::Image> CoinOverlay::buildPopup(const std::string& picture, double y) {
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  popupGroup = stage.newGroup(view.get());
  popupGroup->name = "popupGroup";
  // Twice the screen in both directions, so the popup group's scaling does not uncover an edge.
  dim = stage.newRect(popupGroup.get(), g.centerX, g.centerY, g.screenW * 2, g.screenH * 2);
  dim->name = "dim";
  dim->setFillColor(0, 0, 0, 0.5);
  // Only a tap whose touch began on the backdrop closes: the end of the touch that opened the overlay
  // (a slide on a locked item) does not.
  dim->addTouchListener([this](const engine::TouchEvent& event) {
    if (event.phase == engine::TouchPhase::Began) dimTouch_ = engine::Point{event.x, event.y};
    return true;
  });
  dim->addTapListener([this](const engine::TapEvent& event) {
    // Taking the start point also clears it, so one touch can close at most once. A start at (100,
    // 100) and a tap at (103, 104) are 5 apart, and that distance must be within the tap slop.
    const auto began = std::exchange(dimTouch_, std::nullopt);
    if (began && std::hypot(event.x - began->x, event.y - began->y) <= engine::Input::kTapSlop)
      buttonListener({dim.get(), "home"});
    return true;
  });
  auto popup = stage.newImage(popupGroup.get(), picture);
  popup->name = "popup";
  popup->x = g.centerX;
  popup->y = y;
  // The popup answers its own touches and taps; otherwise they would reach the backdrop behind it
  // and close the overlay.
  popup->addTouchListener([](const engine::TouchEvent&) { return true; });
  popup->addTapListener([](const engine::TapEvent&) { return true; });
  return popup;
}

void CoinOverlay::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    // Reset on each showing, so an overlay that was closed before accepts presses again.
    closing_ = false;
    Common::resumeUi(game, false);
    return;
  }
  // The back key works only from here on, once the overlay is fully shown.
  backReady = true;
  if (!popupGroup) return;
  // Re-anchored at its centre, which leaves every child in place: the backdrop is centred there.
  popupGroup->anchorChildren = true;
  const auto& g = game.load_helper().geometry;
  popupGroup->x = g.centerX;
  popupGroup->y = g.centerY;
  auto& tweens = engine().tweens();
  // The delay chains the two tweens: out to 1.05 in the first 200 ms, back to 1 by 400 ms. The tag
  // lets hide() cancel both.
  tweens.to(popupGroup, {.xScale = 1.05, .yScale = 1.05},
            {.time = 200, .easing = engine::easing::outBack, .tag = tag()});
  tweens.to(popupGroup, {.xScale = 1, .yScale = 1},
            {.time = 200, .delay = 200, .easing = engine::easing::outBack, .tag = tag()});
}

void CoinOverlay::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  // Set here too, because the overlay may be hidden without close(); presses arriving during the
  // fade are then ignored.
  closing_ = true;
  releaseRes();
  // Only the popup fades: the backdrop, the counter and the buttons go at once.
  for (const engine::ObjectPtr& obj :
       std::initializer_list<engine::ObjectPtr>{dim, coinUi, nextButton, homeButton})
    if (obj) obj->removeSelf();
  engine().tweens().cancel(tag());
  Common::resumeUi(game, true);
}

void CoinOverlay::onBackPressed() {
  if (!backReady) return;
  // Cleared before closing, so a second back press does nothing until the next showing.
  backReady = false;
  close();
}

void CoinOverlay::close() {
  if (closing_) return;
  closing_ = true;
  engine().scenes().hideOverlay();
}

// --- the coin shop -----------------------------------------------------------------------------------

void UseNowScene::create(const engine::SceneEvent& event) {
  useNowItem = UseNowItem::from_params(event.params);
  bouncing_ = false;
  // The popup, the row and the confirm button all add this same shift, which keeps them aligned
  // with each other.
  const double off = game.global.adsOffset() / 2;
  const auto& g = game.load_helper().geometry;
  buildPopup(useNowItem.bg.empty() ? "images/UI/pop_up_use.png" : useNowItem.bg, 151 + off);

  // The row "item = price coin", centred on the popup.
  auto& stage = engine().stage();
  // The name "bow_03" loads "images/UI/use_bow_03.png".
  auto item = stage.newImage(popupGroup.get(), "images/UI/use_" + useNowItem.name + ".png");
  item->name = "item";
  engine::TextOptions o;
  o.font = game.font.value("regular", "");
  o.fontSize = 32;
  o.text = "=";
  auto equals = stage.newText(popupGroup.get(), o);
  o.text = std::to_string(useNowItem.price);
  auto price = stage.newText(popupGroup.get(), o);
  // A warm brown that reads on the light popup.
  for (auto* text : {equals.get(), price.get()}) text->setFillColor(0.45f, 0.25f, 0.1f);
  price->name = "price";
  auto coin = stage.newImage(popupGroup.get(), "images/UI/coin_1.png");
  const double gap = 8;
  const std::vector<engine::DisplayObject*> row = {item.get(), equals.get(), price.get(), coin.get()};
  // Four items have three gaps. Widths of 60, 20, 40 and 30 plus 3 * 8 make 174, so the row starts
  // 87 left of the centre.
  double width = gap * (row.size() - 1);
  for (auto* obj : row) width += obj->width();
  double x = g.centerX - width / 2;
  for (auto* obj : row) {
    // A left anchor makes x the item's left edge, which is what stepping by width plus gap relies
    // on.
    obj->anchorX = 0;
    obj->x = x;
    obj->y = 160 + off;
    x += obj->width() + gap;
  }
  confirm = Common::createButton(*this, "images/UI/button_confirm.png", "confirm", g.centerX, 235 + off);
  // Inside the group, the button scales together with the popup.
  popupGroup->insert(confirm);
  Common::createCoinUi(*this);
  Common::createButtons(*this);
  // The shared set brings more buttons than the shop needs; of these the home button is left
  // showing.
  for (const auto& b : {nextButton, confirmButton, doneButton, exitPopButton})
    if (b) b->isVisible = false;
}

void UseNowScene::show(const engine::SceneEvent& event) {
  CoinOverlay::show(event);
  if (event.phase == engine::ScenePhase::Did) game.utils.logScreen(engine().scenes().getSceneName("current"));
}

// The backdrop sends the same "home" action as the home button, so both close the shop here.
bool UseNowScene::buttonListener(const ButtonEvent& event) {
  // A press still springing back when the overlay was dismissed acts no more.
  if (closing_) return true;
  if (event.action == "confirm") onConfirm();
  if (event.action == "home") {
    if (homeButton) homeButton->clicked = false;
    close();
  }
  return true;
}

void UseNowScene::onConfirm() {
  auto& global = game.global;
  // An exact match is enough: 15 coins buy an item priced 15 and leave 0.
  if (global.score >= useNowItem.price) {
    global.addToScore(-useNowItem.price);
    if (coinUi) coinUi->update();
    // While an overlay is up, current() is the scene under it, which receives the index of the
    // item bought.
    if (auto* beneath = dynamic_cast<SceneBase*>(engine().scenes().current()))
      beneath->onPurchaseItem(useNowItem.index);
    global.save();  // the price and what it bought reach the file together
    close();
    return;
  }
  if (game.zelmor_settings.value("targetPlatform", "") == "tressolani") {
    // The shop stays open on this path, so the button's clicked state is cleared for another
    // press.
    if (confirm) confirm->clicked = false;
    bounceCoinUi();
    return;
  }
  close();
  // The timer captures the engine and not this overlay, which may be gone when it fires. The 1 ms
  // wait lets the shop's closing go first. No parameters are passed, so the notice uses its
  // default picture.
  engine::Engine* eng = &engine();
  eng->timers().performWithDelay(
      1, [eng] { eng->scenes().showOverlay(EarnMoreScene::kName, {.isModal = true}); });
}

void UseNowScene::bounceCoinUi() {
  // One bounce at a time: further presses are ignored until the callback clears the flag.
  if (!coinUi || bouncing_) return;
  bouncing_ = true;
  shell::UiEffects::BounceParams p;
  p.times = {100, 80, 100, 80};
  p.scales = {1.05, 1, 1.05, 1};
  p.callback = [this] { bouncing_ = false; };
  game.ui_effects.bounce(coinUi, p);
}

// --- earn more ---------------------------------------------------------------------------------------

void EarnMoreScene::create(const engine::SceneEvent& event) {
  useNowItem = UseNowItem::from_params(event.params);
  const auto& g = game.load_helper().geometry;
  buildPopup(useNowItem.bg.empty() ? "images/UI/pop_up_earn_more_coins.png" : useNowItem.bg, 181);
  auto closeButton =
      Common::createButton(*this, "images/UI/button_pop_up_close.png", "home", g.centerX, g.centerY + 106);
  // Named "close" but given the action "home", which is the only one buttonListener acts on. The
  // shared home button is therefore hidden below with the rest.
  closeButton->name = "close";
  popupGroup->insert(closeButton);
  Common::createCoinUi(*this);
  Common::createButtons(*this);
  for (const auto& b : {homeButton, nextButton, confirmButton, doneButton, exitPopButton})
    if (b) b->isVisible = false;
}

void EarnMoreScene::hide(const engine::SceneEvent& event) {
  // The base class does the teardown in the Will phase; the Did phase then logs whichever scene is
  // current after it.
  CoinOverlay::hide(event);
  if (event.phase == engine::ScenePhase::Did) game.utils.logScreen(engine().scenes().getSceneName("current"));
}

bool EarnMoreScene::buttonListener(const ButtonEvent& event) {
  if (!closing_ && event.action == "home") close();
  return true;
}

}  // namespace scripts
