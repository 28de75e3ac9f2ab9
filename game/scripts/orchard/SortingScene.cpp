/*
 * Runs a conveyor on which fruits and leaves ride from right to left while the player drags good
 * fruits into one crate and spoiled ones into the other. Items ride as weightless sensor bodies,
 * and a drag hook tests the fruit against the crate zones at each move, then either drops it in
 * with a solid body or throws it off the scene. The image's name carries the verdict from creation
 * to that test. The score drives the bar, and at kGoal the belt winds down and the finished popup
 * opens. Physics, frame listener and spawn timer must be stopped before the view's objects are let
 * go.
 */
#include "game/scripts/orchard/SortingScene.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/MathUtils.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::orchard {

namespace {

std::string picture(const std::string& name) { return std::string(SortingScene::kFolder) + name; }

// A body that collides with nothing: what leaves the scene flies through the crates and the remover.
engine::FixtureDef noCollision() {
  return {.density = 1, .friction = 1, .bounce = 0, .filter = {.categoryBits = 1, .maskBits = 0}};
}

}  // namespace

SortingScene::SortingScene(game::Game& game)
    : MiniGameScene(game, {.items = {"apple", "orange", "plum", "lemon", "pear"},
                           .defaultItem = "apple",
                           .firstStep = "",
                           .layerObject = false,
                           .stoppedChannels = {3, 4}}) {}

SortingScene::~SortingScene() = default;

// Both ends are included, so random(0, 5) covers a table of six entries.
int SortingScene::random(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine().random());
}

// Gives the number in the fruit_ picture names. Apples have two pictures, 2 and 4, and secondApple
// has no effect on the other kinds. An unknown kind gets the plum's.
int SortingScene::pictureNumber(const std::string& kind, bool secondApple) {
  if (kind == "pear") return 1;
  if (kind == "apple") return secondApple ? 4 : 2;
  if (kind == "orange") return 3;
  if (kind == "lemon") return 5;
  return 6;  // plum
}

// Gives the sticker of the good crate. The numbers are odd because the bad crate takes the next
// one: oranges use 3 and 4, apples 9 and 10.
int SortingScene::stickerNumber(const std::string& kind) {
  if (kind == "plum") return 1;
  if (kind == "orange") return 3;
  if (kind == "pear") return 5;
  if (kind == "lemon") return 7;
  return 9;  // apple
}

// --- the view -------------------------------------------------------------------------------------

void SortingScene::buildBackground() {
  // The physics world is created once and reused when the scene is built again. start is called
  // each time because stopBelt leaves it paused.
  if (!physics) physics = std::make_unique<engine::Physics>(engine());
  physics->start();
  // Gravity acts on thrown and dropped fruits. Riding fruits and the remover switch it off with a
  // gravity scale of 0.
  physics->setGravity(0, 72);
  const auto& g = geometry();
  auto background = engine().stage().newImageRect(view.get(), picture("bg.png"), 704, 360);
  background->name = "bg";
  background->x = g.centerX;
  background->y = g.centerY;
  bg = background;
}

void SortingScene::buildView() {
  const auto& g = geometry();
  auto& stage = engine().stage();
  tools_.clear();
  flying_.clear();
  leafHints_.clear();
  inBoxFruits.clear();
  currentFruit.reset();

  createParallax();
  parallax->x = g.left;
  parallax->y = kBeltY;
  firstFrame_ = true;
  updatePara = engine().events().addFrameListener(parallax, [this](double dt) { moveBelt(dt); });

  // Two fruits lie on the belt from the start, so the player need not wait. Later ones enter from
  // beyond the right edge, with a scatter that makes the row look less regular.
  spawn(g.right - 50, kFruitY, false);
  spawn(g.right - 50 - kSpacing, kFruitY, false);
  spawn(g.right + 50, kFruitY, true);
  // A count of 0 repeats the timer until endGame or clearMiniGame cancels it.
  fruitTimer = timer(
      kSpawnMs, [this] { spawn(geometry().right + 50, kFruitY, true); }, 0);

  // Whatever reaches the remover, 100 px beyond the left edge, leaves the scene.
  remover = stage.newRect(view.get(), g.left - kSpacing - 0.5, g.centerY, 1, g.screenH);
  remover->name = "dead";
  remover->alpha = 0;
  // As a sensor the remover notices what touches it without pushing it, and without gravity it
  // stays at the edge.
  engine::FixtureDef sensor{.density = 0, .isSensor = true};
  if (auto body = physics->addBody(remover, engine::BodyType::Dynamic, sensor)) body.setGravityScale(0);
  physics->addCollisionListener(remover, [](const engine::CollisionEvent& e) {
    if (e.phase == "began" && e.other) e.other->removeSelf();
  });

  const int sticker = stickerNumber(item);
  const auto crate = [&](double x, int stickerNumber, const char* name) {
    auto box = GameObject::createBasket(engine(), *physics,
                                        {.back = picture("box_b.png"),
                                         .front = picture("box_f.png"),
                                         .physicsModule = "physics.basket",
                                         .physicsSprite = "box_f"});
    box->name = name;
    view->insert(box);
    box->back->x = 6;
    box->back->y = -14;
    box->x = x;
    box->y = kCrateY;
    auto label = stage.newImage(box.get(), picture("sticker_" + std::to_string(stickerNumber) + ".png"));
    label->name = "sticker";
    label->y = 4;
    return box;
  };
  basket = crate(kGoodCrateX, sticker, "good-box");
  basket2 = crate(kBadCrateX, sticker + 1, "bad-box");
  createDetectors();

  // From the back: the background, the belt, the bad crate's back, the good crate's back.
  for (const auto& box : {basket, basket2}) {
    // The back of the crate becomes a child of the view so that fruits can be drawn between it and
    // the front. Its coordinates were relative to the crate, so the crate's position is added: 6
    // becomes box->x + 6, and the picture stays where it was.
    auto back = box->back;
    back->x += box->x;
    back->y += box->y;
    view->insert(back);
    back->toBack();
  }
  parallax->toBack();
  bg->toBack();

  progress->init(0.0001);
  score = 0;
  playSound("sort_conveyor_loop", 4, -1);
}

