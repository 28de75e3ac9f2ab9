// The garden's live background: sky, drifting clouds, the garden picture, a tractor that drives off and
// comes back when tapped, treetops and bushes that shake when touched, fences, the scarecrow and the
// crows that fly until the scarecrow is dressed.
#include <cmath>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/vegetable/VegetableScene.h"

namespace scripts::vegetable {

namespace {

constexpr const char* kFolder = "images/scene_2_1/";
constexpr double kTractorY = 115, kTractorX = 114;

struct Placed {
  const char* name;
  double x, y;
};

}  // namespace

std::shared_ptr<engine::Group> VegetableScene::createBackground() {
  auto& stage = engine().stage();
  const auto& g = geometry();
  auto group = stage.newGroup(view.get());
  group->name = "garden_background";
  // What stays still draws from a picture: the sky with the sun behind the clouds, and the land with its
  // tractor, trees, bushes, fences and scarecrow under the crows (drawn again when one of them moves).
  const auto still = [&](const char* name) {
    auto layer = stage.newGroup(group.get());
    layer->name = name;
    layer->cached = true;
    return layer;
  };
  auto sky_layer = still("sky_layer");
  std::shared_ptr<engine::Group> land;
  const auto image = [&](const std::string& name, double x, double y) {
    auto img = stage.newImage(land ? land.get() : sky_layer.get(), kFolder + name);
    img->x = x;
    img->y = y;
    img->name = name;
    return img;
  };

  auto sky = image("bg_sky.png", g.centerX, 82);
  sky->setWidth(g.screenW);
  image("sun.png", 98, 74);

  clouds.clear();
  const int sign = Common::randomSign(game);
  const std::array<Placed, 6> cloudPlaces = {{{"cloud_1.png", 22, 21},
                                              {"cloud_2.png", 225, 21},
                                              {"cloud_3.png", 195, 59},
                                              {"cloud_4.png", 293, 48},
                                              {"cloud_5.png", 425, 8},
                                              {"cloud_6.png", 443, 51}}};
  for (const auto& c : cloudPlaces) {
    auto cloud = image(c.name, c.x, c.y);
    group->insert(cloud);
    clouds.push_back({cloud, double(sign * random(1, 10))});
  }

  land = still("land_layer");

  auto garden = image("garden_bg.png", g.centerX, g.centerY + 36);
  garden->setWidth(704);
  garden->setHeight(288);

  tractor = Tractor{};
  tractor.image = image("tractor.png", kTractorX, kTractorY);
  tractor.image->name = "tractor";
  // A tap, not a touch: a drag that merely starts on the tractor leaves it parked.
  tractor.image->addTapListener([this](const engine::TapEvent&) {
    tapTractor();
    return true;
  });
  driveIn();

  // A treetop stands on its bottom edge, where it shakes from.
  for (const Placed& t : std::array<Placed, 3>{{{"tree_treetop_2.png", 479, 90},
                                                {"tree_trunk.png", 371, 158},
                                                {"tree_treetop_1.png", 370, 89}}}) {
    auto img = image(t.name, t.x, t.y);
    if (std::string(t.name) == "tree_trunk.png") continue;
    img->anchorY = 1;
    img->y += img->height() / 2;
    makeShaker(img, "CutGrass_Leaves", -1);
  }

  // A bush is a group on its base point holding the bush and its flowers, which shake with it.
  struct Bush {
    Placed bush;
    const char* emitter;
    std::vector<Placed> flowers;
  };
  const std::vector<Bush> bushes = {
      {{"bush_1.png", -50, 176}, "CutGrass_Leaves", {}},
      {{"bush_2.png", 482, 167},
       "CutGrass_Flowers1",
       {{"flower_1.png", 442, 129}, {"flower_2.png", 470, 126}, {"flower_3.png", 464, 142}}},
      {{"bush_3.png", 260, 148},
       "CutGrass_Flowers2",
       {{"flower_4.png", 231, 125},
        {"flower_5.png", 258, 114},
        {"flower_6.png", 264, 129},
        {"flower_7.png", 290, 121},
        {"flower_8.png", 299, 133}}},
  };
  for (const auto& b : bushes) {
    auto bush = stage.newGroup(land.get());
    bush->name = b.bush.name;
    auto picture = stage.newImage(bush.get(), std::string(kFolder) + b.bush.name);
    picture->anchorY = 1;
    const double baseY = b.bush.y + picture->height() / 2;
    bush->x = b.bush.x;
    bush->y = baseY;
    for (const auto& f : b.flowers) {
      auto flower = stage.newImage(bush.get(), std::string(kFolder) + f.name);
      flower->x = f.x - b.bush.x;
      flower->y = f.y - baseY;
    }
    makeShaker(bush, b.emitter, picture->height() * 2 / 3);
  }

  image("fence_back.png", 244, 178);
  image("fence_l.png", 9, 207);
  image("fence_r.png", 480, 204);

  scarecrow = Scarecrow::create(engine(), *land);
  // The touch is always consumed, also while the scarecrow is locked.
  scarecrow->addTouchListener([this](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) onScarecrowTouched();
    return true;
  });

  makeCrows();
  for (auto& crow : crows) group->insert(crow.sprite);

  lastFrameMs_ = -1;
  if (frameListener_) engine().events().removeFrameListener(frameListener_);
  frameListener_ = engine().events().addFrameListener(group, [this](double) { updateFrame(); });
  return group;
}

// --- the tractor ------------------------------------------------------------------------------------

