// The orchard's first six steps: dig, plant, fill, rain, spray and mow.
#include <algorithm>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/orchard/OrchardScene.h"

namespace scripts::orchard {

namespace {

constexpr const char* kFolder = "images/scene_3_1/";
std::string picture(const std::string& name) { return std::string(kFolder) + name; }

}  // namespace

// --- "dig-hole" and "fill-hole" ------------------------------------------------------------------------

std::shared_ptr<CuteTree> OrchardScene::makeShovel(const std::string& nextStep) {
  // Digging and filling share this builder and differ in nextStep. It must run before the step's
  // zones are created, because they are given shovelLoad.target, which is replaced here. The
  // load's picture starts hidden and soilIndex starts at 0, so picture and flag agree that the
  // shovel is empty.
  const auto& g = geometry();
  auto tool = FOCommon::createShovel(*this, picture("shovel.png"), g.right - 40, g.centerY + 55,
                                     0.845360824742268, 0.18292682926829268);
  tool->nextStep = nextStep;
  shovelLoad = FOCommon::createToolAttachment(engine(), *tool->tool, picture("soil.png"), -50, 37, 0, 1);
  shovelLoad.image->name = "shovel_soil";
  shovelLoad.image->isVisible = false;
  soilIndex = 0;
  return tool;
}

// Sets up the hint, a heap too small to notice, the shovel and two zones that updateDigHole tells
// apart by name: "hole", where a load is dug, and "soil", where it is put down. The heap made here
// is not recreated for filling, which takes its soil from the same picture.
void OrchardScene::prepareDigHole() {
  const auto& g = geometry();
  hintSprite = FOCommon::createSprite(*this, picture("hint.png"), g.centerX, kHoleY);
  hintSprite->name = "hint";
  hintSprite->xScale = hintSprite->yScale = 0.01;
  bgHint = FOCommon::attachHint(engine(), bg);
  // The hint on the background has no picture of its own to move, so its pulse is redirected to
  // digHint, which animates hintSprite.
  bgHint->pulse = [this] { digHint(); };
  bgHint->setHintActive(true);
  soil = FOCommon::createSprite(*this, picture("soil.png"), kHeapX, kHeapY, 0.5, 1);
  soil->name = "heap";
  soil->xScale = soil->yScale = 0.01;
  shovel = makeShovel("plant-tree");
  const auto& hole = holes.front().image;
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, {{hole->x, hole->y}}, shovelLoad.target,
                                    false, 30, 30, "hole");
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, {{kHeapX, kHeapY}}, shovelLoad.target,
                                    false, 120, 30, "soil");
  taskProgress = 0;
}

// The hint picture over the hole grows and fades twice, then rests at scale 0.01.
void OrchardScene::digHint() {
  // The two passes are scheduled in advance. The first grows from 0 to 250 ms and fades from 250
  // to 500 ms, and the second does the same from 1000 to 1500 ms.
  if (!hintSprite) return;
  auto& tweens = engine().tweens();
  for (double at : {0.0, 1000.0}) {
    tweens.to(hintSprite, {.xScale = 1.2, .yScale = 1.2}, {.time = 250, .delay = at, .tag = tag()});
    tweens.to(hintSprite, {.alpha = 0.01},
              {.time = 250, .delay = at + 250, .tag = tag(), .onComplete = [h = hintSprite.get()] {
                 // Scale and alpha go back to their starting values because the second pass
                 // animates the same picture. Without this it would begin at full size and almost
                 // transparent, and nothing would be seen.
                 h->xScale = h->yScale = 0.01;
                 h->alpha = 1;
               }});
  }
}