void SortingScene::createParallax() {
  auto& stage = engine().stage();
  parallax = stage.newGroup(view.get());
  parallax->name = "belt";
  for (int i = 1; i <= kBeltCopies; ++i) {
    auto strip = stage.newImage(parallax.get(), picture("conveyor_parallax.png"));
    strip->anchorX = 0;
    strip->anchorY = 0;
    // With the anchor at the top left, the strips lie end to end and moving the group moves them
    // as one belt.
    strip->x = (i - 1) * strip->width();
  }
}

void SortingScene::moveBelt(double dtMs) {
  // The first frame counts as no time, so whatever passed before it does not make the belt jump.
  const double dt = firstFrame_ ? 0 : dtMs / 1000;
  firstFrame_ = false;
  // The belt moves at kBeltSpeed, the same speed the fruits get as their velocity, so they seem to
  // lie still on it.
  parallax->x -= kBeltSpeed * dt;
  // Moving back by one period shows the same pattern again, so a few strips make an endless belt.
  if (parallax->x < geometry().left - kBeltPeriod) parallax->x += kBeltPeriod;
  // Thrown and lost fruits collide with nothing, not even the remover: they go once off screen.
  const auto& g = geometry();
  std::erase_if(flying_, [&g](const std::weak_ptr<engine::Image>& weak) {
    const auto fruit = weak.lock();
    if (!fruit || fruit->removed()) return true;
    const auto b = fruit->contentBounds();
    // The top edge is left out on purpose: a fruit thrown upwards may pass above the screen and is
    // kept until it falls past the bottom or leaves at a side.
    if (b.yMin <= g.bottom && b.xMax >= g.left && b.xMin <= g.right) return false;
    fruit->removeSelf();
    return true;
  });
  // Runs after the removal above, so the drag items of fruits removed in this frame can go at
  // once.
  std::erase_if(tools_, [](const std::shared_ptr<DraggableTool>& t) { return t->gone(); });
}

// The zones are separate, nearly invisible rectangles, so what counts as reaching a crate depends
// on their size and not on the crate pictures.
void SortingScene::createDetectors() {
  auto& stage = engine().stage();
  const auto zone = [&](double x) {
    auto rect = stage.newRect(view.get(), x, kCrateY, kZoneWidth, kZoneHeight);
    rect->name = "crate_zone";
    rect->alpha = 0.01;
    return rect;
  };
  detector = zone(kGoodCrateX);
  detector2 = zone(kBadCrateX);
}

// --- the fruits -----------------------------------------------------------------------------------

void SortingScene::spawn(double x, double y, bool scatter) {
  if (scatter) {
    x += random(-10, 10);
    y += random(-10, 10);
  }
  createRandomFruit(x, y);
}

