/*
 * Runs the sowing of the pots and sets the butterflies flying. The seed bag enters a pot's zone,
 * putSeeds tips it and starts two timers, and only the second one sows the pot and retires the
 * zone; leaving the zone goes through failedPutSeeds instead. When the last pot is sown, the bag
 * is told that its task is complete. The butterflies hang on a frame listener of the scene's view
 * and not on this step, so its cleanUp leaves them and the pots to the steps that follow.
 */
#include "game/scripts/flower-shop/PutSeedsView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::flower_shop {

namespace {
// Runs from right to left, so pot 1 is the rightmost; one-based pot numbers read it at i - 1.
constexpr std::array<double, 3> kPotX = {255, 170, 85};
constexpr double kPotY = 310, kHoleLift = 69, kSeedsLift = 64;
// Zones 80 wide on pots 85 apart leave a gap of 5, so neighbouring zones don't overlap.
constexpr double kZoneY = 182, kZoneWidth = 80, kZoneHeight = 100;
constexpr const char* kButterflySheet = "images.sprites_.buterfly_.buterfly__UntitledSheet";
constexpr const char* kButterflySequences = "images.sprites_.buterfly_.buterfly_fly_1";
constexpr const char* kButterflyImage = "images/sprites_/buterfly_/buterfly__UntitledSheet.png";
// The closed loop through the published flight points.
std::vector<engine::Point> flightCurve(const FlowerShopScene& scene) {
  const auto& xs = scene.game.xPoints;
  const auto& ys = scene.game.yPoints;
  std::vector<engine::Point> control;
  // Stops at the shorter list, so an x without its y is dropped.
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) control.push_back({xs[i], ys[i]});
  return control;
}

engine::Point flightPoint(const std::vector<engine::Point>& control, const Butterfly& b) {
  const engine::Point c = engine::math::bezier(control, b.time);
  // Height is stretched twice as much as width: a curve point (10, 20) with scale 3, dx 0 and dy
  // 20 becomes (30, 140).
  return {c.x * b.scale + b.dx, c.y * b.scale * 2 + b.dy};
}

}  // namespace

void PutSeedsView::prepare(MiniGameScene& s) {
  shop_ = &static_cast<FlowerShopScene&>(s);
  auto& shop = *shop_;
  const auto& geo = shop.geometry();
  // Drawn before buildPots because one number picks the seeds in the pots, the bag's picture and
  // the particles, which have to match.
  kind = shop.random(1, 3);
  buildPots();
  shop.basketRef = FOCommon::createSprite(shop, "images/scene_4_1/basket_b.png", 390, 225);
  shop.basketRef->name = "basket_back";

  const std::string k = std::to_string(kind);
  bag = PouringTool::make(shop, {.image = "images/scene_4_1/seeds_bag_" + k + ".png",
                                 .homeX = geo.right - 80,
                                 .homeY = geo.centerY + 80,
                                 .offsetX = -30,
                                 .offsetY = -30,
                                 .dropDx = -24,
                                 .dropDy = 50,
                                 .tag = "seeds-bag",
                                 .emitter = emitter(),
                                 .particleType = "SeedParticle" + k,
                                 .spoutDx = -28,
                                 .spoutDy = 34,
                                 .fallMsPerPx = 3.04,
                                 .fallBaseMs = 100});
  bag->image->name = "seed_bag";
  bag->installDrag(shop);
  // Set after installDrag so that this step's handler is the one in place.
  bag->tool->onReleased = [this](double x, double y) { onReleased(x, y); };
  bag->watchZones(shop.currentIndex,
                  [this](TrunelLib::kids_kit::PositionDetector& zone) { failedPutSeeds(zone); });

  for (int i = 1; i <= kPots; ++i) {
    auto zone =
        TrunelLib::kids_kit::PositionDetector::create(shop.engine(), *shop.view, kPotX[i - 1], kZoneY,
                                                      kZoneWidth, kZoneHeight, bag->target(), &shop, 33, 1);
    // One-based like the pot names; sow takes the 1 off again.
    zone->index = i;
    zone->name = "pot";
    shop.positionDetectors.push_back(std::move(zone));
  }
  createButterflies();
  shop.putSeeds = 0;
  shop.currentIndex = 0;
}

