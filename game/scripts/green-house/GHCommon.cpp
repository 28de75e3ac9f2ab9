/*
 * Supplies the progress bar and the draggable tools of the greenhouse steps. The bar moves in two
 * independent ways: its group slides in and out while the coloured strip inside is scaled to the
 * value. The tools are CuteTree objects that glide in, bounce as a hint until touched, and spring
 * back when let go. giveTask adds a goal: once taskComplete has run, the next release sends the
 * tool off and prepares the following step. The shovel and the fertiliser bag are built this way,
 * with their own hooks put over the ones from make, so those must be set after it.
 */
#include "game/scripts/green-house/GHCommon.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Common.h"
#include "game/scripts/Tool.h"
#include "game/scripts/orchard/FOCommon.h"

namespace scripts {

std::shared_ptr<ProgressBar> ProgressBar::create(engine::Scene& scene,
                                                 const TrunelLib::ScreenGeometry& geometry, double initial,
                                                 double x, double y) {
  auto& stage = scene.engine().stage();
  std::shared_ptr<ProgressBar> p(new ProgressBar(scene.engine()));
  p->group = stage.newGroup(scene.view.get());
  p->group->name = "progress";
  const auto makeRect = [&](float r, float g, float b) {
    auto rect = stage.newRect(p->group.get(), x, y, geometry.screenW, kHeight);
    // Held at the left bottom corner, the strip fills from left to right when xScale grows, and it
    // stands on y.
    rect->anchorX = 0;
    rect->anchorY = 1;
    rect->x = x;
    rect->y = y;
    rect->setFillColor(r, g, b);
    return rect;
  };
  p->bg = makeRect(0, 0, 0);
  p->bar = makeRect(1, 1, 22.0f / 255.0f);
  p->bar->name = "progress-bar";
  p->bar->xScale = initial;
  p->init(kEmpty);
  return p;
}

// Out means kHeight lower and transparent. The running slide is cancelled first, or two tweens
// would pull the same group in opposite directions.
void ProgressBar::slide(bool in, std::function<void()> onComplete) {
  engine_.tweens().cancel(slide_);
  if (!group) return;
  slide_ = engine_.tweens().to(group, {.y = shownY_ + (in ? 0 : kHeight), .alpha = in ? 1.0 : 0.0},
                               {.time = in ? kSlideInMs : kSlideOutMs,
                                .easing = in ? engine::easing::inSine : engine::easing::outSine,
                                .onComplete = std::move(onComplete)});
}

// A value above kEmpty also brings the bar in, and any other slides it out. The delay holds back
// the filling, not the slide.
void ProgressBar::set(double value, double delay) {
  slide(value > kEmpty);
  // Zero and below become 0.01 so that the strip never gets a scale of zero; 1.7 becomes 1.
  const double clamped = value <= 0 ? 0.01 : std::min(value, 1.0);
  engine_.tweens().cancel(progressTransition);
  if (!bar) return;
  progressTransition = engine_.tweens().to(bar, {.xScale = clamped}, {.time = kFillMs, .delay = delay});
}

// Unlike set, this puts the strip at its width in one step when the slide has ended. A fill still
// running is cancelled first, as it would go on changing the same scale.
void ProgressBar::init(double value) {
  const double clamped = value < 0 ? 0.01 : std::min(value, 1.0);
  engine_.tweens().cancel(progressTransition);
  // The bar lies in the sliding group, so it is there when the slide completes.
  slide(clamped > kEmpty, [b = bar.get(), clamped] { b->xScale = clamped; });
}

void ProgressBar::show() { slide(true); }
void ProgressBar::hide() { slide(false); }

namespace GHCommon {

std::shared_ptr<ProgressBar> createProgressBar(KitScene& scene, double value, std::optional<double> x,
                                               std::optional<double> y) {
  const auto& g = scene.game.load_helper().geometry;
  return ProgressBar::create(scene, g, value, x.value_or(g.left), y.value_or(g.bottom));
}

// The last one raised lies on top, so the order is home button, next button, coins. Call it again
// after adding pictures to the view, which would otherwise cover them.
void uiToFront(KitScene& scene) {
  if (scene.homeButton) scene.homeButton->toFront();
  if (scene.nextButton) scene.nextButton->toFront();
  if (scene.coinUi) scene.coinUi->toFront();
}

}  // namespace GHCommon

}  // namespace scripts

// --- the cute-tree tool -------------------------------------------------------------------------------

