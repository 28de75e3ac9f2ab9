/*
 * Builds the stall where two customers ask for a product, and turns a tap on a customer or a
 * bubble into a change to the matching mini-game. create lays out the scrolling stall and draws
 * the item list; entries 1 and 4 of that list, counted from 0, are the two orders, and boxes and
 * bubbles both rely on this. show starts the customers' animations and may open the daily bonus.
 * takeOrder blocks further choices, bounces the bubble and then follows route_order. hide stops
 * the customers, timers and tweens before the scene goes.
 */
#include "game/scripts/TakeAnOrderScene.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/widgets/ScrollView.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/skeleton_customer.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_button.h"
#include "game/services/lib_notification.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace scripts {

// The order of the groups is a contract: route_order sends group 0 to the orchard, 1 to the
// vegetables, 2 to the green house and 3 to the flower shop, and activeGroups leaves out 0 or 2 by
// setting. A product's name is also part of its picture paths, so a new one needs its plain,
// s_icon_ and icon_ pictures.
const std::array<std::vector<std::string>, 4> OrderLists::kProductGroups{{
    {"apple", "pear", "plum", "lemon", "orange"},
    {"strawberry", "lettuce", "pumpkin", "cauliflower", "red_cabbage"},
    {"tomato", "cucumber", "pepper", "aubergine", "peas"},
    {"orchid", "rose", "daisy", "tulip", "violet"},
}};

// Positions in the result are not indexes into kProductGroups: with the orchard and the greenhouse
// both off, the vegetables are at 0 and the flowers at 1.
std::vector<std::vector<std::string>> OrderLists::activeGroups() const {
  std::vector<std::vector<std::string>> out;
  if (orchard_) out.push_back(kProductGroups[0]);
  out.push_back(kProductGroups[1]);
  if (greenhouse_) out.push_back(kProductGroups[2]);
  out.push_back(kProductGroups[3]);
  return out;
}

// The rake belongs to no group and is matched first; it carries no product name. Two products go
// by another name in their scenes: tulip becomes tulips and red_cabbage becomes cabbage. The
// search covers the whole table, whichever groups are active, and an unknown product gives
// nullopt.
std::optional<Route> route_order(const std::string& product) {
  const auto in = [&](std::size_t group) {
    const auto& g = OrderLists::kProductGroups[group];
    return std::find(g.begin(), g.end(), product) != g.end();
  };
  if (product == "rake") return Route{"scripts.other.GardenShedScene", std::nullopt};
  if (in(2)) return Route{"scripts.green-house.PlantScene-02", product};
  if (in(3)) return Route{"scripts.flower-shop.FlowerShopScene", product == "tulip" ? "tulips" : product};
  if (in(0)) return Route{"scripts.orchard.OrchardScene", product};
  if (in(1)) return Route{"scripts.vegetable.VegetableScene", product == "red_cabbage" ? "cabbage" : product};
  return std::nullopt;
}

namespace {

struct Offset {
  double x, y;
};
// Here y counts from 180 px above the tablecloth's lower edge, while the customers' y below counts
// from that edge itself.
constexpr std::array<Offset, 8> kBoxSlots{
    {{0, 40}, {100, 24}, {210, 40}, {320, 40}, {430, 24}, {540, 40}, {650, 24}, {748, 40}}};
// create places two customers, so it reads the first two slots.
constexpr std::array<Offset, 4> kCustomerSlots{{{155, -48}, {470, -48}, {690, -48}, {0, -48}}};

// Both ends are included, so uniform(game, 1, 4) <= 2 is true half the time.
int uniform(game::Game& game, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(game.engine.random());
}

}  // namespace

std::vector<std::string> TakeAnOrderScene::makeItemList() {
  const auto& s = game.zelmor_settings;
  // The two settings are read when lists is built; a later change has no effect while lists
  // exists.
  if (!lists) lists.emplace(shell::is_true(s, "fruitorchard"), shell::is_true(s, "greenhouse"));
  return lists->makeItemList(game.global.miniGameIndex, game.engine.random());
}

