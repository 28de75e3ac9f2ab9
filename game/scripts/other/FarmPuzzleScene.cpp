/*
 * Runs a sideways scrolling farm where locked stickers lie under silhouettes and unlocked ones
 * play a short animation when tapped. create builds the background first, then one sticker per row
 * of farm_stickers, with the builder its spriteType picks. A tap reaches onStickerTap: an unlocked
 * sticker runs activate, a locked one opens the purchase overlay, and onPurchaseItem uncovers a
 * sticker by the same index. That index counts from 1 and ties together the table, items and the
 * global farmUnlockedItems. enableTap is false while a sticker plays, and each activate turns it
 * on again at its end.
 */
#include "game/scripts/other/FarmPuzzleScene.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/orchard/FOCommon.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace scripts::other {

namespace {

constexpr const char* kHub = "scripts.TakeAnOrderScene";
constexpr const char* kFolder = "images/scene_7/";
constexpr const char* kSheetModule = "images.sprites_.farm.animations";
constexpr const char* kSheetImage = "images/sprites_/farm/animations.png";
// These two spriteType values pick the builder in createItem; a row with neither of them becomes a
// static sticker.
constexpr const char* kAnimation = "animation";
constexpr const char* kCustom = "custom";

// Both ends are included, so uniform(engine, 1, 4) can give 1, 2, 3 or 4.
int uniform(engine::Engine& engine, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine.random());
}

// Bounces twice and comes back; the house and the tractor puff smoke from their chimney and exhaust.
class StaticSticker : public Sticker {
 public:
  using Sticker::Sticker;
  // The caller has already cleared enableTap; the callback gives it back once the bounces end. The
  // callback holds a bare pointer to the sticker, so items must keep the sticker alive until then.
  void activate() override {
    scene_.bounceTwice(object, [this] { enableTap = true; });
    scene_.playSound(record().name);
    const auto& name = record().name;
    if (name == "tractor") smoke(-63, -49);
    if (name == "house") smoke(-56, -156);
  }

 private:
  // The offsets count from the object's origin, which for a static sticker is the bottom centre of
  // its picture. The tractor at x 951 thus smokes at x 888. These are landscape coordinates, which
  // fit because show loads the smoke into the landscape.
  void smoke(double dx, double dy) {
    Common::createParticleEffects(scene_, "SmokeEffect", object->x + dx, object->y + dy, 3000);
  }
};

// Bounces twice, then plays its sheet sequence; it answers again 3000 ms after the bounces.
class AnimatedSticker : public Sticker {
 public:
  using Sticker::Sticker;
  std::shared_ptr<engine::Sprite> sprite;
  void activate() override {
    // The sheet sequence starts only after the bounces, and the 3000 ms count from that moment,
    // not from the tap.
    scene_.bounceTwice(object, [this] {
      sprite->play();
      scene_.engine().timers().performWithDelay(sprite, 3000, [this] { enableTap = true; });
    });
    scene_.playSound(record().name);
  }
};

// Bounces twice, then rocks its head to one side and back, twice.
class CowSticker : public Sticker {
 public:
  using Sticker::Sticker;
  std::shared_ptr<engine::Image> head;
  void activate() override {
    scene_.bounceTwice(object, [this] {
      const double side = Common::randomSign(scene_.game);
      // Each round of the easing leans the head 10 degrees to the chosen side and back to upright,
      // so two rounds take 5000 ms and leave the rotation where it began.
      scene_.engine().tweens().to(head, {.rotation = 10 * side},
                                  {.time = 2500,
                                   .easing = engine::easing::continuousLoop,
                                   .iterations = 2,
                                   .tag = scene_.tag(),
                                   .onComplete = [this] { enableTap = true; }});
    });
    scene_.playSound(record().name);
  }
};

