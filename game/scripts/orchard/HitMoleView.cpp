/*
 * Runs a tapping game on hills that are built once and live until cleanUp(). A repeating timer
 * calls wave(), which sends moles out through moveOut(); a tap on a hill's zone goes to tapped(),
 * which counts the hit, moves the bar and ends the game at the last one. The flag moleOut ties
 * these together: it reserves a hill against a second mole, makes a tap count, and is cleared by a
 * hit or when the mole has gone back.
 */
#include "game/scripts/orchard/HitMoleView.h"

#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::orchard {

namespace {
constexpr const char* kFolder = "images/scene_3_1/";
}

// Both ends are included, so random(1, 2) gives 1 or 2.
int HitMoleView::random(int lo, int hi) const {
  return std::uniform_int_distribution<int>(lo, hi)(scene->engine().random());
}

// Hills are appended to the list, so cleanUp() has to come between two calls, or the old hills
// would stay beside the new ones.
void HitMoleView::prepare(MiniGameScene& s) {
  scene = &s;
  hits = 0;
  finished = false;
  for (const auto& point : kHillPoints) {
    appear(makeHill(point));
    if (auto* bar = s.progress.get()) {
      // Each new hill lands on top of the view, so the bar's parts are raised again after it.
      bar->bar->toFront();
      bar->bg->toFront();
      bar->group->toFront();
    }
  }
  moleTimer = s.timer(
      kWaveMs, [this] { wave(); }, 0);
}

HitMoleView::Hill& HitMoleView::makeHill(engine::Point point) {
  auto& stage = scene->engine().stage();
  auto hill = std::make_unique<Hill>();
  hill->point = point;
  hill->group = stage.newGroup(scene->view.get());
  hill->group->name = "mole_hill";
  hill->zone = stage.newRect(hill->group.get(), 0, -30, 60, 60);
  hill->zone->name = "mole_zone";
  hill->zone->alpha = 0.01;
  const auto standing = [&](const char* name) {
    auto image = stage.newImage(hill->group.get(), std::string(kFolder) + name);
    image->anchorY = 1;
    return image;
  };
  // The order of creation is the order of drawing: the mole's back lies behind the hill picture,
  // its front and the grass before it.
  hill->moleBack = standing("mole_b.png");
  hill->moleBack->name = "mole";
  hill->hill = standing("mole_hill.png");
  hill->moleFront = standing("mole_f.png");
  hill->grass = standing("mole_hill_grass.png");
  // The hill's content, laid out once, is centred on its point.
  const auto b = hill->group->localBounds();
  // If the content spanned -60 to 0 vertically, its middle would be -30 and the group would go 30
  // below the point, which puts the middle on the point.
  hill->group->x = point.x - (b.xMin + b.xMax) / 2;
  hill->group->y = point.y - (b.yMin + b.yMax) / 2;
  // The hills are held by unique_ptr, so this address stays good when the vector grows.
  Hill* h = hill.get();
  hill->zone->addTapListener([this, h](const engine::TapEvent&) {
    tapped(*h);
    return true;
  });
  hills.push_back(std::move(hill));
  return *hills.back();
}

void HitMoleView::appear(Hill& hill) {
  auto& tweens = scene->engine().tweens();
  hill.hill->xScale = hill.hill->yScale = 0.01;
  tweens.to(hill.hill, {.xScale = 1, .yScale = 1}, {.time = 1000, .tag = kTag});
  hill.grass->alpha = 0.01;
  tweens.to(hill.grass, {.alpha = 1}, {.time = 1000, .tag = kTag});
  hill.moleBack->alpha = hill.moleFront->alpha = 0.01;
  hill.group->alpha = 1;
}