std::vector<std::string> TakeAnOrderScene::chooseItemList() {
  // This has to run even on the first launch, because it builds the lists that the first-time call
  // below uses.
  auto list = makeItemList();
  if (game.global.firstLaunch != 0) {
    game.global.firstLaunch = 0;
    list = lists->makeItemListFirstTime(game.engine.random());
  }
  return list;
}

void TakeAnOrderScene::create(const engine::SceneEvent&) {
  // Kept on game rather than in the scene, so later visits reuse it.
  if (!game.skeleton_customer) game.skeleton_customer = std::make_unique<SkeletonCustomer>(game);
  createScrollBg();
  const auto& g = game.load_helper().geometry;
  const double inset = game.utils.get_safe_offset();
  homeButton = Common::createButton(*this, "images/UI/button_home.png", "home", g.left + 27 + inset,
                                    g.top + 20 + game.global.adsOffset());
  farmButton = Common::createButton(*this, "images/UI/button_stickers.png", "stickers", homeButton->x,
                                    homeButton->y + 40);
  Common::createCoinUi(*this);
  // The icon is on by default: a missing setting shows it, and a setting of false hides it.
  if (shell::field(game.zelmor_settings, "show_crosspromo_icon") == nullptr ||
      game.zelmor_settings["show_crosspromo_icon"] != false) {
    button_crosspromo = game.load_lib_crosspromo_icon().new_crosspromo_button({{"icon_scale", 1.25}});
    auto& button = *button_crosspromo->group();
    button.name = "button_crosspromo";
    button.x = coinUi->x - 21;
    button.y = coinUi->y + 39;
    view->insert(button_crosspromo->group());
  }
}

void TakeAnOrderScene::createScrollBg() {
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  engine::ScrollViewOptions options;
  options.left = g.left;
  options.top = g.top;
  options.width = g.screenW;
  options.height = g.screenH;
  options.scrollWidth = 868;
  options.scrollHeight = 800;
  options.verticalScrollDisabled = true;
  options.isBounceEnabled = false;
  options.hideScrollBar = true;
  scrollView = engine::ScrollView::create(engine(), options);
  scrollView->name = "stall";
  view->insert(scrollView);
  scrollView->scrollToPosition(-50, std::nullopt, 0);

  const auto topLeft = [](const std::shared_ptr<engine::Image>& image, double x, double y) {
    image->anchorX = 0;
    image->anchorY = 0;
    image->x = x;
    image->y = y;
  };
  // The still parts of the stall draw from a picture each: the backdrop behind the customers, the
  // counter with its boxes and bubbles in front of them.
  const auto still = [&](const char* name) {
    auto group = stage.newGroup(nullptr);
    group->name = name;
    group->cached = true;
    scrollView->insert(group);
    return group;
  };
  auto backdrop = still("stall_backdrop");
  topLeft(stage.newImage(backdrop.get(), "images/scene_1/bg.png"), 0, 0);
  topLeft(stage.newImage(backdrop.get(), "images/scene_1/stand.png"), 0, -24);

  // The common base line of the stall. With a screen height of 320 it is 344, so the cloth's lower
  // edge hangs 24 px below the screen and the customers stand at 296.
  tableclothY_ = g.screenH + 24;
  characters.clear();
  std::vector<std::shared_ptr<engine::Group>> customerGroups;
  for (int i = 0; i < 2; ++i) {
    const std::string gender = uniform(game, 1, 2) == 1 ? "boy" : "girl";
    const bool basket = uniform(game, 1, 4) <= 2;
    auto customer = game.skeleton_customer->create_character(
        gender, basket ? std::optional<std::string>("basket_empty") : std::nullopt, 0.75);
    // Animation names take this prefix, as in b_hello_01, so it must follow the same draw as the
    // basket.
    customer->prefix = basket ? "b_" : "";
    const auto& slot = kCustomerSlots[static_cast<std::size_t>(i)];
    // The shift of up to 25 px puts the first customer between 130 and 180.
    customer->setPosition(slot.x + uniform(game, -25, 25), tableclothY_ + slot.y);
    auto group = customer->skeleton->group();
    group->name = "customer_" + std::to_string(i + 1);
    scrollView->insert(group);
    characters.push_back(customer);
    customerGroups.push_back(group);
  }

  // Children inserted later draw on top, so the counter has to follow the customers.
  auto counter = still("stall_counter");
  auto cloth = stage.newImage(counter.get(), "images/scene_1/tablecloth.png");
  cloth->anchorX = 0;
  cloth->anchorY = 1;
  cloth->x = 0;
  cloth->y = tableclothY_;

  // Needed before the boxes, since createBoxAndItems reads lists->boxFiller.
  items = chooseItemList();
  for (std::size_t i = 0; i < kBoxSlots.size() && i < items.size(); ++i) {
    // An ordered product's box stands empty with a sticker. A rake is no produce, so its box is
    // filled with boxFiller and does not give the order away.
    const bool ordered = (i == 1 || i == 4) && items[i] != "rake";
    auto box = createBoxAndItems(items[i], ordered);
    box->name = "box_" + std::to_string(i + 1);
    box->anchorChildren = true;
    box->anchorX = 0;
    box->anchorY = 0;
    box->x = kBoxSlots[i].x;
    // With the base line at 344, a slot y of 24 gives 188 and one of 40 gives 204.
    box->y = kBoxSlots[i].y + tableclothY_ - 180;
    counter->insert(box);
  }
  // items must hold at least five entries here. The bubbles go in after the boxes and so draw over
  // them; their index counts from 1, as takeOrder expects.
  createSpeechBubbles(*counter, customerGroups[0], items[1], 1);
  createSpeechBubbles(*counter, customerGroups[1], items[4], 2);
}