void VegetableScene::driveIn() {
  const auto& g = geometry();
  auto& t = tractor;
  t.direction = random(1, 2);
  t.image->x = kTractorX;
  const bool fromRight = t.direction == 1;
  t.originScale = fromRight ? 1 : -1;
  t.image->xScale = t.originScale;
  t.image->data()["originScale"] = t.originScale;
  const double delay = random(0, 1) == 0 ? 2000 : 3000;
  engine().tweens().from(
      t.image, {.x = fromRight ? g.right + 50 : g.left - 50},
      {.time = fromRight ? 10000.0 : 4000.0, .delay = delay, .tag = tag(), .onComplete = [this] {
         tractor.active = true;
         tractor.animationActive = false;
       }});
}

void VegetableScene::tapTractor() {
  auto& t = tractor;
  if (popup || !t.active) return;
  t.active = false;
  playSound("puzzle_tractor");
  FOCommon::bounceTractor(engine(), t.image, 0, tag(), {}, 1.25);
  t.animationActive = true;
  const auto& g = geometry();
  const bool left = t.direction == 1;
  engine().tweens().to(
      t.image, {.x = left ? g.left - 50 : g.right + 50},
      {.time = left ? 4000.0 : 10000.0, .delay = 1, .tag = tag(), .onComplete = [this] { driveIn(); }});
}

// --- treetops and bushes --------------------------------------------------------------------------

void VegetableScene::makeShaker(const engine::ObjectPtr& object, const std::string& emitter,
                                double emitterY) {
  engine::DisplayObject* obj = object.get();
  obj->addTouchListener([this, obj, emitter, emitterY](const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Began) return true;
    if (popup || shaking_.count(obj)) return true;
    shaking_.insert(obj);
    FOCommon::bounceHint(
        engine(), obj->ptr(), 0, tag(), [this, obj] { shaking_.erase(obj); }, 1.05);
    // A treetop puffs where it is touched, a bush two thirds of its height above its base point.
    if (emitterY < 0)
      Common::createParticleEffects(*this, emitter, e.x, e.y);
    else
      Common::createParticleEffects(*this, emitter, obj->x, obj->y - emitterY);
    playSound("bush_touch_0" + std::to_string(random(1, 3)));
    return true;
  });
}

// --- crows ------------------------------------------------------------------------------------------

void VegetableScene::makeCrows() {
  crows.clear();
  const auto& g = geometry();
  const int count = random(1, 3);
  for (int i = 1; i <= count; ++i) {
    Crow crow;
    crow.sprite = game.load_helper().GraphicsHelper.newSpriteHelperAnimation(
        "images.sprites_.crow_.crow_UntitledSheet", "images.sprites_.crow_.crow_fly",
        "images/sprites_/crow_/crow_UntitledSheet.png");
    if (!crow.sprite) continue;
    crow.sprite->name = "crow_" + std::to_string(i);
    crow.direction = Common::randomSign(game);
    crow.sprite->x = g.centerX - crow.direction * (g.screenWidth / 2 + 30);
    crow.sprite->xScale = -crow.direction;
    crow.baseY = g.centerY + 20 * i - 98;
    crow.sprite->y = crow.baseY;
    crow.startTimer = timerOn(crow.sprite, (i - 1) * 200.0, [s = crow.sprite.get()] { s->play(); });
    const std::size_t index = crows.size();
    crow.sprite->addTouchListener([this, index](const engine::TouchEvent& e) {
      if (e.phase != engine::TouchPhase::Began || popup || index >= crows.size()) return true;
      crows[index].speed = kCrowSpeed * 3;
      crows[index].boostTime = kCrowBoost;
      playSound("vege_crow", 2);
      return true;
    });
    crows.push_back(std::move(crow));
  }
}

void VegetableScene::updateFrame() {
  const double now = engine().clock().nowMs();
  const double dt = lastFrameMs_ < 0 ? 0 : (now - lastFrameMs_) / 1000;
  lastFrameMs_ = now;
  crowAccumulator_ += dt;
  ++frameCounter_;
  const auto& g = geometry();
  const bool dressed = scarecrow && scarecrow->numPlaced >= 1;

  for (auto& crow : crows) {
    auto& s = *crow.sprite;
    if (!crow.active) {
      if (crowAccumulator_ > 2.0 * random(1, 10)) {
        crow.active = true;
        crowAccumulator_ = 0;
      }
      continue;
    }
    if (crow.boostTime > 0) {
      crow.boostTime -= dt;
      if (crow.boostTime < 0) {
        crow.boostTime = 0;
        crow.speed = kCrowSpeed;
      }
    }
    if (dressed) crow.speed = kCrowSpeed * 3;
    s.x += dt * crow.speed * crow.direction;
    s.y = crow.baseY + kBob[static_cast<std::size_t>(std::clamp(s.frame(), 1, 6) - 1)];
    // Beyond a bound the crow turns only while it still heads outward: a long frame that carries it far
    // past the bound must not turn it back and forth on the spot.
    const bool outRight = s.x > g.right + 100 && crow.direction > 0;
    const bool outLeft = s.x < g.left - 100 && crow.direction < 0;
    if (!outRight && !outLeft) continue;
    if (dressed) {
      s.isVisible = false;
      s.alpha = 0;
    } else {
      s.isVisible = true;
      s.alpha = 1;
      crow.direction = -crow.direction;
      s.xScale = -crow.direction;
    }
  }

  auto& t = tractor;
  if (t.image && t.animationActive && frameCounter_ % 3 == 1) t.frame = t.frame % 6 + 1;
  if (t.image) t.image->y = kTractorY + kBob[static_cast<std::size_t>(t.frame - 1)] / 2.0;

  for (auto& cloud : clouds) {
    auto& c = *cloud.image;
    c.x += dt * cloud.speed;
    const double half = c.width() / 2;
    if (c.x > g.right + half)
      c.x = g.left - half;
    else if (c.x < g.left - half)
      c.x = g.right + half;
  }
}

}  // namespace scripts::vegetable