// Digging alternates between two zones: the hole loads an empty shovel and the heap empties a
// loaded one. soilIndex is the switch between them, so staying over one zone cannot dig or drop
// twice in a row. Both zones serve three times, so unlike the dirt and tuft zones they are not
// cleaned up here.
void OrchardScene::updateDigHole(TrunelLib::kids_kit::PositionDetector& detector) {
  detector.resetTimer();
  Hole& hole = holes.front();
  if (detector.name == "soil" && soilIndex != 0) {
    soilIndex = 0;
    shovelLoad.image->isVisible = false;
    // digPhase was already raised when this load was dug, hence the minus one: after the second
    // dig it is 2 and the heap takes kDugHeap[1], 0.7. The clamp keeps the index between 0 and 2.
    const double scale = kDugHeap[std::clamp(hole.digPhase, 1, kShovelfuls) - 1];
    soil->xScale = soil->yScale = scale;
    playSound("green_dig_hole_off");
    ++taskProgress;
    // The bar and the end of the step count loads put on the heap, not digs, so the step is not
    // over while the third load is still on the shovel.
    if (progress) progress->set(static_cast<double>(taskProgress) / kShovelfuls);
    // One full round of digging and dropping shows that the player has understood, so the hint
    // stops at the first drop.
    if (hole.digPhase == 1 && bgHint) bgHint->setHintActive(false);
    if (taskProgress == kShovelfuls) gameOver();
  } else if (detector.name == "hole" && soilIndex == 0 && hole.digPhase < kShovelfuls) {
    // With a load on the shovel the next place to go is the heap, so the hint picture moves there.
    // Until the first drop its pulses point at the heap.
    hintSprite->x = kHeapX;
    hintSprite->y = kHeapY;
    ++hole.digPhase;
    // The hole widens by a third of its size per dig: 0.33, 0.66, then 0.99.
    const double scale = 0.33 * hole.digPhase;
    engine().tweens().to(hole.image, {.xScale = scale, .yScale = scale}, {.time = 400, .tag = tag()});
    shovelLoad.image->isVisible = true;
    // Storing the zone's index marks the shovel as loaded. Indices count from 1, so the value
    // cannot be mistaken for the 0 of an empty shovel.
    soilIndex = detector.index;
    Common::createParticleEffects(*this, "DustEffect", detector.x, detector.y, 500);
    playSound("green_dig_hole");
  }
}

// Builds a fresh shovel and zones for the way back, from heap to hole. The hole and the heap are
// those left by the digging step. soilCount starts at 0 because updateFillHole measures the bar
// and the end of the step with it.
void OrchardScene::prepareFillHole() {
  shovel = makeShovel("watering");
  const auto& hole = holes.front().image;
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, {{hole->x, hole->y}}, shovelLoad.target,
                                    false, 30, 30, "hole");
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, {{kHeapX, kHeapY}}, shovelLoad.target,
                                    false, 30, 30, "soil");
  taskProgress = 0;
  soilCount = 0;
}

// The reverse of digging: the heap loads an empty shovel and the hole empties it. soilPhase
// advances when soil lands in the hole, not when it is taken, so the heap's size is chosen by the
// number of loads already delivered.
void OrchardScene::updateFillHole(TrunelLib::kids_kit::PositionDetector& detector) {
  detector.resetTimer();
  Hole& hole = holes.front();
  // The limit on soilPhase also keeps the index into kFilledHeap inside its three entries. The
  // first load leaves the heap at 0.7, the second at 0.5 and the third at 0.01, which is as good
  // as gone.
  if (detector.name == "soil" && soilIndex == 0 && hole.soilPhase < kShovelfuls) {
    shovelLoad.image->isVisible = true;
    soilIndex = 1;
    soil->xScale = soil->yScale = kFilledHeap[hole.soilPhase];
    playSound("green_dig_hole");
  } else if (detector.name == "hole" && soilIndex == detector.index) {
    ++hole.soilPhase;
    // The hole shrinks to 0.67, 0.34 and then 0.01. It does not reach zero, so the last tween
    // hides the picture when it ends.
    const double scale = 1 - 0.33 * hole.soilPhase;
    const bool last = hole.soilPhase == kShovelfuls;
    engine().tweens().to(hole.image, {.xScale = scale, .yScale = scale},
                         {.time = 400, .tag = tag(), .onComplete = [h = hole.image.get(), last] {
                            if (last) h->isVisible = false;
                          }});
    shovelLoad.image->isVisible = false;
    soilIndex = 0;
    // The step ends with the third load in the hole, not when the heap runs out, since at that
    // moment the last load is still being carried.
    ++soilCount;
    Common::createParticleEffects(*this, "DustEffect", detector.x, detector.y, 500);
    playSound("green_dig_hole_off");
    if (progress) progress->set(static_cast<double>(soilCount) / kShovelfuls);
    if (soilCount == kShovelfuls) gameOver();
  }
}

// --- "plant-tree" -------------------------------------------------------------------------------------

void OrchardScene::createSeedAndPositionDetectors() {
  // The picture follows the ordered kind, for example new/apple_tree_01.png. The one zone lies on
  // the hole and watches the sapling's own target, so dragging the sapling there is what leads to
  // updatePlant.
  sapling = GHCommon::createCuteTree(*this, picture("new/" + item + "_tree_01.png"));
  sapling->group->name = "sapling";
  sapling->tool->offsetY = 0;
  const auto& hole = holes.front().image;
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, {{hole->x, hole->y}},
                                    sapling->tool->target, false, 30, 30, "hole");
}