std::shared_ptr<engine::Image> SortingScene::createRandomFruit(double x, double y) {
  static const char* const variants[] = {"", "", "", "", "_r", "_w"};
  const int number = pictureNumber(item, random(1, 2) == 2);
  const std::string variant = variants[random(0, 5)];
  // The draw runs from 1 to 100, so adding 1 to the limit makes kLeafChance an exact percentage:
  // at 20, the draws 1 to 20 would give a leaf.
  const bool leaf = random(1, 100) < kLeafChance + 1;
  auto fruit = engine().stage().newImage(
      view.get(), picture(leaf ? "leaf.png" : "fruit_" + std::to_string(number) + variant + ".png"));
  // The name is the verdict that checkCollision reads later: "_r" and "_w" mark a spoiled fruit,
  // and an empty name a good one.
  fruit->name = leaf ? "leaf" : variant;
  fruit->x = x;
  fruit->y = y;
  // A sensor passes through crates and other fruits but still sets off the remover's contact.
  // Without gravity and with a steady velocity, it rides level along the belt.
  engine::FixtureDef riding{.isSensor = true};
  if (auto body = physics->addBody(fruit, engine::BodyType::Dynamic, riding)) {
    body.setGravityScale(0);
    body.setLinearVelocity(-kBeltSpeed, 0);
  }
  if (leaf) {
    auto hint = FOCommon::attachHint(engine(), fruit);
    // leafHints_ owns the hint and the listener keeps a weak reference, so a touch after the hint
    // is dropped still plays the sound but skips the bounce.
    std::weak_ptr<Hint> weakHint = hint;
    leafHints_.push_back(std::move(hint));
    // Hints whose timer has stopped are cleared whenever a new leaf appears, which keeps the list
    // from growing through the game.
    std::erase_if(leafHints_, [](const std::shared_ptr<Hint>& h) { return !h->hintTimer.active(); });
    fruit->addTouchListener([this, weakHint](const engine::TouchEvent& e) {
      if (e.phase != engine::TouchPhase::Began) return true;
      if (const auto h = weakHint.lock()) h->bounce(0);
      playSound("sort_leaf");
      return true;
    });
  } else {
    createDragable(fruit);
  }
  // A new image is drawn above the earlier ones, so the fruit in the player's hand is brought back
  // to the front.
  if (const auto held = currentFruit.lock()) held->toFront();
  fix_ui();
  return fruit;
}

void SortingScene::createDragable(const std::shared_ptr<engine::Image>& fruit) {
  auto tool = FOCommon::createTool(*this, fruit);
  // The drag item reaches the hooks only while the fruit is in the view.
  DraggableTool* t = tool.get();
  const auto thisFruit = [f = fruit.get()] { return std::static_pointer_cast<engine::Image>(f->ptr()); };
  tool->onTouched = [this, thisFruit, t](double x, double y) {
    const auto f = thisFruit();
    t->superOnTouched(x, y);
    // The belt's velocity must stop, or physics would go on pulling the fruit away from the
    // finger.
    if (auto body = physics->body(*f)) body.setLinearVelocity(0, 0);
    currentFruit = f;
    f->toFront();
    fix_ui();
    playSound("sort_pick");
  };
  // The crates are tested at each move, so a fruit counts as soon as it touches a zone, without
  // being let go.
  tool->onMoved = [this, thisFruit](double, double, double, double) { checkCollision(thisFruit()); };
  tool->onReleased = [this, thisFruit, t](double, double) {
    // Let go away from both crates: the fruit is lost, the score stays.
    t->cancelTransitions();
    throwAway(thisFruit(), 10, 100, 0);
  };
  tools_.push_back(std::move(tool));
}

// Finds the drag item by the fruit's address and gives null when there is none, which the callers
// check.
std::shared_ptr<DraggableTool> SortingScene::toolOf(const engine::DisplayObject& fruit) const {
  for (const auto& t : tools_)
    if (t->object().get() == &fruit) return t;
  return nullptr;
}

// Makes the fruit untouchable first, so it cannot be caught and scored again in flight. The new
// body has normal gravity and collides with nothing, so the remover cannot catch it, and flying_
// hands it to moveBelt for removal.
void SortingScene::throwAway(const std::shared_ptr<engine::Image>& fruit, double angularDamping, double vx,
                             double vy) {
  if (const auto tool = toolOf(*fruit)) tool->treeObj->disableTouch();
  if (currentFruit.lock() == fruit) currentFruit.reset();
  if (auto body = physics->addBody(fruit, engine::BodyType::Dynamic, noCollision())) {
    body.setAngularDamping(angularDamping);
    body.setAngularVelocity(0);
    body.setLinearVelocity(vx, vy);
  }
  playSound("sort_fly_away");
  flying_.push_back(fruit);
}

void SortingScene::checkCollision(const std::shared_ptr<engine::Image>& fruit) {
  const bool good = TrunelLib::MathUtils::collisionCheck2(*fruit, *detector);
  const bool bad = TrunelLib::MathUtils::collisionCheck2(*fruit, *detector2);
  const bool spoiled = !fruit->name.empty();
  bool right = false;
  if (good) {
    right = !spoiled;
    // A wrong fruit costs a point but not below 0, so an early mistake leaves no debt to work off.
    score = std::max(0, score + (right ? 1 : -1));
  }
  if (bad) {
    right = spoiled;
    score = std::max(0, score + (right ? 1 : -1));
  }
  if (!success && progress) progress->set(static_cast<double>(score) / kGoal);
  if (!good && !bad) return;
  // The riding body is a weightless sensor. It is taken off before either path below gives the
  // fruit a body of another kind.
  physics->removeBody(*fruit);
  if (right)
    dropIntoCrate(fruit);
  else
    throwAway(fruit, 100, 100, -700);
  // The success flag, set in endGame, keeps a fruit sorted during the last second from ending the
  // game again.
  if (score >= kGoal && !success) gameOver();
}

