/*
 * Lays out seven day cards over a dimmed screen and pays out the current day's coins once. Taps on
 * the dim sheet, the popup and the cards go through buttonListener, which calls collect only for
 * the current day while it is still untaken. collect saves the coins before the coin starts to
 * fly, so land has only the counters to refresh. The end of the flight and the back key both call
 * land and then close the overlay. The current day and its taken mark live in game.global, not in
 * the scene.
 */
#include "game/scripts/other/DailyBonusScene.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/shell/lib_languages.h"
#include "game/shell/utils.h"

namespace scripts::other {

namespace {

// A text with a black copy at 40 % a little right of and below it, both at most maxWidth wide.
std::shared_ptr<engine::Text> shadowedText(game::Game& game, engine::Group* parent, const std::string& text,
                                           double x, double y, double size, double shift, double maxWidth) {
  engine::TextOptions o;
  o.text = text;
  o.font = game.font.value("regular", "");
  o.fontSize = size;
  o.align = engine::TextAlign::Center;
  auto& stage = game.engine.stage();
  // The shadow is made first so that the front text draws over it. Both get the same width limit
  // below, so a long text shrinks alike in the two and they stay aligned.
  auto shadow = stage.newText(parent, o);
  shadow->x = x + shift;
  shadow->y = y + shift;
  shadow->setFillColor(0, 0, 0, 0.4f);
  auto front = stage.newText(parent, o);
  front->x = x;
  front->y = y;
  front->setFillColor(0.12f, 0.35f, 0.62f);  // the cards are light: a deep blue reads on them
  shell::Utils::set_max_width(shadow.get(), maxWidth);
  shell::Utils::set_max_width(front.get(), maxWidth);
  return front;
}

}  // namespace

void DailyBonusScene::create(const engine::SceneEvent&) {
  // Clears what an earlier run may have left. Without this, bonus would grow past seven entries
  // and its index day - 1 would reach old cards.
  inFlight_ = false;
  landed_ = false;
  bonus.clear();
  coinAnimation.reset();
  auto& stage = engine().stage();
  const auto& g = game.load_helper().geometry;
  popupGroup = stage.newGroup(view.get());
  popupGroup->name = "popupGroup";
  auto dim = stage.newRect(popupGroup.get(), g.centerX, g.centerY, g.screenW * 2, g.screenH * 2);
  dim->name = "dim";
  dim->setFillColor(0, 0, 0, 0.5);
  // A tap on the dim sheet or the popup counts as a tap on today's card. The current day is read
  // when the tap comes, not when the scene is built.
  const auto collectToday = [this](const engine::TapEvent& e) {
    buttonListener({e.target, std::to_string(game.global.currentBonus)});
    return true;
  };
  dim->addTouchListener([](const engine::TouchEvent&) { return true; });
  dim->addTapListener(collectToday);

  // Half the ads offset moves the popup and the cards by the same amount: with an offset of 20 the
  // popup sits at y 173 and the cards at 192.
  const double o = game.global.adsOffset() / 2;
  const bool tressolani = game.zelmor_settings.value("targetPlatform", "") == "tressolani";
  auto popup = stage.newImage(popupGroup.get(), tressolani ? "images/UI/pop_up-daily_bonus2.png"
                                                           : "images/UI/pop_up-daily_bonus.png");
  popup->name = "popup";
  popup->x = 242;
  popup->y = 163 + o;
  popup->addTouchListener([](const engine::TouchEvent&) { return true; });
  popup->addTapListener(collectToday);
  if (tressolani)
    shadowedText(game, popupGroup.get(), shell::table_text(game.curr_lang, "daily_bonus", "DAILY BONUS"),
                 popup->x, popup->y - 40, 30, 1, 240)
        ->name = "title";

  Common::createCoinUi(*this);
  // The cards run from x 72 for day 1 to x 408 for day 7. They must be pushed in day order, as
  // later code finds day d at bonus[d - 1].
  for (int d = 1; d <= 7; ++d) bonus.push_back(createButton(d, amount(d), buttonX(d), 182 + o));
  updateButtons();
}

DailyBonusScene::DayButton DailyBonusScene::createButton(int day, int amount, double x, double y) {
  auto& stage = engine().stage();
  DayButton b;
  b.action = day;
  b.group = stage.newGroup(popupGroup.get());
  b.group->name = "day_" + std::to_string(day);
  b.group->x = x;
  b.group->y = y;
  auto card = stage.newImage(b.group.get(), "images/UI/bonus_db.png");
  card->name = "day_button";
  // buttonListener falls back on this number when an event arrives without an action.
  card->data()["action"] = day;
  card->addTouchListener([](const engine::TouchEvent&) { return true; });
  card->addTapListener([this, day](const engine::TapEvent& e) {
    buttonListener({e.target, std::to_string(day)});
    return true;
  });
  const double h = card->height();
  // Inside the card's border: a longer word ("JOUR", "GIORNO") shrinks rather than touch it.
  shadowedText(game, b.group.get(),
               shell::table_text(game.curr_lang, "day", "DAY") + " " + std::to_string(day), 0, -h * 0.3, 12,
               0.7, card->width() - 18);
  // The coin left of the centre and the amount right of it, apart even for the two digits of day 7.
  constexpr double coinX = -12, amountX = 9;
  auto shade = stage.newCircle(b.group.get(), coinX, h * 0.12, 8);
  shade->setFillColor(0, 0, 0, 0.3f);
  auto coin = stage.newImage(b.group.get(), "images/UI/coin_1.png");
  coin->xScale = coin->yScale = 0.45;
  coin->x = coinX;
  coin->y = h * 0.12;
  shadowedText(game, b.group.get(), std::to_string(amount), amountX, h * 0.12, 20, 0.7, 30)->name = "amount";
  b.check = stage.newImage(b.group.get(), "images/UI/db_check.png");
  b.check->name = "check";
  b.check->x = card->width() * 0.25;
  b.check->y = h * 0.36;
  b.show(false);
  return b;
}

void DailyBonusScene::updateButtons() {
  const int today = game.global.currentBonus;
  // With today at 4, days 1 to 3 are checked, and day 4 as well once bonusCollected is 1.
  for (auto& b : bonus) b.show(b.action < today || (b.action == today && game.global.bonusCollected == 1));
  // A current day outside 1 to 7 has no card to grow and gets no coin sprite; collect then adds
  // amount 0 and closes the overlay at once.
  if (today < 1 || today > static_cast<int>(bonus.size())) return;
  auto& todays = bonus[today - 1];
  // The easing swings out to 1.21 and back within each 2000 ms round, and 999999 rounds last about
  // 23 days, so the pulse is endless in practice.
  engine().tweens().to(
      todays.group, {.xScale = 1.21, .yScale = 1.21},
      {.time = 2000, .easing = engine::easing::continuousLoop, .iterations = 999999, .tag = tag()});
  if (game.global.bonusCollected != 0) return;
  // The coin is made only while today's bonus is open, and waits hidden over the card until
  // collect shows it. It is a child of view, yet can take the card's x and y because popupGroup
  // still stands at the origin.
  coinAnimation = game.load_helper().GraphicsHelper.newSpriteHelperAnimation(
      "images.sprites_.coin_.coin_UntitledSheet", "images.sprites_.coin_.coin_roll",
      "images/sprites_/coin_/coin_UntitledSheet.png");
  if (coinAnimation) {
    view->insert(coinAnimation);
    coinAnimation->name = "coinAnimation";
    coinAnimation->x = todays.group->x;
    coinAnimation->y = todays.group->y;
    coinAnimation->play();
    coinAnimation->isVisible = false;
  }
  game.load_helper().AudioUtils.playSound(game.global.soundPath("daily_show"));
}

void DailyBonusScene::show(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Did) return;
  game.utils.logScreen(engine().scenes().getSceneName("current"));
  backReady = true;
  const auto& g = game.load_helper().geometry;
  // Anchored children let the group grow about the screen's centre in the bounce. The dim sheet is
  // centred on the screen and twice its size, so it sets the group's bounds, and moving the group
  // to the centre keeps the layout in place.
  popupGroup->anchorChildren = true;
  popupGroup->x = g.centerX;
  popupGroup->y = g.centerY;
  FOCommon::bounce(engine(), popupGroup, 0, tag(), {}, 1.05);
}