void HitMoleView::moveOut(Hill& hill, bool out, double delay) {
  auto& tweens = scene->engine().tweens();
  // Moves left from an earlier outing must go first: their end callback would clear moleOut in the
  // middle of the new one.
  for (const auto& t : hill.tweens) tweens.cancel(t);
  hill.tweens.clear();
  hill.moleOut = out;
  hill.moleBack->alpha = 1;
  if (!out) {
    hill.tweens.push_back(tweens.to(hill.moleBack, {.y = kSink}, {.time = 100, .tag = kTag}));
    hill.tweens.push_back(tweens.to(hill.moleFront, {.alpha = 0}, {.time = 100, .tag = kTag}));
    return;
  }
  hill.moleBack->y = kSink;
  hill.moleFront->alpha = 0.01;
  // With a delay of 50 the mole rises from 50 to 150 ms, its front fades in until 250, and both go
  // away from 1050 to 1150, when moleOut is cleared. The flag is already set during the delay,
  // which keeps the hill reserved.
  Hill* h = &hill;
  hill.tweens.push_back(tweens.to(hill.moleBack, {.y = 0}, {.time = 100, .delay = delay, .tag = kTag}));
  hill.tweens.push_back(
      tweens.to(hill.moleFront, {.alpha = 1}, {.time = 100, .delay = delay + 100, .tag = kTag}));
  hill.tweens.push_back(tweens.to(
      hill.moleBack, {.y = kSink},
      {.time = 100, .delay = delay + kMoleUpMs, .tag = kTag, .onComplete = [h] { h->moleOut = false; }}));
  hill.tweens.push_back(
      tweens.to(hill.moleFront, {.alpha = 0}, {.time = 100, .delay = delay + kMoleUpMs, .tag = kTag}));
}

void HitMoleView::destroy(Hill& hill) {
  hill.moleBack->alpha = 0.01;
  scene->engine().tweens().to(hill.group, {.alpha = 0.01}, {.time = 1000, .tag = kTag});
}

void HitMoleView::onKilled(Hill& hill) {
  moveOut(hill, false);
  scene->playSound("fruit_molehill");
}

void HitMoleView::tapped(Hill& hill) {
  if (!hill.moleOut || finished) return;
  // Cleared at once, so a quick second tap on the same mole is not counted again.
  hill.moleOut = false;
  onKilled(hill);
  ++hits;
  // The division is done in double: the third of six hits gives 0.5, where integers would give 0.
  if (scene->progress) scene->progress->set(static_cast<double>(hits) / kHits);
  Common::createParticleEffects(*scene, "DustEffect", hill.point.x, hill.point.y, 200);
  if (hits == kHits) gameOver();
}

void HitMoleView::wave() {
  const int wanted = random(1, 2);
  int sent = 0;
  while (hits < kHits && sent < wanted) {
    // The loop draws hills at random and retries on a taken one, so it would spin forever with
    // none free; this check ends the wave instead.
    bool anyFree = false;
    for (const auto& h : hills) anyFree = anyFree || !h->moleOut;
    if (!anyFree) return;
    Hill& hill = *hills[static_cast<std::size_t>(random(0, static_cast<int>(hills.size()) - 1))];
    if (hill.moleOut) continue;
    // The delay is 10 to 200 ms, so moles of one wave seldom rise together. The longest outing
    // ends after 200 + 1000 + 100 = 1300 ms, before the next wave is due at 1500.
    moveOut(hill, true, 10.0 * random(1, 20));
    scene->playSound("fruit_molehill_show");
    ++sent;
  }
}

void HitMoleView::gameOver() {
  finished = true;
  if (scene) scene->engine().timers().cancel(moleTimer);
  for (const auto& hill : hills) {
    // This order matters: moveOut() sets the mole's back to full alpha, and destroy() then hides
    // it while the group fades.
    moveOut(*hill, false);
    destroy(*hill);
  }
  StepView::gameOver();
}

void HitMoleView::cleanUp() {
  if (scene) {
    // The tweens and the tap listeners refer to the hills by raw pointer, so the tweens are
    // cancelled before the hills are freed. The check on scene lets this run when prepare() never
    // did.
    scene->engine().tweens().cancel(std::string(kTag));
    scene->engine().timers().cancel(moleTimer);
  }
  moleTimer = {};
  for (const auto& hill : hills) hill->group->removeSelf();
  hills.clear();
  hits = 0;
  finished = false;
}

}  // namespace scripts::orchard