void SortingScene::dropIntoCrate(const std::shared_ptr<engine::Image>& fruit) {
  if (const auto tool = toolOf(*fruit)) tool->treeObj->disableTouch();
  currentFruit.reset();
  inBoxFruits.push_back(fruit);
  // From the back: background, belt, the good crate's back, the bad crate's back, the fruits in the
  // crates (the latest furthest back), the bad crate, the good crate.
  basket->toBack();
  basket2->toBack();
  for (const auto& weak : inBoxFruits)
    if (const auto f = weak.lock()) f->toBack();
  basket2->back->toBack();
  basket->back->toBack();
  parallax->toBack();
  bg->toBack();
  // The body is no longer a sensor and has weight, so the fruit falls and can land on something.
  // The small radius lets fruits lie close together.
  engine::FixtureDef ball{.density = 1, .friction = 1, .bounce = 0, .radius = 5};
  if (auto body = physics->addBody(fruit, engine::BodyType::Dynamic, ball)) {
    body.setAngularDamping(100);
    body.setAngularVelocity(0);
  }
  fruit->name = "fruit";
  // The flag is shared, so it survives copies of the listener and can be changed from inside it.
  // The landing sound plays at the first contact and not at each later bump.
  auto played = std::make_shared<bool>(false);
  physics->addCollisionListener(fruit, [this, played](const engine::CollisionEvent& e) {
    if (e.phase != "began" || *played) return;
    *played = true;
    playSound("all_collect_vege_0" + std::to_string(random(1, 6)));
  });
}

// Keeps the score between 0 and kGoal and updates the bar, but does not end the game. That test is
// in checkCollision.
void SortingScene::addScore(int n) {
  score = std::clamp(score + n, 0, kGoal);
  if (!success && progress) progress->set(static_cast<double>(score) / kGoal);
}

// --- the end and leaving ----------------------------------------------------------------------------

void SortingScene::endGame() {
  // Set first, since it stops the bar from following the score. New fruits stop now, while the
  // belt runs on for another second until the popup; the bar is emptied at 800 ms, before the
  // popup opens.
  success = true;
  engine().audio().stop(4);
  engine().timers().cancel(fruitTimer);
  // The conveyor's own animations end with its game, before the finished popup flies its coin under the
  // same tag.
  engine().tweens().cancel(tag());
  timer(800, [this] {
    if (progress) progress->init(ProgressBar::kEmpty);
  });
  cutSceneTimer = timer(1000, [this] {
    releaseHeldFruit();
    stopBelt();
    openFinishedPopup();
  });
}

void SortingScene::releaseHeldFruit() {
  // The held fruit stays where it is. It just stops answering the touch, so no drag goes on under
  // the popup or during the scene change.
  if (const auto held = currentFruit.lock())
    if (const auto tool = toolOf(*held)) tool->treeObj->disableTouch();
}

void SortingScene::stopBelt() {
  if (updatePara) engine().events().removeFrameListener(updatePara);
  // 0 stands for no listener, so a second call, as when the player leaves after the end, removes
  // nothing.
  updatePara = 0;
  if (physics) physics->pause();
}

void SortingScene::onShowWill() {
  // The flag and the score outlive a round, and with success still set the bar would not follow
  // the new score.
  score = 0;
  success = false;
  inBoxFruits.clear();
}

void SortingScene::onButton(const std::string& action) {
  if (action == "next") engine().scenes().gotoScene(kHub, {.effect = "crossFade", .time = kSceneChangeMs});
}

void SortingScene::onLeaving() {
  releaseHeldFruit();
  stopBelt();
}

void SortingScene::clearMiniGame() {
  // Spawning and the frame listener end before the objects are released, because both work on
  // them: moveBelt uses parallax, and spawn puts fruits into the view and the physics world.
  engine().timers().cancel(fruitTimer);
  stopBelt();
  tools_.clear();
  flying_.clear();
  leafHints_.clear();
  inBoxFruits.clear();
  currentFruit.reset();
  basket.reset();
  basket2.reset();
  detector.reset();
  detector2.reset();
  remover.reset();
  parallax.reset();
  if (coinUi) coinUi->removeSelf();
  for (const auto& button : {homeButton, nextButton})
    if (button) button->removeSelf();
}

}  // namespace scripts::orchard