// Bounces twice, then its blades turn round twice and stop upright.
class MillSticker : public Sticker {
 public:
  using Sticker::Sticker;
  std::shared_ptr<engine::Image> blades;
  void activate() override {
    scene_.bounceTwice(object, [this] {
      scene_.engine().tweens().to(blades, {.rotation = 360},
                                  {.time = 5000, .iterations = 2, .tag = scene_.tag(), .onComplete = [this] {
                                     // 360 looks the same as 0, but the next tween also aims at
                                     // 360 and would have nothing left to turn without this reset.
                                     blades->rotation = 0;
                                     enableTap = true;
                                   }});
    });
    scene_.playSound("mill");
  }
};

}  // namespace

const std::array<StickerRecord, kStickerCount>& farm_stickers() {
  // A row's place is its identity: row 4, the cow, is unlocked under the key "4". Moving or
  // inserting rows would hand existing unlocks to other stickers. The order also sets the layers,
  // as later rows are inserted above earlier ones. The name picks the image files, and for
  // animated rows the sheet sequence too.
  static const std::array<StickerRecord, kStickerCount> table = {{
      {"barn", 464, 137, 50},
      {"cat", 389, 247, 3},
      {"chicken", 135, 311, 1},
      {"cow", 616, 143, 25, kCustom},
      {"doghouse", 336, 212, 30, kAnimation},
      {"duck", 516, 313, 10},
      {"duckhouse", 626, 266, 32},
      {"ducks", 346, 303, 22, kAnimation},
      {"flowers", 290, 267, 20},
      {"fruitbox", 105, 213, 5},
      {"greenhouse", 814, 262, 42},
      {"hay", 1075, 265, 35},
      {"horse", 925, 150, 28, kAnimation},
      {"house", 223, 173, 60},
      {"mill", 1022, 119, 45, kCustom},
      {"pig", 630, 204, 15},
      {"poultry_house", 80, 284, 38, "", "poultryhouse"},
      {"rooster", 196, 304, 8, kAnimation},
      {"stables", 758, 147, 48, "", "stable"},
      {"sheep", 791, 200, 18},
      {"tractor", 951, 220, 40},
      {"wheelbarrow", 471, 239, 12},
  }};
  return table;
}

// A static or animated sticker has one silhouette, the cow and the mill have two, one for each of
// their pieces.
void Sticker::setSilhouetteActive(bool flag) {
  for (const auto& piece : silhouettes) piece->isVisible = flag;
}

// --- building ----------------------------------------------------------------------------------------

void FarmPuzzleScene::create(const engine::SceneEvent&) {
  // With no earlier time stored, the first frame counts as zero seconds and the clouds do not
  // jump.
  lastFrame_.reset();
  createBackground();
  // The background must come first, because the stickers are inserted into the scroll view it
  // creates.
  createRandomLevel();
  Common::createCoinUi(*this);
  Common::createButtons(*this);
  frameListener_ = engine().events().addFrameListener(view, [this](double) { updateFrame(); });
}

void FarmPuzzleScene::createBackground() {
  const auto& g = game.load_helper().geometry;
  auto sky = FOCommon::createSprite(*this, "images/scene_2_1/bg_sky.png", g.left, -20, 0, 0);
  sky->name = "bg_sky";
  sky->setWidth(game.BackgroundWidth);
  FOCommon::createSprite(*this, "images/scene_2_1/sun.png", 98, 74)->name = "sun";

  static constexpr engine::Point kClouds[] = {{22, 21}, {225, 21}, {195, 59}, {293, 48}, {425, 8}, {443, 51}};
  clouds.clear();
  // One direction is drawn for all six clouds and each gets its own speed of 1 to 10 pixels a
  // second, so they drift the same way at different rates.
  const int direction = Common::randomSign(game);
  for (int i = 0; i < 6; ++i) {
    const std::string name = "cloud_" + std::to_string(i + 1);
    auto image =
        FOCommon::createSprite(*this, "images/scene_2_1/" + name + ".png", kClouds[i].x, kClouds[i].y);
    image->name = name;
    clouds.push_back({image, double(direction * uniform(engine(), 1, 10))});
  }

  engine::ScrollViewOptions options;
  options.left = g.left;
  options.top = g.centerY - 180;
  options.width = g.screenW;
  options.height = 800;
  options.scrollWidth = kLandscapeWidth;
  options.verticalScrollDisabled = true;
  options.isBounceEnabled = false;
  options.hideBackground = true;
  bg = engine::ScrollView::create(engine(), options);
  bg->name = "landscape";
  view->insert(bg);
  // The landscape under the stickers stays still: it draws from one picture.
  auto landscape = engine().stage().newGroup(nullptr);
  landscape->name = "landscape_picture";
  landscape->cached = true;
  // Inserted before any sticker, so the landscape stays behind them all.
  bg->insert(landscape);
  for (int part = 0; part < 2; ++part) {
    auto image = game.load_helper().GraphicsHelper.newImage(std::string(kFolder) + "landscape_" +
                                                            std::to_string(part + 1) + ".png");
    landscape->insert(image);
    image->anchorX = image->anchorY = 0;
    // The second half begins at 570, where the first is taken to end; the targets in onSwipe rest
    // on this same width.
    image->x = 570 * part;
    image->y = 62;
  }
}