void PutSeedsView::buildPots() {
  auto& shop = *shop_;
  shop.pots.clear();
  for (int i = 1; i <= kPots; ++i) {
    const double x = kPotX[i - 1];
    FlowerPot pot;
    pot.image =
        FOCommon::createSprite(shop, "images/scene_4_1/pot_" + std::to_string(i) + ".png", x, kPotY, 0.5, 1);
    pot.image->name = "pot_" + std::to_string(i);
    pot.hole = FOCommon::createSprite(shop, "images/scene_4_1/pot_hole.png", x, kPotY - kHoleLift);
    pot.hole->name = "pot_hole";
    pot.plant1 = FOCommon::createSprite(shop, "images/scene_4_1/seeds_" + std::to_string(kind) + ".png", x,
                                        kPotY - kSeedsLift, 0.5, 1);
    pot.plant1->name = "seeds";
    // The seeds are there from the start but shrunk to almost nothing; sow only has to grow them
    // to full size.
    pot.plant1->xScale = pot.plant1->yScale = 0.01;
    shop.pots.push_back(std::move(pot));
  }
}

// --- the pour -------------------------------------------------------------------------------------------

void PutSeedsView::putSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  // After cleanUp there is no bag left to pour from.
  if (!bag) return;
  auto& shop = *shop_;
  bag->pd = &zone;
  bag->tip(shop.engine(), -100);
  // Timers of an earlier pour go first, or their end could sow a pot the bag has already left.
  bag->cancelTimers(shop.engine());
  auto* z = &zone;
  // The pour becomes visible only now, with seeds at the bag's spout and an effect 60 below the
  // zone's centre.
  bag->startTimer = shop.timerOn(bag->image, kPourStartMs, [this, z] {
    auto& s = *shop_;
    Common::createParticleEffects(s, emitter(), bag->image->x + bag->spec.spoutDx,
                                  bag->image->y + bag->spec.spoutDy, 1000);
    Common::createParticleEffects(s, "FertEffect", z->x, z->y + 60, 1000);
    s.playSound("vege_seed_in");
  });
  // The pot is sown only at the end of the pour. The bag is set upright and its zone forgotten
  // before sow runs, since sow may finish the task; the zone is cleaned up last because sow still
  // reads its index.
  bag->completeTimer = shop.timerOn(bag->image, kPourEndMs, [this, z] {
    bag->tip(shop_->engine(), 0);
    shop_->game.particles().stopEmitter(emitter());
    bag->pd = nullptr;
    sow(*z);
    z->cleanUp();
  });
}

// Only the left pot's own pour breaks off, and its zone is always armed again: a drop point that jumps
// from one pot straight into the next leaves both sowable.
void PutSeedsView::failedPutSeeds(TrunelLib::kids_kit::PositionDetector& zone) {
  if (bag) bag->leaveZone(*shop_, zone);
}

void PutSeedsView::sow(TrunelLib::kids_kit::PositionDetector& zone) {
  auto& shop = *shop_;
  // Zone 3 gives pots[2]. An index of 0 would wrap to a huge unsigned number and be turned away by
  // the range check below.
  const auto pot = static_cast<std::size_t>(zone.index - 1);
  if (pot >= shop.pots.size()) return;
  ++shop.putSeeds;
  shop.pots[pot].seedsIn = true;
  shop.engine().tweens().to(shop.pots[pot].plant1, {.xScale = 1, .yScale = 1}, {.time = 1000, .tag = kTag});
  shop.playSound("all_seed_show");
  // Fills by thirds, one for each sown pot.
  if (shop.progress) shop.progress->set(static_cast<double>(shop.putSeeds) / kPots);
  if (shop.putSeeds == kPots) bag->taskComplete();
}

void PutSeedsView::onReleased(double x, double y) { bag->release(*shop_, *this, x, y); }

void PutSeedsView::cleanUp() {
  // Does nothing before the first prepare. The bag is checked separately, because a second call
  // finds it already reset.
  if (!shop_) return;
  auto& engine = shop_->engine();
  engine.tweens().cancel(std::string(kTag));
  shop_->cleanUpPositionDetectors();
  shop_->game.particles().stopEmitter(emitter());
  if (bag) bag->remove(engine);
  bag.reset();
  shop_->putSeeds = 0;
  shop_->currentIndex = 0;
}

// --- butterflies ----------------------------------------------------------------------------------------