// Swaps the dragged sapling for the living tree. The sapling is hidden and its target switched
// off, and the zones are removed, so the same planting is not counted twice.
void OrchardScene::updatePlant(TrunelLib::kids_kit::PositionDetector&) {
  playSound("fruit_tree_in");
  sapling->group->isVisible = false;
  sapling->tool->wateringActive() = false;
  cleanUpPositionDetectors();
  ++planted;
  // The tree stands at kTreeY, slightly above the hole point, and gets its pictures from
  // createTree through the callback. It starts at phase 2, before the fruits appear, and bears
  // them later.
  liveTree = LivePlant::createLivePlant(*this, item, geometry().centerX, kTreeY, false, 1, 4,
                                        [this](int phase) { return createTree(phase); });
  liveTree->setPlantedPhase(2);
  if (planted == static_cast<int>(holes.size())) gameOver();
}

// --- "watering" -----------------------------------------------------------------------------------------

void OrchardScene::prepareWatering() {
  // The step waits for a tap on the black cloud, which slides in over half a second. cloudTapped
  // is cleared first because tapCloud does nothing while it is set.
  cloudTapped = false;
  engine().tweens().to(blackCloud, {.x = 240}, {.time = 500, .tag = tag()});
  playSound("fruit_clouds");
  cloudHint = FOCommon::attachHint(engine(), blackCloud);
  cloudHint->setHintActive(true);
  blackCloud->addTapListener([this](const engine::TapEvent&) {
    tapCloud();
    return true;
  });
}

void OrchardScene::tapCloud() {
  // The listener stays on the cloud after the tap, so a second tap, or one during another step,
  // must be turned away. Otherwise it would start another rain and another timer that ends the
  // step.
  if (cloudTapped || step != "watering") return;
  cloudTapped = true;
  FOCommon::bounce(engine(), blackCloud, 0, tag());
  if (cloudHint) cloudHint->clearHint();
  rain();
  // The tree's growth timer waits until it rains and goes on from here.
  engine().timers().resume(vegeTimer);
  if (progress) progress->set(0.5);
  // The tap gives half of the bar and time gives the rest, with nothing more for the player to do.
  // The rain and the cloud are gone after about 7 seconds, well before the step ends at 13
  // seconds.
  gameOverTimer = timer(kRainStepMs, [this] {
    if (progress) progress->set(1);
    gameOver();
  });
}

void OrchardScene::rain() {
  auto& tweens = engine().tweens();
  // The position is read once, at the tap. If the cloud is tapped while still sliding in, the
  // lightning and the rain start from where it was at that moment.
  const double x = blackCloud->x, y = blackCloud->y;
  lightning = FOCommon::createSprite(*this, picture("cloud_lightning.png"), x, y + 38);
  lightning->name = "lightning";
  lightning->xScale = lightning->yScale = 0.01;
  // The flash comes 100 to 5000 ms after the tap. Growing takes 100 ms and fading 500 ms, so the
  // latest flash is over at 5600 ms, before the cloud starts to fade at 6000 ms.
  const double flash = 100.0 * random(1, 50);
  tweens.to(lightning, {.xScale = 1.15, .yScale = 1.15},
            {.time = 100, .delay = flash, .easing = engine::easing::outBack, .tag = tag()});
  tweens.to(lightning, {.alpha = 0.01},
            {.time = 500,
             .delay = flash + 100,
             .easing = engine::easing::inOutBack,
             .tag = tag(),
             .onStart = [this] { playSound("fruit_lightning"); },
             .onComplete =
                 [l = lightning.get()] {
                   // The picture is not removed after the flash. It goes back to a speck of scale
                   // 0.01, too small to notice.
                   l->xScale = l->yScale = 0.01;
                   l->alpha = 1;
                 }});
  Common::createParticleEffects(*this, "Rain01", x, y + 15, 6000);
  // The rain sound loops without end on channel 2, so the fade on the next line is what silences
  // it, shortly after the drops stop at 6000 ms.
  playSound("fruit_rain_loop", 2, -1);
  engine().audio().fadeOut(2, 6200);
  tweens.to(blackCloud, {.alpha = 0.01}, {.time = 1000, .delay = 6000, .tag = tag()});
}

// --- "spray" ----------------------------------------------------------------------------------------------