// The pictures are added from back to front, which makes the goods look as if they sit inside the
// box. The group has no parent yet; the caller places and inserts it.
std::shared_ptr<engine::Group> TakeAnOrderScene::createBoxAndItems(const std::string& product, bool ordered) {
  auto& stage = engine().stage();
  const std::string shown = product == "rake" ? lists->boxFiller : product;
  auto box = stage.newGroup(nullptr);
  stage.newImage(box.get(), "images/scene_1/box_back.png");
  if (!ordered) stage.newImage(box.get(), "images/scene_1/" + shown + ".png")->y = -8;
  stage.newImage(box.get(), "images/scene_1/box_front.png")->y = 10;
  if (ordered) {
    stage.newImage(box.get(), "images/scene_1/sticker.png")->y = 33;
    stage.newImage(box.get(), "images/scene_1/s_icon_" + shown + ".png")->y = 33;
  }
  return box;
}

void TakeAnOrderScene::createSpeechBubbles(engine::Group& counter,
                                           const std::shared_ptr<engine::Group>& customer,
                                           const std::string& product, int index) {
  auto& stage = engine().stage();
  auto bubble = stage.newGroup(nullptr);
  bubble->name = "bubble_" + std::to_string(index);
  stage.newImage(bubble.get(), "images/scene_1/bubble.png");
  auto icon = stage.newImage(bubble.get(), "images/scene_1/icon_" + product + ".png");
  icon->xScale = icon->yScale = 0.75;
  if (product == "rake") {
    icon->rotation = 10;
    icon->x = 13;
    icon->y = 0;
  } else {
    icon->x = 11;
    icon->y = -4;
  }
  // Bubble and customer get the same action and index, so a tap on either takes the same order.
  for (auto* target : {static_cast<engine::DisplayObject*>(bubble.get()),
                       static_cast<engine::DisplayObject*>(customer.get())}) {
    target->data()["action"] = product;
    target->data()["touchEnable"] = true;
    target->data()["index"] = index;
    target->addTouchListener(
        [this, target](const engine::TouchEvent& e) { return onBubbleTouched(*target, e); });
  }
  customer->data()["isCharacter"] = true;
  // takeOrder finds the bubble by this name when the customer is tapped, so the name must be
  // unique within the stall.
  customer->data()["bubble"] = bubble->name;
  // The bubble is placed by its lower left corner: a customer at 155, 296 gets it at 185, 176.
  bubble->anchorChildren = true;
  bubble->anchorX = 0;
  bubble->anchorY = 1;
  bubble->x = customer->x + 30;
  bubble->y = customer->y - 120;
  bubble->isVisible = false;
  counter.insert(bubble);
  auto* tweens = &engine().tweens();
  const std::string tag = sceneName();
  // After one second the bubble pops from a tenth of its size to 1.25 in 100 ms, then settles to 1
  // in 400 ms. The tweens are not marked like the timer, so their tag is what lets hide cancel
  // them.
  markRes(engine().timers().performWithDelay(bubble, 1000, [b = bubble.get(), tweens, tag] {
    b->isVisible = true;
    b->xScale = b->yScale = 0.1;
    engine::TweenOptions grow;
    grow.time = 100;
    grow.tag = tag;
    grow.onComplete = [b, tweens, tag] {
      engine::TweenOptions settle;
      settle.time = 400;
      settle.easing = engine::easing::outElastic;
      settle.tag = tag;
      tweens->to(b->ptr(), {.xScale = 1.0, .yScale = 1.0}, settle);
    };
    tweens->to(b->ptr(), {.xScale = 1.25, .yScale = 1.25}, grow);
  }));
}

