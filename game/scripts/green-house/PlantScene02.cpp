/*
 * Runs the greenhouse mini-game as a chain of steps: planting, fertilizing, filling the holes,
 * staking, watering and snails. The base scene drives the steps through hooks: onStepPrepared()
 * sets up the tools and detectors of a step, update() receives the detector hits, and gameOver()
 * closes the step. The holes, the crops and the planted counter are shared between steps, so each
 * step that counts must start its counter from zero. The irrigation puzzle reports back through
 * onIrrigationFixed(), and clearMiniGame() lets go of all that the visit built.
 */
#include "game/scripts/green-house/PlantScene02.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/Global.h"
#include "game/scripts/LivePlant.h"
#include "game/scripts/green-house/FertView.h"

namespace scripts::green_house {

namespace {

// The first step named here has to agree with the head of the list in stepAfter().
MiniGameConfig greenhouseConfig() {
  return {.items = {"tomato", "cucumber", "pepper", "aubergine", "peas"},
          .defaultItem = "pepper",
          .firstStep = PlantScene02::kPlant,
          .rain = false,
          .stoppedChannels = {3}};
}

constexpr double kClearProgressMs = 800;

// A used seedling or stake is put away: hidden, its hint stopped.
void putAway(const std::shared_ptr<CuteTree>& tool) {
  if (!tool) return;
  tool->group->isVisible = false;
  tool->finalize();
}

}  // namespace

PlantScene02::PlantScene02(game::Game& game)
    : MiniGameScene(game, greenhouseConfig()), fertView_(std::make_unique<FertView>()) {}

PlantScene02::~PlantScene02() = default;

// --- create ---------------------------------------------------------------------------------------------

void PlantScene02::buildBackground() {
  // Every visit starts dark, still and with the irrigation broken.
  auto& state = game.global;
  state.lightsOn = {};
  state.ventOn = false;
  state.ventSpeed = 0;
  state.irrigationFixed = false;
  // This flag belongs to the scene and not to the global state, and clearMiniGame() lowers it as
  // well.
  harvestReady = false;
  physics = std::make_unique<engine::Physics>(engine());
  physics->start();
  physics->setGravity(0, 72);
  GHCommon::createBackground(*this);
}

void PlantScene02::buildView() {
  GHCommon::createIrrigation(*this);
  GHCommon::createLights(*this);
  GHCommon::createVent(*this);
  GHCommon::createHoles(*this);
  GHCommon::createSoils(*this);
  // This valve stands in until the watering step, where prepareWatering() removes its sprite and
  // makes another with the flag set to true.
  valve = GHCommon::createValve(*this, false);
  GHCommon::createBasket(*this);
  progress2 = GHCommon::createProgressBar(*this);
  progress2->group->isVisible = false;
  progress2->group->name = "progress2";
  // Holes, soils and basket were added after the progress bar, so it is raised above them again.
  progress->group->toFront();
  planted = soilCount = harvest = snailKilled = 0;
  soilIndex = 0;
  vegeTimer = timer(
      kGrowMs, [this] { vegeGrow(); }, 2);
  // Paused as soon as it is made, so the crops do not grow until the timer is resumed.
  engine().timers().pause(vegeTimer);
}

// --- steps ----------------------------------------------------------------------------------------------

StepView* PlantScene02::viewFor(const std::string& name) {
  // Only fertilizing has a view of its own; for the other steps null is returned and the scene
  // handles them itself.
  return name == kFertilizer ? fertView_.get() : nullptr;
}

std::string PlantScene02::stepAfter(const std::string& name) const {
  static constexpr const char* kOrder[] = {kPlant, kFertilizer, kFillHoles, kWoodStick, kWater, kSnail};
  // The loop stops one short of the end, so the last step, like an unknown name, has no successor
  // and gives an empty string.
  for (std::size_t i = 0; i + 1 < std::size(kOrder); ++i)
    if (name == kOrder[i]) return kOrder[i + 1];
  return "";
}

// Fertilizing is left out because it needs no preparation here.
void PlantScene02::onStepPrepared() {
  if (step == kPlant) {
    offerSeedling();
  } else if (step == kFillHoles) {
    prepareFillHoles();
  } else if (step == kWoodStick) {
    prepareStakes();
  } else if (step == kWater) {
    prepareWatering();
  } else if (step == kSnail) {
    prepareSnails();
  }
}

// Fertilizer hits go to the base class, while hits during watering and the snail step are ignored.
void PlantScene02::update(TrunelLib::kids_kit::PositionDetector& detector) {
  if (step == kPlant) {
    updatePlant(detector);
  } else if (step == kFertilizer) {
    MiniGameScene::update(detector);
  } else if (step == kFillHoles) {
    updateFillHoles(detector);
  } else if (step == kWoodStick) {
    updateStick(detector);
  }
}

void PlantScene02::gameOver() {
  clearStep(step);
  // Filling the holes does not go on to the base gameOver() here: the shovel's taskComplete is
  // called instead, and the function returns.
  if (step == kFillHoles) {
    // The shovel ends the step when it is let go.
    if (shovel && shovel->taskComplete) shovel->taskComplete();
    fix_ui();
    return;
  }
  if (step == kWater) engine().audio().stop(2);
  MiniGameScene::gameOver();
}

// The detectors go at once for every step, but the bar is emptied only after 800 ms, so its last
// value can be seen. After filling or fertilizing the bar keeps its value.
void PlantScene02::clearStep(const std::string& name) {
  GHCommon::cleanUpPositionDetectors(*this);
  if (name == kFillHoles || name == kFertilizer) return;
  timer(kClearProgressMs, [this] {
    // The bar is looked up when the timer fires, not when it is set, since it may be gone by then.
    if (progress) progress->set(ProgressBar::kEmpty);
  });
}

// Detector indices count from 1, so index 1 is holes[0]; 0 or a number past the last hole gives
// null. The pointer is good only while the holes vector is left unchanged.
GHHole* PlantScene02::holeOf(const TrunelLib::kids_kit::PositionDetector& detector) {
  const int i = detector.index - 1;
  return i >= 0 && i < static_cast<int>(holes.size()) ? &holes[static_cast<std::size_t>(i)] : nullptr;
}

void PlantScene02::offerSeedling() {
  cuteTree = GHCommon::createCuteTree(*this, "images/scene_5_1/crops_" + item + "_1.png");
  cuteTree->group->name = "seedling";
  // Detectors are made anew for each seedling, because they follow this tool's target and
  // setIntoHole() removes the earlier ones.
  GHCommon::createPositionDetectors(*this, cuteTree->tool->target);
}

void PlantScene02::updatePlant(TrunelLib::kids_kit::PositionDetector& detector) {
  GHHole* hole = setIntoHole(detector, &GHHole::planted, "green_plant_in");
  if (!hole) return;
  hole->tempPlantedTree = GHCommon::createPlantedTree(*this, item, detector.x, detector.y);
  countSet([this] { offerSeedling(); });
}

// The mark is a pointer to one of the hole's flags, which lets planting and staking share this
// code. A hole whose flag is already set returns null, so a repeated hit neither counts nor uses
// up the tool.
GHHole* PlantScene02::setIntoHole(const TrunelLib::kids_kit::PositionDetector& detector, bool GHHole::*mark,
                                  const char* sound) {
  GHHole* hole = holeOf(detector);
  if (!hole || hole->*mark) return nullptr;
  hole->*mark = true;
  playSound(sound);
  putAway(cuteTree);
  // Both callers still read the detector after this, so the clean-up must leave the object itself
  // alive until they return.
  GHCommon::cleanUpPositionDetectors(*this);
  ++planted;
  return hole;
}

void PlantScene02::countSet(const std::function<void()>& offerNext) {
  // Each piece set adds a fifth: the second brings the bar to 0.4 and the fifth to 1.
  if (progress) progress->set(planted / 5.0);
  if (planted == GHCommon::kHoleCount)
    gameOver();
  else
    offerNext();
}

void PlantScene02::prepareFillHoles() {
  shovel = GHCommon::createShovel(*this);
  shovel->soil->isVisible = false;
  soilIndex = 0;
  // Two sets of zones follow the soil on the shovel: the heaps where it is loaded and the holes
  // where it is emptied.
  GHCommon::createPositionDetectors(*this, shovel->soilTarget);
  GHCommon::createSoilPositionDetectors(*this, shovel->soilTarget);
  planted = soilCount = harvest = 0;
}

void PlantScene02::updateFillHoles(TrunelLib::kids_kit::PositionDetector& detector) {
  // Each time the soil comes back into a zone, the zone counts again.
  detector.resetTimer();
  // Heaps and holes are numbered alike, so a hit on heap 3 also finds hole 3, whose soilPhase
  // tells how often it has been filled.
  GHHole* hole = holeOf(detector);
  if (!hole || !shovel) return;
  const auto index = static_cast<std::size_t>(detector.index - 1);
  if (detector.name == "soil") {
    // soilIndex is the heap the loaded soil came from, and 0 means an empty shovel. A loaded
    // shovel takes no more, and a full hole's heap gives none.
    if (soilIndex != 0 || hole->soilPhase >= kShovelfuls) return;
    soilIndex = detector.index;
    shovel->soil->isVisible = true;
    if (index < soils.size()) {
      // The heap shrinks to 0.7 at the first load and disappears at the next.
      if (hole->soilPhase == 0)
        soils[index]->xScale = soils[index]->yScale = 0.7;
      else
        soils[index]->isVisible = false;
    }
    playSound("green_dig_hole");
    return;
  }
  // Soil goes only into the hole with the number of its heap: a load from heap 3 is ignored over
  // hole 2.
  if (detector.name != "hole" || detector.index != soilIndex) return;
  ++hole->soilPhase;
  // The opening closes by halves: after one shovelful the scale is 0.5, after two it is 0.
  const double scale = 1 - 0.5 * hole->soilPhase;
  markRes(engine().tweens().to(hole->image, {.xScale = scale, .yScale = scale}, {.time = 400, .tag = tag()}));
  shovel->soil->isVisible = false;
  soilIndex = 0;
  ++soilCount;
  Common::createParticleEffects(*this, "DustEffect", detector.x, detector.y, 500);
  playSound("green_dig_hole_off");
  if (progress) progress->set(soilCount / 10.0);
  // The first shovelful buries the plant: if it has reached full size, it fades almost to nothing
  // within a second.
  if (hole->soilPhase == 1 && hole->plant1 && hole->plant1->xScale >= 1)
    markRes(engine().tweens().to(hole->plant1, {.alpha = 0.01}, {.time = 1000, .tag = tag()}));
  if (soilCount == kShovelfuls * GHCommon::kHoleCount) gameOver();
}

void PlantScene02::prepareStakes() {
  // The shovel let go slides off; once it has left it goes, and its timers with it.
  if (shovel) {
    timerOn(shovel->group, kToolLeavesMs + 100, [group = shovel->group.get()] { group->removeSelf(); });
  }
  // The crops that take the stakes are made here, and the pictures put down while planting are
  // hidden so that the two do not show together.
  GHCommon::createPlants(*this, item);
  for (auto& hole : holes)
    if (hole.tempPlantedTree)
      for (const auto& phase : hole.tempPlantedTree->trees) phase.object->isVisible = false;
  // The same counter served the planting, and countSet() would end the step at the wrong moment if
  // it did not start from zero.
  planted = 0;
  offerStake();
}

void PlantScene02::offerStake() {
  cuteTree = GHCommon::createCuteTree(*this, "images/scene_5_1/stick.png");
  cuteTree->group->name = "stake";
  cuteTree->tool->offsetX = -24;
  cuteTree->tool->offsetY = -20;
  // The stake is thin: a wider, invisible area centred on it takes the finger.
  if (const auto& stake = cuteTree->group->children(); !stake.empty()) {
    const auto& picture = *stake.front();
    auto area = engine().stage().newRect(cuteTree->group.get(), picture.x, picture.y, picture.width() * 8,
                                         picture.height());
    area->name = "stake_touch";
    area->alpha = 0.01;
  }
  GHCommon::createPositionDetectors(*this, cuteTree->tool->target);
}

void PlantScene02::updateStick(TrunelLib::kids_kit::PositionDetector& detector) {
  if (!setIntoHole(detector, &GHHole::plantedStick, "green_stick_in")) return;
  // Crops are matched to holes by position in their lists, so the detector's index finds the crop
  // whose hidden stake is to be shown.
  const auto index = static_cast<std::size_t>(detector.index - 1);
  if (index < plantedTrees.size() && plantedTrees[index]->stick) plantedTrees[index]->stick->isVisible = true;
  countSet([this] { offerStake(); });
}

void PlantScene02::prepareWatering() {
  GHCommon::createJetSprite(*this);
  // Jets and crops stand by their feet: the lower one in front.
  std::vector<std::pair<double, std::vector<engine::ObjectPtr>>> standing;
  for (const auto& jet : jets)
    if (jet) standing.push_back({jet->y, {jet}});
  for (const auto& crop : plantedTrees) {
    std::vector<engine::ObjectPtr> parts;
    for (const auto& phase : crop->trees) parts.push_back(phase.object);
    standing.push_back({crop->object()->y, parts});
  }
  // A larger y is lower on the screen. Raising the items in rising order leaves the lowest in
  // front: of feet at 100 and 140, the one at 140 is raised last. At equal y the stable sort keeps
  // jets before crops, so the crop covers the jet.
  std::stable_sort(standing.begin(), standing.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [y, parts] : standing)
    for (const auto& part : parts) part->toFront();
  // The old sprite has to be taken off the screen before the pointer is replaced, or two valves
  // could be seen.
  if (valve && valve->sprite) valve->sprite->removeSelf();
  valve = GHCommon::createValve(*this, true);
}

void PlantScene02::prepareSnails() {
  GHCommon::createSnails(*this);
  // The snails were just added on top, so the crops are raised again to stand in front of them.
  for (const auto& crop : plantedTrees)
    for (const auto& phase : crop->trees) phase.object->toFront();
}

// --- hooks ----------------------------------------------------------------------------------------------

void PlantScene02::onIrrigationFixed() {
  // The repair is half of this step's bar.
  if (progress) progress->set(0.5, 1500);
  brokenIrrigation.setFixed();
}

void PlantScene02::onHarvestReady() {
  for (const auto& crop : plantedTrees) crop->createHintTimer();
}

void PlantScene02::vegeGrow() {
  // The random number is drawn separately for each crop, so they do not all get the same second
  // value.
  for (const auto& crop : plantedTrees) crop->grow(1000, random(1, 100) * 10.0);
}

void PlantScene02::clearMiniGame() {
  GHCommon::cleanUpPositionDetectors(*this);
  for (const auto& detector : soilPositionDetectors) detector->cleanUp();
  soilPositionDetectors.clear();
  // Timers are cancelled before the objects they work on are dropped; the fan's timer is read from
  // the fan itself, so this must come before fan.reset().
  engine().timers().cancel(vegeTimer);
  if (fan) engine().timers().cancel(fan->loopStart);
  // The physics is stopped before it is destroyed, and may already be absent if the scene is
  // cleared twice.
  if (physics) physics->stop();
  physics.reset();
  holes.clear();
  soils.clear();
  basket.reset();
  basketFront.reset();
  brokenIrrigation = {};
  valve.reset();
  jets.clear();
  plantedTrees.clear();
  snails.clear();
  lamps.clear();
  fan.reset();
  cuteTree.reset();
  shovel.reset();
  harvestReady = false;
}

}  // namespace scripts::green_house