void OrchardScene::prepareSpray() {
  auto& stage = engine().stage();
  const auto& g = geometry();
  // Starting from an empty SprayBottle also clears taskOk, which releaseSpray reads to decide
  // whether the bottle goes back to its place or leaves.
  spray = {};
  spray.group = stage.newGroup(view.get());
  spray.group->name = "spray";
  engine::SpriteSequence puff{.name = "spray", .frames = {1, 2, 1}, .time = 200, .loopCount = 2};
  spray.sprite = game.load_helper().GraphicsHelper.newAnimation("images.sprites_.spray",
                                                                "images/sprites_/spray.png", {puff});
  // The animation may fail to load, here and in playSpray. The step then works without the
  // bottle's picture, because the zones watch the mist and not the sprite.
  if (spray.sprite) spray.group->insert(spray.sprite);
  spray.nozzleMist = stage.newImage(spray.group.get(), picture("spray_part_1.png"));
  spray.nozzleMist->x = -47;
  spray.nozzleMist->y = -31;
  spray.mist = stage.newImage(spray.group.get(), picture("spray_part_2.png"));
  spray.mist->x = -93;
  spray.mist->y = -30;
  spray.mist->isVisible = spray.nozzleMist->isVisible = false;
  spray.nozzleMist->xScale = spray.nozzleMist->yScale = 0.01;
  // The zones react to the mist at the nozzle, so dirt comes off where the spray lands and not
  // where the bottle is held.
  spray.mistTarget = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(spray.nozzleMist);
  spray.mistTarget->wateringActive = true;

  spray.group->x = g.centerX + 130;
  spray.group->y = g.centerY + 80;
  spray.tool = FOCommon::createTool(*this, spray.group, 0.5, 1);
  spray.tool->offsetX = -60;
  spray.tool->offsetY = 25;
  // The resting place is noted before the entering tween is made, since that tween starts the
  // bottle beyond the right edge and x could no longer be trusted as the place to return to.
  spray.tool->returnX = spray.group->x;
  spray.tool->returnY = spray.group->y;
  spray.tool->enterTransition = engine().tweens().from(spray.group, {.x = g.right + spray.group->width()},
                                                       {.time = 1000, .easing = engine::easing::outQuad});
  spray.tool->hint = FOCommon::attachHint(engine(), spray.group);
  spray.tool->hint->setHintActive(true);
  // These hooks replace the tool's own, so they call the superOn version themselves to keep the
  // normal dragging.
  spray.tool->onTouched = [this](double x, double y) {
    spray.tool->superOnTouched(x, y);
    spray.tool->hint->setHintActive(false);
    spray.group->toFront();
    fix_ui();
  };
  spray.tool->onReleased = [this](double x, double y) { releaseSpray(x, y); };

  // numDirty is 3 or 4, which stays within kDirtPoints, and is also the divisor of the progress
  // bar.
  numDirty = random(3, 4);
  dirt.clear();
  std::vector<engine::Point> points;
  auto& tweens = engine().tweens();
  for (int i = 0; i < numDirty; ++i) {
    const auto& p = kDirtPoints[static_cast<std::size_t>(i)];
    points.push_back(p);
    auto& patch = dirt.emplace_back();
    // A patch is ten blobs scattered up to 32 px around its point, which fits the 64 by 64 zone
    // made below. Alpha and scale are drawn in tenths from 0 to 1, so some blobs may be invisible,
    // but the patch still counts as one.
    for (int k = 0; k < 10; ++k) {
      auto blob = FOCommon::createSprite(*this, picture("greystuf.png"), p.x + random(-32, 32),
                                         p.y + random(-32, 32));
      blob->name = "dirt";
      blob->alpha = random(0, 10) / 10.0;
      const double scale = random(0, 10) / 10.0;
      blob->xScale = blob->yScale = 0.01;
      tweens.to(blob, {.xScale = scale, .yScale = scale}, {.time = 1000, .tag = tag()});
      patch.push_back(blob);
    }
  }
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, points, spray.mistTarget, false, 64, 64,
                                    "dirty");
  // A wider zone over the tree, apart from the dirt. Its name makes updateSpray play the puff and
  // the sound without counting progress, so the bottle also sprays where the tree is clean.
  auto tree = TrunelLib::kids_kit::PositionDetector::create(engine(), *view, g.centerX + 40, 177, 186, 148,
                                                            spray.mistTarget, this, 660, 9999);
  tree->name = "tree";
  positionDetectors.push_back(std::move(tree));
  progressValue = 0;
  // The dirt was created after the bottle and would cover it.
  spray.group->toFront();
}