void FarmPuzzleScene::createRandomLevel() {
  items.clear();
  for (int index = 1; index <= kStickerCount; ++index) {
    auto sticker = createItem(index);
    // The listener keeps the index and looks the sticker up at tap time, so it does not matter
    // that the pointer moves into items only afterwards. items must stay in table order for index
    // - 1 to find the right one.
    sticker->object->addTapListener(
        [this, index](const engine::TapEvent&) { return onStickerTap(*items[index - 1]); });
    items.push_back(std::move(sticker));
  }
}

std::unique_ptr<Sticker> FarmPuzzleScene::createItem(int index) {
  const auto& record = farm_stickers()[index - 1];
  engine::Group& parent = bg->content();
  auto sticker = record.spriteType == kAnimation ? createAnimationItem(index, parent)
                 : record.spriteType == kCustom  ? createCustomeItem(index, parent)
                                                 : createStaticItem(index, parent);
  sticker->object->name = record.name;
  // The builders leave the silhouettes visible, so a sticker starts out covered unless it is
  // already unlocked.
  if (isUnlocked(index)) sticker->setSilhouetteActive(false);
  sticker->enableTap = true;
  return sticker;
}

std::shared_ptr<engine::Image> FarmPuzzleScene::stickerImage(engine::Group& parent, const std::string& file,
                                                             double x, double y) {
  auto image = FOCommon::createSprite(*this, kFolder + file + ".png", x, y);
  // Moves the image into the given parent, so x and y count from that parent's origin: the
  // landscape for a whole sticker, the group for a piece of one.
  parent.insert(image);
  image->name = file;
  return image;
}

namespace {
// Silhouettes stand above the sticker, nearly opaque.
void addSilhouette(Sticker& sticker, std::shared_ptr<engine::Image> image) {
  image->alpha = 0.95;
  sticker.silhouettes.push_back(std::move(image));
}
}  // namespace

std::unique_ptr<Sticker> FarmPuzzleScene::createStaticItem(int index, engine::Group& parent) {
  const auto& record = farm_stickers()[index - 1];
  auto sticker = std::make_unique<StaticSticker>(*this, index);
  auto group = engine().stage().newGroup(&parent);
  auto image = stickerImage(*group, record.name, 0, 0);
  // Anchored at its bottom centre, so that it grows from the ground when it bounces.
  image->anchorY = 1;
  group->x = record.x;
  // record.y is the middle of the picture, but the group's origin is its foot, so the group goes
  // down by half the height. With y 247 and a height of 80 the group stands at 287 and the picture
  // spans 207 to 287, centred on 247 again.
  group->y = record.y + image->height() / 2;
  sticker->object = group;
  // This silhouette lies beside the group, not in it, so it would not follow a bounce.
  // onPurchaseItem therefore hides it before the sticker moves.
  auto silhouette = stickerImage(parent, "silhouette_" + record.name, record.x, record.y);
  silhouette->rotation = record.rotation;
  addSilhouette(*sticker, silhouette);
  return sticker;
}