namespace scripts {

std::shared_ptr<CuteTree> CuteTree::make(KitScene& scene, const std::string& image, double x, double y,
                                         double anchorX, double anchorY) {
  auto& engine = scene.engine();
  std::shared_ptr<CuteTree> tree(new CuteTree(scene));
  tree->group = engine.stage().newGroup(scene.view.get());
  tree->group->name = "cute_tree";
  engine.stage().newImage(tree->group.get(), image);
  tree->tool = FOCommon::createTool(scene, tree->group, anchorX, anchorY);
  // The resting place has to be set before the entering tween, which starts off the right edge and
  // ends at the position the group has at that moment.
  tree->group->x = x;
  tree->group->y = y;
  tree->tool->returnX = x;
  tree->tool->returnY = y;
  const double from = scene.game.load_helper().geometry.right + tree->group->width();
  tree->tool->enterTransition = engine.tweens().from(
      tree->group, {.x = from}, {.time = 1000, .easing = engine::easing::outQuad, .tag = kTag});
  tree->tool->wateringActive() = true;
  // The tool, its hooks and its timers belong to the tree alone, so they never run after it.
  CuteTree* t = tree.get();
  // The hook stands in for the tool's own handler, so that one is called explicitly. A held tool
  // needs no hint; springBack starts the timer again.
  tree->tool->onTouched = [t](double tx, double ty) {
    t->tool->superOnTouched(tx, ty);
    t->cancelHintTimer();
  };
  tree->tool->onReleased = [t](double rx, double ry) { t->springBack(rx, ry); };
  tree->tool->finalize = [t] { t->finalize(); };
  tree->createHintTimer();
  return tree;
}

void CuteTree::bounce(double delay) {
  // Finished tweens are dropped here, or the list would grow with each hint. The rest are kept so
  // that finalize can cancel them.
  std::erase_if(transitions, [](const engine::Tween& t) { return !t.active(); });
  for (const auto& t : hintBounce(scene_.engine().tweens(), group, 1.15, 1, delay)) transitions.push_back(t);
}

// The second bounce is queued at once with a delay of 500 ms.
void CuteTree::hint() {
  bounce(0);
  bounce(500);
}

void CuteTree::createHintTimer() {
  // Cancelling first keeps a single hint timer, however often the tool is let go.
  cancelHintTimer();
  hintTimer = tool->performWithDelay(
      kHintMs, [this] { hint(); }, 0);
}

void CuteTree::cancelHintTimer() {
  scene_.engine().timers().cancel(hintTimer);
  hintTimer = {};
}

// Stops what could still act on the tool once it is gone: its tweens, the hints, the pending
// change of step and the delayed start of the emitter.
void CuteTree::finalize() {
  tool->superFinalize();
  auto& tweens = scene_.engine().tweens();
  tweens.cancel(tool->outTransition);
  for (const auto& t : transitions) tweens.cancel(t);
  transitions.clear();
  cancelHintTimer();
  scene_.engine().timers().cancel(cutSceneTimer);
  scene_.engine().timers().cancel(emitterStart);
}

// Stores what is to happen on completion; nothing runs until someone calls taskComplete.
void CuteTree::giveTask() {
  taskOk = false;
  taskComplete = [this] {
    hint();
    // Must be set before releaseIfLetGo. The release handler reads it, and a tool already let go
    // would spring back instead of leaving.
    taskOk = true;
    tool->releaseIfLetGo();
  };
}

// Moves the tool past the right edge by its full width on screen, and empties the progress bar
// when the 500 ms of the move are over.
void CuteTree::leave() {
  const double width = group->contentBounds().width();
  tool->moveOut(scene_.game.load_helper().geometry.right + width, group->y, 500.0, 0.0);
  tool->performWithDelay(500, [scene = &scene_] {
    if (scene->progress) scene->progress->init(ProgressBar::kEmpty);
  });
}

void CuteTree::springBack(double x, double y) {
  tool->superOnReleased(x, y);
  createHintTimer();
}

// Returns true once the task is done and the tool is on its way out, which tells the caller to go
// on to the next step. Before that it springs back.
bool CuteTree::releaseTask(double x, double y) {
  if (!taskOk) {
    springBack(x, y);
    return false;
  }
  leave();
  return true;
}

// Keeps the spot that the holes' detectors test beside the bag: with the group at (300, 200) it is
// at (288, 230). Tools without such a spot are left alone.
void CuteTree::updateFertPosition() const {
  if (!fertPosition) return;
  fertPosition->x = group->x - 12;
  fertPosition->y = group->y + 30;
}

namespace GHCommon {

std::shared_ptr<CuteTree> createCuteTree(KitScene& scene, const std::string& image, std::optional<double> x,
                                         std::optional<double> y, double anchorX, double anchorY) {
  const auto& g = scene.game.load_helper().geometry;
  return CuteTree::make(scene, image, x.value_or(g.right - 80), y.value_or(g.centerY + 108), anchorX,
                        anchorY);
}

std::shared_ptr<CuteTree> createShovel(KitScene& scene) {
  const auto& g = scene.game.load_helper().geometry;
  auto shovel = CuteTree::make(scene, "images/scene_5_1/shovel.png", g.right - 80, g.centerY + 55,
                               72.0 / 89.0, 13.0 / 61.0);
  shovel->group->name = "shovel";
  shovel->soil = scene.engine().stage().newImage(shovel->group.get(), "images/scene_5_1/soil.png");
  shovel->soil->name = "soil";
  shovel->soil->anchorX = 0;
  shovel->soil->anchorY = 1;
  shovel->soil->x = -45;
  shovel->soil->y = 33;
  shovel->soilTarget = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(shovel->soil);
  shovel->soilTarget->wateringActive = true;
  shovel->giveTask();
  KitScene* owner = &scene;
  // Replaces the plain springBack set by make; releaseTask still does that until the task is done.
  shovel->tool->onReleased = [t = shovel.get(), owner](double x, double y) {
    if (t->releaseTask(x, y)) owner->prepareStep("WoodStickScene-05");
  };
  return shovel;
}

// The holes are captured by reference and read at each report, so the caller's vector must live as
// long as the detectors can report.
std::shared_ptr<CuteTree> createFertilizerBag(KitScene& scene, const std::vector<Hole>& holes) {
  auto& engine = scene.engine();
  const auto& g = scene.game.load_helper().geometry;
  auto bag =
      CuteTree::make(scene, "images/scene_5_1/fertilize_bag.png", g.right - 80, g.centerY + 55, 0.5, 0.5);
  bag->group->name = "fertilize_bag";
  bag->tool->offsetX = -24;
  // This invisible square, not the bag's picture, is what the detectors look for.
  bag->fertPosition = engine.stage().newRect(scene.view.get(), 0, 0, 10, 10);
  bag->fertPosition->anchorY = 1;
  bag->fertPosition->alpha = 0;
  bag->fertTarget = std::make_shared<TrunelLib::kids_kit::DetectorTarget>(bag->fertPosition);
  bag->fertTarget->wateringActive = true;
  bag->updateFertPosition();
  // Has to come before taskComplete is replaced further down, or it would overwrite the bag's
  // version.
  bag->giveTask();

  std::weak_ptr<CuteTree> weak = bag;
  game::Game* game = &scene.game;
  const auto tilt = [&engine](CuteTree& t, double degrees) {
    engine.tweens().to(t.group, {.rotation = degrees}, {.time = 200});
  };
  const auto stopEmitter = [game, &engine](CuteTree& t) {
    // A start may still be waiting in its timer. Without cancelling it first, the emitter would
    // come on again just after being stopped.
    engine.timers().cancel(t.emitterStart);
    game->particles().stopEmitter("Fertilizer");
  };
  // The holes' detectors share the fertiliser's target, so it may report after the bag has gone.
  bag->fertTarget->activated = [weak, &holes, tilt, stopEmitter, game](
                                   TrunelLib::kids_kit::PositionDetector& zone, bool on) {
    const auto t = weak.lock();
    if (!t) return;
    const auto index = static_cast<std::size_t>(zone.index - 1);
    // A hole that already has its fertiliser is treated like leaving a zone: the bag turns upright
    // and the flow stops.
    if (on && index < holes.size() && !holes[index].fertilized) {
      tilt(*t, -100);
      t->emitterStart = t->tool->performWithDelay(1, [b = t.get(), game] {
        auto& particles = game->particles();
        particles.placeEmitter("Fertilizer", b->group->x - 24, b->group->y + 24);
        particles.startEmitter("Fertilizer");
      });
    } else {
      tilt(*t, 0);
      stopEmitter(*t);
    }
  };
  // The tool's hooks and timers belong to the bag alone, so they never run after it.
  CuteTree* const b = bag.get();
  // Works from the group's position, not from the arguments, so on touch the tool's own handler
  // has to run before it.
  const auto follow = [b, game](double, double) {
    b->updateFertPosition();
    game->particles().placeEmitter("Fertilizer", b->group->x - 24, b->group->y + 24);
  };
  bag->tool->onTouched = [b, follow](double x, double y) {
    b->tool->superOnTouched(x, y);
    b->cancelHintTimer();
    follow(x, y);
  };
  bag->tool->onMoved = [follow](double, double, double nx, double ny) { follow(nx, ny); };
  // Takes the place of the version from giveTask and also sets the bag upright and stops the flow.
  // Here too taskOk comes before releaseIfLetGo.
  bag->taskComplete = [b, stopEmitter] {
    b->hint();
    b->group->rotation = 0;
    stopEmitter(*b);
    b->taskOk = true;
    b->tool->releaseIfLetGo();
  };
  // leave goes through this hook, so a departing bag is upright and no longer pours.
  bag->tool->moveOut = [b, stopEmitter](double x, double y, std::optional<double> time,
                                        std::optional<double> delay) {
    b->tool->superMoveOut(x, y, time, delay);
    b->group->rotation = 0;
    stopEmitter(*b);
  };
  KitScene* owner = &scene;
  bag->tool->onReleased = [b, owner, tilt, stopEmitter](double x, double y) {
    stopEmitter(*b);
    if (b->taskOk) {
      b->leave();
      // The bag needs 500 ms to leave and the bar is emptied then, so the next step waits 1000 ms.
      // The timer is kept for finalize to cancel.
      b->cutSceneTimer =
          b->tool->performWithDelay(1000, [owner] { owner->prepareStep("FillHolesScene-04"); });
      return;
    }
    // Let go too early, the bag turns upright over 200 ms while it goes back.
    tilt(*b, 0);
    b->springBack(x, y);
  };
  return bag;
}

}  // namespace GHCommon
}  // namespace scripts