bool TakeAnOrderScene::onBubbleTouched(engine::DisplayObject& target, const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Moved && std::abs(event.x - event.xStart) > 5) {
    // A sideways drag scrolls the stall instead.
    scrollView->takeFocus(event);
    return false;
  }
  // A target without the flag counts as disabled, and its touch is swallowed.
  if (target.data().value("touchEnable", false) == false) return true;
  if (event.phase == engine::TouchPhase::Ended && !bubbleSelected) takeOrder(target);
  return true;
}

void TakeAnOrderScene::takeOrder(engine::DisplayObject& target) {
  // Set first, because touchEnable is cleared below on the tapped object alone; this flag is what
  // stops the other bubble or customer from starting a second order.
  bubbleSelected = true;
  disableButtons();
  backReady = false;
  stopCharacterAnimations();
  target.data()["touchEnable"] = false;
  game.load_helper().AudioUtils.playSound(game.global.soundPath("snd_generic"));
  const int index = target.data().value("index", 1);
  const std::string product = target.data().value("action", "");
  std::shared_ptr<engine::DisplayObject> bubble;
  // A customer knows its bubble by name and has to look it up, while a tapped bubble is the one to
  // bounce.
  if (target.data().value("isCharacter", false)) {
    bubble = scrollView->content().find(target.data().value("bubble", ""));
  } else {
    bubble = target.ptr();
  }
  // The index counts from 1, so index 2 reads characters[1]. An index out of range leaves
  // customize as it was.
  if (index >= 1 && index <= static_cast<int>(characters.size()))
    game.global.customize = characters[static_cast<std::size_t>(index - 1)]->customize;
  // A weak pointer lets the delayed route run without keeping the tapped object alive, and skip it
  // if it has gone.
  std::weak_ptr<engine::DisplayObject> weakTarget = target.ptr();
  auto route = [this, weakTarget, product] {
    if (auto t = weakTarget.lock()) t->data()["touchEnable"] = true;
    const auto where = route_order(product);
    if (!where) {
      engine().log().print("TakeAnOrderScene: no mini-game for \"" + product + "\"");
      return;
    }
    // An order without a product name, such as the rake, leaves the earlier vegeName in place.
    if (where->vegeName) game.global.vegeName = where->vegeName;
    engine().scenes().gotoScene(where->scene, {.effect = "crossFade", .time = 250});
  };
  // With no bubble to bounce, the scene changes at once; otherwise route waits for both tweens,
  // about 500 ms.
  if (!bubble) {
    route();
    return;
  }
  auto* tweens = &engine().tweens();
  const std::string tag = sceneName();
  engine::TweenOptions grow;
  grow.time = 100;
  grow.tag = tag;
  grow.onComplete = [tweens, tag, b = bubble.get(), route] {
    engine::TweenOptions settle;
    settle.time = 400;
    settle.easing = engine::easing::outElastic;
    settle.tag = tag;
    settle.onComplete = route;
    tweens->to(b->ptr(), {.xScale = 1.0, .yScale = 1.0}, settle);
  };
  markRes(tweens->to(bubble, {.xScale = 1.25, .yScale = 1.25}, grow));
}