std::unique_ptr<Sticker> FarmPuzzleScene::createAnimationItem(int index, engine::Group& parent) {
  const auto& record = farm_stickers()[index - 1];
  auto sticker = std::make_unique<AnimatedSticker>(*this, index);
  // One loop lasts 2000 ms and plays three times. The doghouse has ten frame slots of 200 ms each
  // and shows its second picture in just one of them per loop.
  const auto sequence = [](const char* name, std::vector<int> frames) {
    return engine::SpriteSequence{.name = name, .frames = std::move(frames), .time = 2000, .loopCount = 3};
  };
  auto sprite = game.load_helper().GraphicsHelper.newAnimation(
      kSheetModule, kSheetImage,
      {sequence("doghouse", {1, 2, 1, 1, 1, 1, 1, 1, 1, 1}), sequence("ducks", {3, 4}),
       sequence("horse", {5, 6}), sequence("rooster", {7, 8})});
  // The fallback is a StaticSticker because AnimatedSticker's activate uses its sprite without a
  // check. Its object is the image itself, so it bounces about the image's own anchor and not from
  // the ground.
  if (!sprite) {
    // Without its sheet the sticker still stands, as a placeholder image that bounces.
    auto fallback = std::make_unique<StaticSticker>(*this, index);
    fallback->object = stickerImage(parent, record.name, record.x, record.y);
    addSilhouette(*fallback, stickerImage(parent, "silhouette_" + record.name, record.x, record.y));
    return fallback;
  }
  parent.insert(sprite);
  // The sequence is found by the sticker's name, so a new animated row in the table also needs a
  // sequence of that name in the list above.
  sprite->setSequence(record.name);
  sprite->x = record.x;
  sprite->y = record.y;
  sticker->sprite = sprite;
  sticker->object = sprite;
  addSilhouette(*sticker, stickerImage(parent, "silhouette_" + record.name, record.x, record.y));
  return sticker;
}

std::unique_ptr<Sticker> FarmPuzzleScene::createCustomeItem(int index, engine::Group& parent) {
  // Any custom row other than the cow is built as a mill, so a third custom sticker needs its own
  // branch here.
  return farm_stickers()[index - 1].name == "cow" ? createCowItem(index, parent)
                                                  : createMillItem(index, parent);
}

std::unique_ptr<Sticker> FarmPuzzleScene::createCowItem(int index, engine::Group& parent) {
  const auto& record = farm_stickers()[index - 1];
  auto sticker = std::make_unique<CowSticker>(*this, index);
  auto group = engine().stage().newGroup(&parent);
  group->x = record.x;
  group->y = record.y;
  stickerImage(*group, "cow", -21, 14);
  // The head is a separate image at the group's origin, added after the body so that it lies in
  // front and can rock while the body stays still. The table's position for the cow is thus that
  // of its head.
  sticker->head = stickerImage(*group, "cow_head", 0, 0);
  // Both silhouettes go into the group, above the pieces and at the same offsets, so they cover
  // body and head exactly where they stand.
  addSilhouette(*sticker, stickerImage(*group, "silhouette_cow", -21, 14));
  addSilhouette(*sticker, stickerImage(*group, "silhouette_cow_head", 0, 0));
  sticker->object = group;
  return sticker;
}

std::unique_ptr<Sticker> FarmPuzzleScene::createMillItem(int index, engine::Group& parent) {
  const auto& record = farm_stickers()[index - 1];
  auto sticker = std::make_unique<MillSticker>(*this, index);
  auto group = engine().stage().newGroup(&parent);
  group->x = record.x;
  group->y = record.y;
  stickerImage(*group, "mill_2", 0, 22);
  // The blades are kept apart from the other piece because only they turn; they come second so
  // that they lie in front.
  sticker->blades = stickerImage(*group, "mill_1", 0, 0);
  addSilhouette(*sticker, stickerImage(*group, "silhouette_mill_2", 0, 22));
  addSilhouette(*sticker, stickerImage(*group, "silhouette_mill_1", 0, 0));
  sticker->object = group;
  return sticker;
}