// One puff lasts 200 ms: the nozzle mist grows for 100 ms and then both mists fade for 100 ms.
// Alpha and scale are set back first, because the previous puff left the mists fully transparent
// and the nozzle mist at full size.
void OrchardScene::playSpray() {
  auto& tweens = engine().tweens();
  spray.nozzleMist->isVisible = spray.mist->isVisible = true;
  spray.nozzleMist->alpha = spray.mist->alpha = 1;
  spray.nozzleMist->xScale = spray.nozzleMist->yScale = 0.01;
  if (spray.sprite) {
    spray.sprite->setSequence("spray");
    spray.sprite->play();
  }
  tweens.to(spray.nozzleMist, {.xScale = 1, .yScale = 1},
            {.time = 100, .easing = engine::easing::outBack, .tag = tag()});
  tweens.to(spray.nozzleMist, {.alpha = 0},
            {.time = 100, .delay = 100, .easing = engine::easing::outBack, .tag = tag()});
  tweens.to(spray.mist, {.alpha = 0}, {.time = 100, .delay = 100, .tag = tag()});
}

void OrchardScene::updateSpray(TrunelLib::kids_kit::PositionDetector& detector) {
  // The tree zone must leave here. Further on it would be cleaned up and counted as a patch, and
  // the bar would run ahead of the dirt.
  if (detector.name == "tree") {
    playSound("fruit_spray");
    playSpray();
    return;
  }
  // Zone indices count from 1 and dirt from 0. An index of 0 would wrap to a huge unsigned number
  // and fail the bounds test below.
  const auto index = static_cast<std::size_t>(detector.index - 1);
  if (index < dirt.size())
    for (const auto& blob : dirt[index])
      engine().tweens().to(blob, {.alpha = 0}, {.time = 500, .tag = tag()});
  // Removing the zone makes a patch count once, however long the spray stays on it.
  detector.cleanUp();
  ++progressValue;
  if (progress) progress->set(static_cast<double>(progressValue) / numDirty);
  if (progressValue == numDirty) gameOver();
}

// The step changes when the player lets go, not when the last patch goes. Until taskOk is set, a
// release sends the bottle back to its place and turns its hint on again.
void OrchardScene::releaseSpray(double x, double y) {
  if (!spray.taskOk) {
    spray.tool->superOnReleased(x, y);
    spray.tool->hint->setHintActive(true);
    return;
  }
  // The tree zone is still there after the last patch, and removing it stops the puffs while the
  // bottle leaves.
  cleanUpPositionDetectors();
  spray.tool->moveOut(geometry().right + spray.group->width(), spray.group->y, 500.0, 0.0);
  // The bar is emptied and the lawn prepared after the bottle's leaving time, so the tools of the
  // two steps do not mix.
  timer(kToolLeavesMs, [this] {
    if (progress) progress->init(ProgressBar::kEmpty);
    prepareStep("cut-grass");
  });
}

// --- "cut-grass"
// --------------------------------------------------------------------------------------------