void TakeAnOrderScene::disableButtons() {
  if (homeButton) homeButton->clicked = true;
  if (farmButton) farmButton->clicked = true;
}

// The greetings are staggered: the first customer says hello at once, while the second idles in a
// loop and greets after 3000 to 5000 ms, in steps of 100.
void TakeAnOrderScene::startCharacterAnimations() {
  if (characters.size() < 2) return;
  characters[0]->setAnimation(characters[0]->prefix + "hello_01", false);
  auto second = characters[1];
  second->endEventEnabled = false;
  second->setAnimation(second->prefix + "idle_normal_0" + std::to_string(uniform(game, 1, 2)), true);
  markRes(engine().timers().performWithDelay(second, 100.0 * uniform(game, 30, 50), [c = second.get()] {
    c->setAnimation(c->prefix + "hello_01", false);
    c->endEventEnabled = true;
  }));
}

void TakeAnOrderScene::stopCharacterAnimations() {
  for (auto& c : characters) c->stopCallbacks();
}

void TakeAnOrderScene::clearTimers() {
  for (auto& c : characters) c->clear();
}

void TakeAnOrderScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    // Cleared before the scene appears, so that an order can be taken on this visit.
    bubbleSelected = false;
    Common::loadEffect(game, effects::kStarEffect);
    return;
  }
  game.utils.logScreen(kName);
  backReady = true;
  startCharacterAnimations();
  // The short delay lets the stall appear before the modal overlay covers it. The timer is marked,
  // as the others are, for releaseRes in hide.
  if (game.global.bonusCollected == 0) {
    auto* scenes = &engine().scenes();
    markRes(engine().timers().performWithDelay(100, [scenes] {
      scenes->showOverlay("scripts.other.DailyBonusScene",
                          {.params = {{"background", false}}, .isModal = true});
    }));
  }
  if (shell::is_true(game.zelmor_settings, "push_notifications")) game.load_lib_notification().init();
}

void TakeAnOrderScene::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  backReady = false;
  // The customers are stopped and cleared while the list still holds them; once it is emptied,
  // these loops would have nothing to reach.
  stopCharacterAnimations();
  clearTimers();
  characters.clear();
  releaseRes();
  engine().tweens().cancel(sceneName());
  Common::cleanUpEffect(game, effects::kStarEffect);
  if (button_crosspromo) button_crosspromo->destroy();
  button_crosspromo.reset();
}

bool TakeAnOrderScene::buttonListener(const ButtonEvent& event) {
  // Home takes the same path as the back key, so it does nothing once takeOrder has cleared
  // backReady.
  if (event.action == "home") onBackPressed();
  if (event.action == "stickers")
    engine().scenes().gotoScene("scripts.other.FarmPuzzleScene", {.effect = "crossFade", .time = 250});
  return true;
}

void TakeAnOrderScene::onBackPressed() {
  if (!backReady) return;
  // Cleared before the change begins, so a second press during the cross-fade is ignored.
  backReady = false;
  engine().scenes().gotoScene("scripts.FirstScreenScene", {.effect = "crossFade", .time = 250});
}

}  // namespace scripts