// --- playing -----------------------------------------------------------------------------------------

void FarmPuzzleScene::bounceTwice(const engine::ObjectPtr& object, std::function<void()> onComplete) {
  // The scene's tag lets hide and gameOver cancel the bounce together with the other tweens.
  FOCommon::bounceHint(engine(), object, 0, tag(), std::move(onComplete), 1.05);
}

void FarmPuzzleScene::playSound(const std::string& name) {
  static const std::array<std::string, 9> kOwnSound = {"cow", "rooster", "tractor", "cat",  "chicken",
                                                       "hay", "horse",   "pig",     "sheep"};
  std::string sound;
  // Names with a sound of their own map directly, so "cow" gives "puzzle_cow". Both "duck" and
  // "ducks" give "puzzle_duck", and names without one, such as "barn" or "mill", get one of four
  // bounce sounds at random.
  if (std::find(kOwnSound.begin(), kOwnSound.end(), name) != kOwnSound.end())
    sound = "puzzle_" + name;
  else if (name == "doghouse")
    sound = "puzzle_dog";
  else if (name == "duck" || name == "ducks")
    sound = "puzzle_duck";
  else
    sound = "puzzle_bounce_0" + std::to_string(uniform(engine(), 1, 4));
  game.load_helper().AudioUtils.playSound(game.global.soundPath(sound));
}

bool FarmPuzzleScene::isUnlocked(int index) const {
  const auto it = game.global.farmUnlockedItems.find(std::to_string(index));
  // A missing key and a stored false both mean locked. Using find keeps the lookup from adding an
  // entry for a sticker that was never bought.
  return it != game.global.farmUnlockedItems.end() && it->second;
}

bool FarmPuzzleScene::onStickerTap(Sticker& sticker) {
  if (isUnlocked(sticker.index)) {
    // A tap on a sticker that is still playing is taken but changes nothing. The flag is cleared
    // before activate, whose callbacks set it again.
    if (sticker.enableTap) {
      sticker.enableTap = false;
      sticker.activate();
    }
    return true;
  }
  const auto& record = sticker.record();
  const bool partner = game.zelmor_settings.value("targetPlatform", "") == "tressolani";
  // The overlay receives all it needs in this item; the index is the one onPurchaseItem expects
  // for the same sticker.
  nlohmann::json item = {{"price", record.price},
                         {"index", sticker.index},
                         {"name", record.shopName()},
                         {"bg", partner ? "images/UI/pop_up_unlock2.png" : "images/UI/pop_up_unlock.png"}};
  engine().scenes().showOverlay(UseNowScene::kName, {.params = {{"useNowItem", item}}, .isModal = true});
  return true;
}

void FarmPuzzleScene::onPurchaseItem(int index) {
  // Indexes count from 1, so 4 means items[3]; 0 or a number past the end is ignored.
  if (index < 1 || index > static_cast<int>(items.size())) return;
  auto& sticker = *items[index - 1];
  sticker.setSilhouetteActive(false);
  // Playing from here on, so that a tap during the purchase's animation does not start it again.
  sticker.enableTap = false;
  sticker.activate();
  // The sticker's position is relative to the scrolled landscape, so it is converted to content
  // coordinates to put the burst where the sticker is seen.
  const auto at = sticker.object->localToContent(0, 0);
  Common::createParticleEffects(*this, "ScarecrowSuccess", at.x, at.y, 500);
  game.load_helper().AudioUtils.playSound(game.global.soundPath("all_success_03"));
  game.global.farmUnlockedItems[std::to_string(index)] = true;
  // The counter is built anew after a purchase; the old one goes first so that two do not lie on
  // top of each other.
  if (coinUi) coinUi->removeSelf();
  Common::createCoinUi(*this);
}

