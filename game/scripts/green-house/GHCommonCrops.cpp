// The greenhouse's crops, their harvest into the basket, and the snails that come before it.
#include <algorithm>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/RecoUtils.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/green-house/PlantScene02.h"

namespace scripts::GHCommon {

namespace {

// harvestCrop refuses a crop with fewer pictures than this, since it reads trees[3], the picked
// plant.
constexpr int kCropPhases = 4;  // young, half-ripe, ripe, picked
// Counts from 1 while trees counts from 0: the ripe picture is trees[kRipe - 1] and the picked one
// trees[kRipe].
constexpr int kRipe = 3;
// Flung snails fall through everything.
constexpr engine::CollisionFilter kFlyingSnail{.categoryBits = 1, .maskBits = 0, .groupIndex = 0};

// Every name but tomato and aubergine gives 2, pepper included.
int piecesOf(const std::string& item) { return item == "tomato" ? 3 : item == "aubergine" ? 1 : 2; }

// Each piece plays one of the catch sounds when it first hits the basket.
void throwPiece(Greenhouse& scene, const std::string& path, double x, double y) {
  auto& engine = scene.engine();
  auto piece = engine.stage().newImage(scene.view.get(), path);
  piece->name = "vegetable";
  piece->x = x;
  piece->y = y;
  piece->rotation = scene.random(1, 360);
  // Without physics or a basket the piece stays as a still picture where it was made, and the
  // harvest still counts.
  if (!scene.physics || !scene.basket) return;
  auto body =
      scene.physics->addBody(piece, engine::BodyType::Dynamic,
                             engine::FixtureDef{.density = 1, .friction = 1, .bounce = 0, .radius = 3.75});
  if (!body) return;
  body.setAngularDamping(10);
  const auto& basket = *scene.basket;
  const double top = basket.y - basket.height() / 2;
  // The farther the basket, the faster the piece flies sideways: from x = 75 to the basket at 435
  // it gets 360 * 1.42 = 511.2. Negative y is up, so a piece level with the basket's top starts at
  // -700, and one that starts below the top is thrown harder.
  body.setLinearVelocity((basket.x - x) * 1.42, (top - y) * 2 - 700);
  // Shared with the listener, because this function returns long before the piece lands.
  auto landed = std::make_shared<bool>(false);
  Greenhouse* owner = &scene;
  scene.physics->addCollisionListener(piece, [owner, landed](const engine::CollisionEvent& e) {
    // Hits on other pieces are passed over without using up the one sound; only the body named
    // "basket" by createBasket counts.
    if (*landed || e.phase != "began" || !e.other || e.other->name != "basket") return;
    *landed = true;
    owner->playSound("all_collect_vege_0" + std::to_string(owner->random(1, 6)));
  });
}

// Moves the snail by dt seconds, to the left for direction 1: 0.1 s gives 0.3 px. A dt of 0 only
// runs the turn test and sets the facing.
void crawl(Greenhouse& scene, Snail& snail, double dt) {
  const double centre = scene.geometry().centerX;
  auto& group = *snail.group;
  group.x -= Snail::kCrawl * snail.direction * dt;
  // The direction is set, not flipped, so a snail that starts outside the band keeps heading
  // inwards. With a centre of 240 the band is 110 to 370, and a snail by the hole at x = 75 turns
  // right at once and stays so until it passes 370.
  if (group.x < centre - Snail::kTurnBand) snail.direction = -1;
  if (group.x > centre + Snail::kTurnBand) snail.direction = 1;
  snail.image->xScale = snail.direction;
}

void flingSnail(Greenhouse& scene, Snail& snail) {
  // Set before anything else: the frame listener stops crawling a removed snail, which would
  // otherwise work against the body's flight, and further touches on it no longer count.
  snail.removed = true;
  scene.playSound("green_snail_01");
  // Without physics the snail just stops where it is, but it still counts as killed below.
  if (scene.physics) {
    if (auto body = scene.physics->addBody(
            snail.group, engine::BodyType::Dynamic,
            engine::FixtureDef{
                .density = 1, .friction = 1, .bounce = 0, .filter = kFlyingSnail, .radius = 8})) {
      body.setAngularVelocity(600);
      body.setLinearVelocity(500.0 * Common::randomSign(scene.game), -300);
    }
  }
  Common::createParticleEffects(scene, "SnailEffect", snail.group->x, snail.group->y, 100);
  ++scene.snailKilled;
  const auto count = static_cast<int>(scene.snails.size());
  // The share of snails gone: with four snails the first touch sets 0.25, with three about 0.33.
  if (scene.progress) scene.progress->set(static_cast<double>(scene.snailKilled) / count);
  if (scene.snailKilled == count) {
    // harvestCrop turns every touch away until this is set, so it comes before the scene is told
    // that the harvest may begin.
    scene.harvestReady = true;
    scene.onHarvestReady();
    Greenhouse* owner = &scene;
    scene.timerOn(snail.group, 500, [owner] {
      if (owner->progress) owner->progress->hide();
    });
  }
  // The flung snail flies over the crops, but the buttons and the coin counter go back on top of
  // it.
  snail.group->toFront();
  uiToFront(scene);
}

}  // namespace

std::shared_ptr<LivePlant> createPlantedTree(Greenhouse& scene, const std::string& item, double x, double y,
                                             bool stickVisible, double scale) {
  auto& stage = scene.engine().stage();
  // A pepper's colour is drawn once and kept in two places: the ripe picture's number and the tail
  // of the harvested piece's file name. Yellow gives "4a" here and pepper_yellow.png in
  // harvestCrop, so the pieces match the plant.
  std::string ripeImage = "4", tail;
  if (item == "pepper") {
    const bool yellow = scene.random(1, 2) == 1;
    ripeImage = yellow ? "4a" : "4b";
    tail = yellow ? "_yellow" : "_red";
  }
  const auto phase = [&](int n) {
    // The file number is one above the phase: phase 1 takes picture 2, and the ripe phase 3 takes
    // 4, 4a or 4b.
    const std::string number = n == kRipe ? ripeImage : std::to_string(n + 1);
    auto picture = stage.newImage(scene.view.get(), "images/scene_5_1/crops_" + item + "_" + number + ".png");
    picture->name = "crop";
    picture->anchorY = 1;
    return PlantPhase{picture, {}};
  };
  auto crop = LivePlant::createLivePlant(scene, item, x, y, stickVisible, scale, kCropPhases, phase);
  crop->ripePhase = kRipe;
  crop->vegeNameTail = tail;
  // A crop without pictures is returned as it is, with no touch listener.
  if (crop->trees.empty()) return crop;
  Greenhouse* owner = &scene;
  // Weak, so that the listener on the crop's own object does not keep the crop alive.
  std::weak_ptr<LivePlant> weak = crop;
  crop->object()->addTouchListener([owner, weak](const engine::TouchEvent& e) {
    const auto c = weak.lock();
    return c && e.phase == engine::TouchPhase::Began && harvestCrop(*owner, *c);
  });
  return crop;
}

void createPlants(Greenhouse& scene, const std::string& item, bool stickVisible) {
  scene.plantedTrees.clear();
  // The order follows kHoles, whose first two spots are the back row; those get scale 0.8.
  for (int i = 0; i < kHoleCount; ++i)
    scene.plantedTrees.push_back(
        createPlantedTree(scene, item, kHoles[i].x, kHoles[i].y, stickVisible, i < 2 ? 0.8 : 1));
}

bool harvestCrop(Greenhouse& scene, LivePlant& crop) {
  if (!scene.harvestReady) return false;
  crop.cancelHintTimer();
  // A touch on an unripe or already picked crop is used up without a harvest; its hint timer has
  // been cancelled all the same.
  if (crop.growPhase != kRipe || crop.collected || crop.phaseCount() < kCropPhases) return true;
  // Ripe and picked plant are both there all along; the harvest only swaps which one is opaque.
  crop.trees[kRipe - 1].object->alpha = 0;
  crop.trees[kRipe].object->alpha = 1;
  crop.collected = true;
  scene.playSound("fruit_pull");
  const auto& plant = *crop.object();
  const std::string path = "images/scene_5_1/vegetable/" + scene.item + crop.vegeNameTail + ".png";
  // The pieces start 50, 60 and 70 px above the plant's y, so that they do not lie on one another.
  for (int k = 1; k <= piecesOf(scene.item); ++k) throwPiece(scene, path, plant.x, plant.y - 40 - 10 * k);
  // Must follow the throwing: new pieces are drawn on top, and the basket's front has to cover
  // them as they drop in.
  if (scene.basketFront) scene.basketFront->toFront();
  ++scene.harvest;
  // Each crop adds a fifth: 0.2 after the first, 1 after the last, which also ends the step.
  if (scene.progress2) scene.progress2->set(static_cast<double>(scene.harvest) / kHoleCount);
  if (scene.harvest == kHoleCount)
    scene.gameOver();
  else if (scene.harvest == 1)
    scene.onFirstVegeCollected();
  return true;
}

void createSnails(Greenhouse& scene) {
  auto& engine = scene.engine();
  for (const auto& snail : scene.snails) snail->group->removeSelf();
  scene.snails.clear();
  scene.snailKilled = 0;
  const int count = scene.random(3, 4);
  std::vector<int> order = {1, 2, 3, 4, 5};
  // Taking the first three or four of the shuffled numbers puts the snails on distinct holes.
  TrunelLib::RecoUtils::shuffle(order, engine.random());
  for (int i = 0; i < count; ++i) {
    const auto& hole = kHoles[order[static_cast<std::size_t>(i)] - 1];
    auto snail = std::make_shared<Snail>();
    snail->hole = order[static_cast<std::size_t>(i)];
    snail->group = std::make_shared<engine::Group>();
    snail->group->name = "snail";
    // Up to 20 px to either side of the hole and up to 20 above it, in steps of 2.
    snail->group->x = hole.x + 2 * scene.random(-10, 10);
    snail->group->y = hole.y + 2 * scene.random(-10, 0);
    snail->image = engine.stage().newImage(snail->group.get(), "images/scene_5_1/snail.png");
    snail->image->anchorY = 1;
    scene.snails.push_back(std::move(snail));
  }
  // Insertion order is drawing order, so the snails lower on the screen go in last and cover those
  // behind them.
  std::stable_sort(scene.snails.begin(), scene.snails.end(),
                   [](const auto& a, const auto& b) { return a->group->y < b->group->y; });
  Greenhouse* owner = &scene;
  for (const auto& snail : scene.snails) {
    scene.view->insert(snail->group);
    snail->group->xScale = snail->group->yScale = 0.01;
    scene.markRes(engine.tweens().to(snail->group, {.xScale = 1, .yScale = 1}, {.time = 1000}));
    std::weak_ptr<Snail> weak = snail;
    engine.events().addFrameListener(snail->group, [owner, weak](double) {
      const auto s = weak.lock();
      if (!s || s->removed || s->group->removed()) return;
      const double now = owner->engine().timers().nowMs();
      // The first frame only records the time: dt is 0, so the snail does not jump.
      const double dt = s->lastFrameMs < 0 ? 0 : (now - s->lastFrameMs) / 1000;
      s->lastFrameMs = now;
      crawl(*owner, *s, dt);
    });
    scene.timerOn(snail->group, 1000, [owner, weak] {
      const auto s = weak.lock();
      if (!s || s->removed) return;
      // As the growing ends the snail takes one step of 1 px the way it heads, then turns if that
      // took it past the band.
      s->group->x -= s->direction;
      crawl(*owner, *s, 0);
    });
    snail->image->addTouchListener([owner, weak](const engine::TouchEvent& e) {
      const auto s = weak.lock();
      if (!s || s->removed) return false;
      if (e.phase == engine::TouchPhase::Began) flingSnail(*owner, *s);
      // Touch phases after the first are used up too, so they do not reach what lies behind the
      // snail.
      return true;
    });
  }
}

}  // namespace scripts::GHCommon