void PutSeedsView::createButterflies() {
  auto& shop = *shop_;
  auto& graphics = shop.game.load_helper().GraphicsHelper;
  shop.butterflies.clear();
  const int count = shop.random(1, 3);
  for (int n = 1; n <= count; ++n) {
    Butterfly b;
    b.sprite = graphics.newSpriteHelperAnimation(kButterflySheet, kButterflySequences, kButterflyImage);
    // A sprite that couldn't be made is skipped, so the list can be shorter than count but holds
    // no null sprites, which the loops over it rely on.
    if (!b.sprite) continue;
    b.sprite->name = "butterfly_" + std::to_string(n);
    shop.view->insert(b.sprite);
    b.sprite->setFrame(shop.random(1, 2));
    b.sprite->play();
    b.time = shop.random(0, 10) / 10.0;
    b.speed = kButterflySpeed;
    // Scales the flight path, not the picture: the first butterfly flies the curve at 3, the
    // second at 2, the third at 1. With count at most 3 it never reaches zero.
    b.scale = 4 - n;
    b.dy = 20 * n;
    b.dx = 2 * n * shop.random(0, 10);
    if (const auto control = flightCurve(shop); !control.empty()) {
      const engine::Point at = flightPoint(control, b);
      b.sprite->x = at.x + kFlightX;
      b.sprite->y = at.y + kFlightY;
    }
    shop.butterflies.push_back(std::move(b));
  }
  // A second pass, once the vector has stopped growing. The tap listeners hold indexes and check
  // them, as clearMiniGame empties the list.
  for (std::size_t i = 0; i < shop.butterflies.size(); ++i) {
    auto& sprite = *shop.butterflies[i].sprite;
    sprite.toBack();
    FlowerShopScene* s = &shop;
    sprite.addTapListener([s, i](const engine::TapEvent&) {
      if (i < s->butterflies.size()) tapButterfly(*s, s->butterflies[i]);
      return true;
    });
  }
  // Comes after the butterflies' toBack calls, which would otherwise leave them hidden behind the
  // background.
  if (shop.bg) shop.bg->toBack();
  // The first frame of a visit flies no distance, so a new visit starts without a jump.
  auto lastMs = std::make_shared<double>(-1);
  FlowerShopScene* s = &shop;
  shop.updateButterfly = shop.engine().events().addFrameListener(shop.view, [s, lastMs](double) {
    // The clock counts milliseconds and fly takes seconds, hence the division.
    const double now = s->engine().clock().nowMs();
    fly(*s, *lastMs < 0 ? 0 : (now - *lastMs) / 1000);
    *lastMs = now;
  });
}

void PutSeedsView::tapButterfly(FlowerShopScene& scene, Butterfly& b) {
  // The sound plays only when no boost is running. Another tap during a boost sets the time back
  // to kBoostSeconds and doesn't add to it.
  if (b.boostTime <= 0) scene.playSound("flower_butterfly_touch");
  b.speed = kBoost * kButterflySpeed;
  b.boostTime = kBoostSeconds;
}

void PutSeedsView::fly(FlowerShopScene& scene, double dt) {
  const auto control = flightCurve(scene);
  // Without flight points there is no curve to evaluate and no front() to read.
  if (control.empty()) return;
  for (auto& b : scene.butterflies) {
    b.time += dt * b.speed;
    // Keeps the remainder, so the loop closes smoothly: 1.02 becomes 0.02.
    if (b.time > 1) b.time -= 1;
    if (b.boostTime > 0) {
      b.boostTime -= dt;
      if (b.boostTime < 0) {
        b.boostTime = 0;
        b.speed = kButterflySpeed;
      }
    }
    const engine::Point at = flightPoint(control, b);
    b.sprite->x = at.x + kFlightX;
    b.sprite->y = at.y + kFlightY;
    // On its first frame a butterfly has no earlier point to take a direction from, so the angle
    // is fixed.
    if (!b.flown) {
      b.sprite->rotation = 180;
      b.last = control.front();
      b.flown = true;
    } else {
      // Must be worked out before last is overwritten. Both points lack the kFlightX and kFlightY
      // shift, which doesn't change the direction between them.
      b.sprite->rotation = engine::math::angle_between(b.last, at) + 180;
      b.last = at;
    }
  }
}

}  // namespace scripts::flower_shop
