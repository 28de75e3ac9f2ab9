/*
 * Leads the player through the orchard's steps, from digging the hole to the moles, around one
 * tree of the chosen fruit. buildBackground() fixes the fruit layout for the whole game, and
 * createTree() reads it for each growth phase. A step is requested with prepareStep(), which waits
 * on a timer before the base class takes over; onStepPrepared() then sets the step up, update()
 * hands it the detectors' reports, and gameOver() closes it and leads on. The mole step has a view
 * of its own, while the others are handled by the scene.
 */
#include "game/scripts/orchard/OrchardScene.h"

#include <map>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/orchard/HitMoleView.h"

namespace scripts::orchard {

namespace {

constexpr const char* kFolder = "images/scene_3_1/";

// Every kind's fruit rows, around the tree's foot. Orange and lemon trees share their shape but for two
// fruits.
std::vector<FruitRow> lemonRows() {
  return {{-74, -73, 0},  {-45, -105, 5}, {-10, -85, -5}, {-80, -132, 10}, {25, -100, 0},  {60, -80, -10},
          {-35, -160, 5}, {11, -163, 0},  {45, -135, 10}, {75, -115, -5},  {-15, -128, 0}, {-55, -150, -10}};
}

std::vector<FruitRow> orangeRows() {
  auto rows = lemonRows();
  // The indices count from 0 in lemonRows(): the fourth fruit moves from -132 to -142 and the
  // seventh from -160 to -150. Reordering the lemon rows would shift the wrong fruits.
  rows[3].y = -142;
  rows[6].y = -150;
  return rows;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays good. An unknown kind gives an empty list, and thus a tree without fruit.
const std::vector<FruitRow>& fruitRows(const std::string& kind) {
  static const std::map<std::string, std::vector<FruitRow>> table = {
      {"apple",
       {{-63, -86, -15},
        {-30, -120, 10},
        {5, -95, 0},
        {-75, -135, -10},
        {38, -159, 0},
        {53, -89, 45},
        {-20, -150, 5},
        {70, -130, 15},
        {20, -125, -5}}},
      {"lemon", lemonRows()},
      {"orange", orangeRows()},
      {"pear",
       {{-63, -76, 0},
        {-30, -100, 5},
        {5, -80, -5},
        {40, -95, 0},
        {70, -120, 10},
        {-75, -125, -5},
        {-35, -140, 0},
        {21, -147, 5},
        {50, -140, -10},
        {-5, -120, 0}}},
      {"plum",
       {{-67, -77, 0},
        {-40, -95, 5},
        {-10, -78, 0},
        {20, -92, -5},
        {55, -82, 10},
        {78, -110, 0},
        {-85, -118, -5},
        {-50, -138, 5},
        {-15, -120, 0},
        {30, -130, -10},
        {60, -150, 5},
        {9, -167, 5}}},
  };
  static const std::vector<FruitRow> none;
  const auto it = table.find(kind);
  return it == table.end() ? none : it->second;
}

OrchardScene::OrchardScene(game::Game& game)
    : MiniGameScene(game, {.items = {"apple", "orange", "plum", "lemon", "pear"},
                           .defaultItem = "lemon",
                           .firstStep = "dig-hole"}),
      hitMoleView_(std::make_unique<HitMoleView>()) {}

// Defined here because destroying the unique_ptr needs the complete HitMoleView, which the include
// above provides.
OrchardScene::~OrchardScene() = default;

// --- the view -------------------------------------------------------------------------------------

void OrchardScene::buildBackground() {
  const auto& g = geometry();
  auto& stage = engine().stage();
  // A copy, so the tilts added below do not pile up in the shared table from game to game.
  positions = fruitRows(item);
  randomNumbers.clear();
  for (auto& row : positions) {
    row.rotation += random(-15, 15);
    // One number per fruit, at the same index as its row. Tilt and number are drawn here and not
    // in createTree(), so a fruit keeps both from one phase to the next. A row tilted by 45, for
    // example, ends between 30 and 60.
    randomNumbers.push_back(random(1, 2));
  }
  positionDetectors.clear();

  auto background = stage.newImageRect(view.get(), std::string(kFolder) + "bg.png", 704, 360);
  background->name = "bg";
  background->x = g.centerX;
  background->y = g.centerY;
  bg = background;
  lawn = FOCommon::createSprite(*this, std::string(kFolder) + "lawn.png", g.centerX, 32, 0.5, 0);
  lawn->name = "lawn";
  clouds.clear();
  const engine::Point cloudPoints[] = {{139, 88}, {257, 67}, {336, 85}, {240, 95}};
  int n = 0;
  for (const auto& p : cloudPoints) {
    auto cloud = FOCommon::createSprite(*this, std::string(kFolder) + "cloud_" + std::to_string(++n) + ".png",
                                        p.x, p.y);
    cloud->name = "cloud_" + std::to_string(n);
    clouds.push_back(cloud);
  }
  blackCloud = clouds.back();
  // The clouds were created after the lawn and would cover it; the lawn goes over them, and then
  // the black cloud over the lawn.
  lawn->toFront();
  blackCloud->toFront();
  // The cloud is anchored at its centre, so at this x its right edge is still half its width
  // outside the screen's left edge.
  blackCloud->x = g.left - blackCloud->width();

  // At a scale of 0.01 the hole is there from the start but hardly visible.
  holes = FOCommon::createHoles(*this, {{std::string(kFolder) + "hole.png", g.centerX, kHoleY, 0.01, 0.01}});
  holes.front().image->name = "hole";
}

void OrchardScene::buildView() {
  // The timer allows two firings and is paused as soon as it is made, so no growth time passes
  // until it is resumed.
  vegeTimer = timer(
      kGrowMs, [this] { vegeGrow(); }, 2);
  engine().timers().pause(vegeTimer);
}

PlantPhase OrchardScene::createTree(int phase) {
  auto& stage = engine().stage();
  PlantPhase result;
  auto group = stage.newGroup(view.get());
  group->name = "tree_" + std::to_string(phase);
  auto picture = stage.newImage(
      group.get(), std::string(kFolder) + "new/" + item + "_tree_0" + std::to_string(phase) + ".png");
  // The anchor puts a point near the bottom of the picture, about 91% of the way down, on the
  // group's origin, from which the fruit offsets are measured.
  picture->anchorX = 0.5364806866952789;
  picture->anchorY = 0.9065420560747663;
  result.object = group;
  // Trees before phase 3 carry no fruit, so the list in the result stays empty.
  if (phase < 3) return result;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const auto& row = positions[i];
    // Only apples come in two colours: 1 is green, 2 is red. The other kinds get no prefix in the
    // path.
    const std::string colour = item == "apple" ? (randomNumbers[i] == 1 ? "green_" : "red_") : "";
    auto fruit = stage.newImage(
        group.get(), std::string(kFolder) + "new/" + colour + item + (phase == 3 ? "_01.png" : "_02.png"));
    fruit->name = "fruit";
    // The phase 3 tree has its fruits drawn in closer to the foot: the first lemon, at (-74, -73),
    // goes to (-62.9, -62.05).
    const double k = phase == 3 ? 0.85 : 1;
    fruit->x = row.x * k;
    fruit->y = row.y * k;
    fruit->rotation = row.rotation;
    // In phase 3 the fruits start at almost no size; in a later phase they are created at 0.75.
    fruit->xScale = fruit->yScale = phase == 3 ? 0.01 : 0.75;
    result.fruits.push_back(fruit);
  }
  return result;
}

void OrchardScene::vegeGrow() {
  // The growth timer can fire without a tree, and then nothing happens. The second argument is
  // drawn anew each time, from 10 to 1000 in tens.
  if (liveTree) liveTree->grow(1000, 10 * random(1, 100));
}

// --- the step machine ------------------------------------------------------------------------------

void OrchardScene::prepareStep(const std::string& name, std::optional<double> delay) {
  // The shadow is added when the step is requested, not when the delay has passed, so it can fade
  // in during the wait.
  if (name == "fill-hole") addTreeShadow();
  // The name is captured by value because the caller's string may be gone when the timer fires.
  // The handle is kept so that clearMiniGame() can cancel a step still waiting.
  prepareTimer = timer(delay.value_or(kStepDelayMs), [this, name] { doPrepareStep(name); });
}

// Calls the base version by name; the scene's own prepareStep() would only start another timer.
void OrchardScene::doPrepareStep(const std::string& name) { MiniGameScene::prepareStep(name); }

// The scene keeps ownership of the view. Null means that the step has none and is run by
// onStepPrepared() and update().
StepView* OrchardScene::viewFor(const std::string& name) {
  return name == "hit-mole" ? hitMoleView_.get() : nullptr;
}

std::string OrchardScene::stepAfter(const std::string& name) const {
  static const std::vector<std::string> order = {"dig-hole", "plant-tree", "fill-hole", "watering",
                                                 "spray",    "cut-grass",  "hit-mole"};
  // Stops one short of the end, so order[i + 1] exists. After "watering" comes "spray"; the last
  // step and an unknown name both give the empty string.
  for (std::size_t i = 0; i + 1 < order.size(); ++i)
    if (order[i] == name) return order[i + 1];
  return "";
}

void OrchardScene::onStepPrepared() {
  if (step == "dig-hole") prepareDigHole();
  if (step == "plant-tree") {
    planted = 0;
    createSeedAndPositionDetectors();
  }
  if (step == "fill-hole") prepareFillHole();
  if (step == "watering") prepareWatering();
  if (step == "spray") prepareSpray();
  if (step == "cut-grass") prepareCutGrass();
}

// Reports are ignored during watering and the mole step. A handler that asks for the next step
// through prepareStep() does not fall into the following test, since the change waits for a timer.
void OrchardScene::update(TrunelLib::kids_kit::PositionDetector& detector) {
  if (step == "dig-hole") updateDigHole(detector);
  if (step == "plant-tree") updatePlant(detector);
  if (step == "fill-hole") updateFillHole(detector);
  if (step == "spray") updateSpray(detector);
  if (step == "cut-grass") updateCutGrass(detector);
}

void OrchardScene::gameOver() {
  if (step == "dig-hole" || step == "fill-hole") {
    cleanUpPositionDetectors();
    // The step does not change here: the shovel is told that its work is done, and its release
    // later starts its nextStep. The detectors go first, so they report nothing more meanwhile.
    if (shovel) shovel->taskComplete();
  } else if (step == "plant-tree" || step == "watering") {
    cleanUpPositionDetectors();
    resetBarLater();
    // No tool has to be put away first, so the next step is requested directly; after plant-tree
    // this also brings the shadow in.
    prepareStep(stepAfter(step));
  } else if (step == "spray") {
    if (spray.tool && spray.tool->hint) spray.tool->hint->hint();
    // Set before releaseIfLetGo(), so that a release handled there already finds the task done.
    // The mower below follows the same order.
    spray.taskOk = true;
    if (spray.tool) spray.tool->releaseIfLetGo();
  } else if (step == "cut-grass") {
    cleanUpPositionDetectors();
    if (mower.tool && mower.tool->hint) mower.tool->hint->hint();
    mower.taskOk = true;
    if (mower.tool) mower.tool->releaseIfLetGo();
  } else if (step == "hit-mole") {
    cleanUpPositionDetectors();
    resetBarLater();
    // No step follows the moles; after a second the button to the next scene appears instead.
    cutSceneTimer = timer(1000, [this] { showNext(); });
  }
}

void OrchardScene::resetBarLater() {
  timer(kBarResetMs, [this] {
    // The bar is looked up when the timer fires, since it may be gone by then.
    if (progress) progress->init(ProgressBar::kEmpty);
  });
}

void OrchardScene::addTreeShadow() {
  const auto& g = geometry();
  treeShadow = engine().stage().newImageRect(nullptr, std::string(kFolder) + "tree_shadow.png", 150, 33);
  treeShadow->name = "tree_shadow";
  // Inserted low in the view and not on top, so that it lies beneath objects further up. The index
  // is capped at the number of children: with 7 in the view it is 7, not 9.
  view->insert(std::min<std::size_t>(9, view->numChildren()), treeShadow);
  treeShadow->x = g.centerX + 73;
  treeShadow->y = g.centerY + 130;
  treeShadow->alpha = 0;
  engine().tweens().to(treeShadow, {.alpha = 1},
                       {.time = 500, .easing = engine::easing::inSine, .tag = tag()});
}

void OrchardScene::showNext() {
  // The home button gives way to the next button, and fix_ui() runs after both have changed.
  if (homeButton) homeButton->isVisible = false;
  if (nextButton) nextButton->isVisible = true;
  fix_ui();
}

void OrchardScene::onButton(const std::string& action) {
  if (action == "next")
    engine().scenes().gotoScene(kSorting, {.effect = "crossFade", .time = kSceneChangeMs});
}

void OrchardScene::clearMiniGame() {
  auto& timers = engine().timers();
  // The timers go first, as their callbacks use the objects dropped below. The mower's handle must
  // be cancelled before mower is reset, or it would be lost with the timer still running.
  for (const auto* t : {&vegeTimer, &gameOverTimer, &prepareTimer, &mower.loopStart}) timers.cancel(*t);
  // Called whether or not the mole step was reached; cleanUp() copes with a view that was never
  // prepared.
  hitMoleView_->cleanUp();
  holes.clear();
  clouds.clear();
  blackCloud.reset();
  lawn.reset();
  liveTree.reset();
  hintSprite.reset();
  soil.reset();
  treeShadow.reset();
  lightning.reset();
  bgHint.reset();
  cloudHint.reset();
  shovel.reset();
  sapling.reset();
  shovelLoad = {};
  spray = {};
  mower = {};
  dirt.clear();
  tufts.clear();
  if (coinUi) coinUi->removeSelf();
}

}  // namespace scripts::orchard
