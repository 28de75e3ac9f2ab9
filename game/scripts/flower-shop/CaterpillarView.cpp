/*
 * Runs the caterpillar step of the flower shop: worms grow in at random spots on the plant, and
 * tapping one removes it. prepare() places them and hooks each one's touch to onTapped(), which
 * moves the progress bar and calls gameOver() once the number tapped equals count. cleanUp() stops
 * the tweens and the emitter and resets the counters and the bar.
 */
#include "game/scripts/flower-shop/CaterpillarView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"

namespace scripts::flower_shop {

// Each table needs at least as many spots as prepare() can ask for, at present five. An item
// without a table of its own gets the orchid spots.
const std::array<engine::Point, 5>& CaterpillarView::spots(const std::string& item) {
  using Spots = std::array<engine::Point, 5>;
  static const Spots orchid{{{90, 206}, {99, 245}, {174, 219}, {237, 247}, {263, 199}}};
  static const Spots roseDaisy{{{84, 206}, {99, 245}, {174, 219}, {237, 247}, {257, 199}}};
  static const Spots tulips{{{78, 206}, {99, 245}, {162, 219}, {237, 247}, {251, 199}}};
  static const Spots violet{{{90, 206}, {99, 245}, {174, 219}, {237, 247}, {257, 199}}};
  if (item == "rose" || item == "daisy") return roseDaisy;
  if (item == "tulips") return tulips;
  if (item == "violet") return violet;
  return orchid;
}

void CaterpillarView::prepare(MiniGameScene& s) {
  // The cast is unchecked, so the scene passed in must really be a FlowerShopScene.
  shop_ = &static_cast<FlowerShopScene&>(s);
  auto& shop = *shop_;
  auto& engine = shop.engine();
  count = shop.random(3, 5);
  tapped = 0;
  caterpillars.clear();
  // This is a copy, so the shuffle leaves the shared static table alone; taking its first count
  // entries then gives spots without repeats.
  auto places = spots(shop.item);
  std::shuffle(places.begin(), places.end(), engine.random());
  for (int i = 0; i < count; ++i) {
    const engine::Point at = places[static_cast<std::size_t>(i)];
    auto worm = FOCommon::createSprite(shop, "images/scene_4_1/worm.png", at.x, at.y, 0.5, 1);
    worm->name = "caterpillar";
    const double facing = Common::randomSign(shop.game);
    // With a draw of 3, d is 300: the worm grows for 1300 and the pulse waits the same 1300, so
    // the two tweens do not drive yScale together.
    const double d = 100.0 * shop.random(1, 10);
    // The start carries the sign too, so a mirrored worm grows from -0.01 to -1 without flipping
    // on the way.
    worm->xScale = 0.01 * facing;
    worm->yScale = 0.01;
    engine.tweens().to(worm, {.xScale = facing, .yScale = 1},
                       {.time = d + 1000, .easing = engine::easing::outBack, .tag = kTag});
    engine.tweens().to(worm, {.yScale = 1.15},
                       {.time = 1000,
                        .delay = d + 1000,
                        .easing = engine::easing::continuousLoop,
                        .iterations = 0,
                        .tag = kTag});
    // Capturing the raw pointer avoids a cycle of the worm owning a listener that owns the worm;
    // caterpillars keeps the image alive. Phases other than Began return true without counting.
    worm->addTouchListener([this, w = worm.get()](const engine::TouchEvent& e) {
      return e.phase != engine::TouchPhase::Began || onTapped(*w);
    });
    caterpillars.push_back(worm);
  }
}

bool CaterpillarView::onTapped(engine::Image& worm) {
  auto& shop = *shop_;
  // A removed worm must not count twice, or tapped would reach count with worms still showing.
  if (worm.removed()) return true;
  shop.playSound("flower_caterpillar_touch");
  Common::createParticleEffects(shop, "CaterpillarEffect", worm.x, worm.y, 100);
  ++tapped;
  // With 4 worms the second tap gives 0.5; without the cast, integer division would give 0 until
  // the last tap.
  if (shop.progress) shop.progress->set(static_cast<double>(tapped) / count);
  worm.removeSelf();
  if (tapped == count) gameOver();
  return true;
}

void CaterpillarView::cleanUp() {
  // Before the first prepare() there is no scene to reach and nothing to undo.
  if (!shop_) return;
  // One tag covers the growth and pulse tweens of all the worms, so none has to be tracked by
  // itself.
  shop_->engine().tweens().cancel(std::string(kTag));
  if (shop_->progress) shop_->progress->init(ProgressBar::kEmpty);
  shop_->game.particles().stopEmitter("CaterpillarEffect");
  count = tapped = 0;
  caterpillars.clear();
}

}  // namespace scripts::flower_shop