void OrchardScene::prepareCutGrass() {
  auto& stage = engine().stage();
  const auto& g = geometry();
  mower = {};
  mower.group = stage.newGroup(view.get());
  mower.group->name = "mower";
  auto shadow = stage.newImage(mower.group.get(), picture("shadow_mower.png"));
  shadow->x = -57;
  shadow->y = 70;
  shadow->xScale = -1;
  auto body = stage.newImage(mower.group.get(), picture("mower.png"));
  // With these anchors the group's origin lies near the upper right of the body, so most of the
  // mower extends to the left and downwards.
  body->anchorX = 0.8785046728971962;
  body->anchorY = 0.125;
  // A small, nearly invisible square at the lower left of the mower. The tuft zones watch it
  // instead of the whole group, so grass is cut under the blade and not under the rest of the
  // machine.
  mower.blade = stage.newRect(mower.group.get(), -82, 63, 14, 14);
  mower.blade->name = "blade";
  mower.blade->alpha = 0.01;
  mower.group->x = 427;
  mower.group->y = 262;
  mower.tool = FOCommon::createTool(*this, mower.group, 0.5, 0.5);
  mower.tool->target = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(mower.blade);
  mower.tool->wateringActive() = true;
  mower.tool->offsetX = -40;
  mower.tool->offsetY = 0;
  mower.tool->returnX = mower.group->x;
  mower.tool->returnY = mower.group->y;
  mower.tool->hint = FOCommon::attachHint(engine(), mower.group);
  mower.tool->hint->setHintActive(true);
  mower.tool->enterTransition = engine().tweens().from(mower.group, {.x = g.right + mower.group->width()},
                                                       {.time = 1000, .easing = engine::easing::outQuad});
  mower.tool->onTouched = [this](double x, double y) {
    mower.tool->superOnTouched(x, y);
    mower.tool->hint->setHintActive(false);
    mower.group->toFront();
    fix_ui();
    playSound("fruit_lawn_start");
    // The rain was faded out on this same channel, so its volume is raised again before the
    // motor's loop plays there.
    engine().audio().setVolume(2, 1);
    // Touching again soon would otherwise leave two pending starts of the loop.
    engine().timers().cancel(mower.loopStart);
    mower.loopStart = timerOn(mower.group, 1622, [this] { playSound("fruit_lawn_loop", 2, -1); });
  };
  mower.tool->onMoved = [this](double, double, double, double) {
    // The mower may roam sideways but stays in a 40 px band of height. Within it, 256 (kTreeY -
    // 40) decides the depth: at 262 the mower is drawn in front of the tree, at 250 the tree comes
    // in front of it.
    mower.group->y = std::clamp(mower.group->y, 240.0, 280.0);
    if (mower.group->y > kTreeY - 40)
      mower.group->toFront();
    else if (liveTree)
      liveTree->trees.back().object->toFront();
    fix_ui();
  };
  mower.tool->onReleased = [this](double x, double y) { releaseMower(x, y); };

  tufts.clear();
  std::vector<engine::Point> feet;
  auto& tweens = engine().tweens();
  double width = 0, height = 0;
  for (const auto& row : kTuftRows) {
    // The shifted x is drawn once and used for both the tuft and its zone. Two separate draws
    // could put them up to 20 px apart.
    const double x = row.x + random(-10, 10);
    auto tuft = FOCommon::createSprite(*this, picture("grass.png"), x, row.y, 0.5, 1);
    tuft->name = "tuft";
    tuft->xScale = tuft->yScale = 0.01;
    tweens.to(tuft, {.xScale = row.scale, .yScale = row.scale}, {.time = 1000, .tag = tag()});
    // The tufts share one picture, so the size left over from the last one serves for the whole
    // row of zones.
    width = tuft->width();
    height = tuft->height();
    // feet and tufts are filled in the same order, which lets updateCutGrass find the tuft from
    // the zone's index.
    feet.push_back({x, row.y});
    tufts.push_back(tuft);
  }
  FOCommon::createPositionDetectors(*this, *this, positionDetectors, feet, mower.tool->target, true, width,
                                    height, "grass");
  progressValue = 0;
  mower.group->toFront();
}

void OrchardScene::updateCutGrass(TrunelLib::kids_kit::PositionDetector& detector) {
  const auto index = static_cast<std::size_t>(detector.index - 1);
  if (index < tufts.size()) engine().tweens().to(tufts[index], {.alpha = 0}, {.time = 500, .tag = tag()});
  // A tuft is cut once: its zone goes at the first touch of the blade, while the picture takes
  // another half second to fade. Ten tufts make ten steps of 0.1 on the bar.
  detector.cleanUp();
  Common::createParticleEffects(*this, "CutGrass", detector.x, detector.y, 1000);
  ++progressValue;
  if (progress) progress->set(static_cast<double>(progressValue) / kTufts);
  if (progressValue == kTufts) gameOver();
}

void OrchardScene::releaseMower(double x, double y) {
  // A touch shorter than 1622 ms ends before the loop has begun. Without this the motor would
  // start after the mower was let go.
  engine().timers().cancel(mower.loopStart);
  if (mower.taskOk) {
    mower.tool->moveOut(geometry().right + mower.group->width(), mower.group->y, 500.0, 0.0);
    // The next step is requested at once and its own delay runs while the mower drives off. No
    // zones need removing here, since updateCutGrass has cleaned up the zone of each cut tuft.
    prepareStep("hit-mole");
    timer(kToolLeavesMs, [this] {
      if (progress) progress->init(ProgressBar::kEmpty);
    });
  } else {
    mower.tool->superOnReleased(x, y);
    mower.tool->hint->setHintActive(true);
  }
  playSound("fruit_lawn_off");
  engine().audio().stop(3);
  // Channel 2 carries the endless motor loop, so it is stopped on both paths, whether the mower
  // leaves or goes back.
  engine().audio().stop(2);
}

}  // namespace scripts::orchard