void DailyBonusScene::hide(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) releaseRes();
}

bool DailyBonusScene::buttonListener(const ButtonEvent& event) {
  std::string action = event.action;
  if (action.empty() && event.target && event.target->data().contains("action"))
    action = std::to_string(event.target->data()["action"].get<int>());
  // A tap on another day's card does nothing. collect sets bonusCollected to 1 at its start, so a
  // second tap during the flight cannot pay again.
  if (action == std::to_string(game.global.currentBonus) && game.global.bonusCollected == 0) collect();
  return true;
}

void DailyBonusScene::collect() {
  auto& global = game.global;
  auto& audio = game.load_helper().AudioUtils;
  audio.playSound(global.soundPath("daily_collect"));
  // The day's coins reach the file together with the mark that they were taken: a run that ends while the
  // coin flies (or any time before the next save) neither loses them nor offers them again. The counters
  // count them when the coin lands.
  global.bonusCollected = 1;
  global.addToScore(amount(global.currentBonus));
  global.save();
  const int today = global.currentBonus;
  if (today >= 1 && today <= static_cast<int>(bonus.size())) bonus[today - 1].show(true);
  inFlight_ = true;
  // With no coin sprite or no counter to fly to, the counters are refreshed and the overlay closes
  // without a flight.
  if (!coinAnimation || !coinUi || !coinUi->coin) {
    land();
    engine().scenes().hideOverlay();
    return;
  }
  coinAnimation->isVisible = true;
  // The counter's coin and the flying one may have different parents, so the target is taken to
  // content coordinates and then into the flying coin's parent, where the tween moves it.
  const auto target = coinUi->coin->localToContent(0, 0);
  const auto from = coinAnimation->parent()->contentToLocal(target.x, target.y);
  // The coin waits 500 ms and flies for 500 ms, so the counters change about a second after the
  // tap.
  markRes(engine().tweens().to(
      coinAnimation, {.x = from.x, .y = from.y},
      {.time = 500, .delay = 500, .tag = tag(), .onComplete = [this, c = coinAnimation.get()] {
         c->isVisible = false;
         land();
         engine().scenes().hideOverlay();
       }}));
  Common::createParticleEffects(*this, "ScarecrowSuccess", coinAnimation->x, coinAnimation->y);
}

void DailyBonusScene::land() {
  // inFlight_ keeps the back key from playing the coin sound when nothing was collected; landed_
  // stops a second refresh if the key and the end of the flight both get here.
  if (!inFlight_ || landed_) return;
  landed_ = true;
  if (coinUi) coinUi->update();
  Common::updateCoinUi(game);
  game.load_helper().AudioUtils.playSound(game.global.soundPath("mng_coin"));
}

void DailyBonusScene::onBackPressed() {
  // The flag is set in the Did phase of show and cleared here, so the key does nothing while the
  // overlay is still appearing and cannot close it twice.
  if (!backReady) return;
  backReady = false;
  // A coin still rolling lands at once: the key cuts the flight short, not the bonus.
  land();
  engine().scenes().hideOverlay();
}

}  // namespace scripts::other