void FarmPuzzleScene::updateFrame() {
  const double now = engine().clock().nowMs();
  // Movement follows elapsed time, not the number of frames: a cloud with speed 10 moves 0.16
  // pixels in a 16 ms frame.
  const double seconds = lastFrame_ ? (now - *lastFrame_) / 1000 : 0;
  lastFrame_ = now;
  const auto& g = game.load_helper().geometry;
  for (auto& cloud : clouds) {
    auto& image = *cloud.image;
    image.x += cloud.speed * seconds;
    const double half = image.width() / 2;
    // A cloud jumps only when it is wholly out of sight, and comes back just as hidden on the
    // other side. With a width of 60 it must pass the right edge by 30 before it moves to 30 left
    // of the left edge.
    if (image.x > g.right + half)
      image.x = g.left - half;
    else if (image.x < g.left - half)
      image.x = g.right + half;
  }
}

void FarmPuzzleScene::onSwipe(const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Ended) return;
  const double centerX = game.load_helper().geometry.centerX;
  const double swipe = event.x - event.xStart;
  // The targets bring the middle of one landscape half to the screen's centre: 285 is the middle
  // of the first 570 pixels and 855 that of the next. A drag from x 300 to 230 is -70 and shows
  // the second half; one shorter than 60 either way scrolls nothing.
  if (swipe >= 60) bg->scrollToPosition(centerX - 285, std::nullopt, 1000);
  if (swipe <= -60) bg->scrollToPosition(centerX - 855, std::nullopt, 1000);
}

void FarmPuzzleScene::itemsToFront() {
  // Going through items in order keeps the stickers' layers among themselves as they were.
  for (const auto& sticker : items) sticker->object->toFront();
}

void FarmPuzzleScene::gameOver() {
  engine().tweens().cancel(tag());
  // The delayed call captures the engine and not the scene, so it touches no scene member when it
  // runs.
  engine::Engine* eng = &engine();
  markRes(eng->timers().performWithDelay(1000, [eng] {
    eng->scenes().showOverlay("scripts.WinLoseScene", {.params = {{"state", "win"}}, .isModal = true});
  }));
}

// --- life cycle --------------------------------------------------------------------------------------

void FarmPuzzleScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    // Effects load in the Will phase, before the scene is in view, and after create, since the
    // smoke needs the scroll view's content group.
    Common::loadEffect(game, effects::kRainEffect);
    Common::loadEffect(game, effects::kWaterEffect);
    Common::loadEffect(game, effects::kStarEffect);
    // Smoke scrolls with the landscape.
    Common::loadEffect(game, effects::kSmokeEffect, &bg->content());
    return;
  }
  game.utils.logScreen(engine().scenes().getSceneName("current"));
  // The back key and the home button work only from here on, once the scene has fully appeared.
  backReady = true;
}

void FarmPuzzleScene::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  // Leaving is undone in step with show and create: no more back key, tweens under the scene's tag
  // cancelled, the same four effects cleaned up and the frame listener removed, so that
  // updateFrame stops moving the clouds.
  backReady = false;
  releaseRes();
  engine().tweens().cancel(tag());
  for (const char* preset :
       {effects::kRainEffect, effects::kWaterEffect, effects::kStarEffect, effects::kSmokeEffect})
    Common::cleanUpEffect(game, preset);
  engine().events().removeFrameListener(frameListener_);
  frameListener_ = 0;
}

bool FarmPuzzleScene::buttonListener(const ButtonEvent& event) {
  // The home button stays pressed: the album is left once.
  if (event.action == "home") onBackPressed();
  return true;
}

void FarmPuzzleScene::onBackPressed() {
  if (!backReady) return;
  // Cleared before the scene change, so a second press during the 250 ms cross-fade does not start
  // another one.
  backReady = false;
  engine().scenes().gotoScene(kHub, {.effect = "crossFade", .time = 250});
}

}  // namespace scripts::other
