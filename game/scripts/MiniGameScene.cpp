/*
 * Drives a visit from create() through show() to hide(). The "will" phase of show() prepares the
 * first step; when a step ends, its view waits, cleans up and calls the scene's gameOver(), which
 * prepares the step named by stepAfter() or begins the ending. Hand-overs, delayed steps and the
 * delayed finish share cutSceneTimer, which hide() cancels before it takes the view in charge
 * down. One popup is open at a time, and its callback leads back to the game or to the hub.
 */
#include "game/scripts/MiniGameScene.h"

#include <algorithm>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_ui.h"
#include "game/shell/utils.h"

namespace scripts {

namespace {

// Loading and cleaning up both go through this list, so whatever a visit loads is also released.
// It depends on config alone, which is const.
std::vector<const char*> presetPaths(const MiniGameConfig& config) {
  std::vector<const char*> paths;
  if (config.rain) paths.push_back(effects::kRainEffect);
  for (const char* p : {effects::kWaterEffect, effects::kStarEffect, effects::kSmokeEffect})
    paths.push_back(p);
  return paths;
}

}  // namespace

void StepView::gameOver() {
  // A view that was never prepared has no scene, and the call does nothing.
  MiniGameScene* owner = scene;
  if (!owner) return;
  owner->cutSceneTimer = owner->timer(kHandOverMs, [this, owner] {
    // cleanUp() comes first because the scene's gameOver() may prepare the next step at once, and
    // a late clean-up would take down objects just built.
    cleanUp();
    owner->gameOver();
  });
}

MiniGameScene::MiniGameScene(game::Game& game, MiniGameConfig config)
    : KitScene(game), config(std::move(config)) {}

const TrunelLib::ScreenGeometry& MiniGameScene::geometry() const { return game.load_helper().geometry; }

// Null for a scene without a layer object as well as for an unknown name, so callers must allow
// for both.
std::shared_ptr<engine::Group> MiniGameScene::layer(const std::string& name) const {
  if (!layerObject) return nullptr;
  const auto it = layerObject->layers.find(name);
  return it == layerObject->layers.end() ? nullptr : it->second;
}

// --- phases ---------------------------------------------------------------------------------------

void MiniGameScene::create(const engine::SceneEvent&) {
  const auto& ordered = game.global.vegeName;
  const auto& items = config.items;
  // The order is taken only if this scene grows it; otherwise the default item stands in and
  // global.vegeName stays as it was.
  if (ordered && std::find(items.begin(), items.end(), *ordered) != items.end()) {
    item = *ordered;
  } else {
    if (ordered)
      engine().log().print(sceneName() + ": no \"" + *ordered + "\" grows here; " + config.defaultItem);
    item = config.defaultItem;
  }
  // hide() itself leaves step at its last value, so a new visit clears it here.
  step.clear();
  currentView = nullptr;
  buildBackground();
  progress = GHCommon::createProgressBar(*this);
  if (config.layerObject) {
    layerObject = game.lib_object.new_object();
    layerObject->add_layer("back");
    layerObject->add_layer("front");
    view->insert(layerObject->group());
  }
  if (config.coinCounter) Common::createCoinUi(*this);
  Common::createButtons(*this);
  buildView();
}

void MiniGameScene::show(const engine::SceneEvent& event) {
  // Pressing back to leave works only from "did" on; until then onBackPressed() stops at
  // backReady, unless takeBackKey() has used the key.
  if (event.phase == engine::ScenePhase::Did) {
    if (config.logsScreen) game.utils.logScreen(engine().scenes().getSceneName("current"));
    backReady = true;
    return;
  }
  // The presets go into the "front" layer, which create() has built by now, and they are loaded
  // before onShowWill() and the first step.
  loadEffects();
  unlockedItems.clear();
  ending_ = false;
  onShowWill();
  if (!config.firstStep.empty()) prepareStep(config.firstStep);
}

void MiniGameScene::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::ScenePhase::Will) return;
  backReady = false;
  releaseRes();
  engine().tweens().cancel(tag());
  cleanUpEffects();
  // A pending hand-over must be gone before the view cleans up, or it would clean up again and
  // start a step in a hidden scene.
  engine().timers().cancel(cutSceneTimer);
  if (currentView) currentView->cleanUp();
  currentView = nullptr;
  clearMiniGame();
  closePopup();
  positionDetectors.clear();
  engine().audio().stop(2);
  for (int channel : config.stoppedChannels) engine().audio().stop(channel);
  // The layers go last, after the effects and the view in charge have been cleaned up.
  if (layerObject) layerObject->destroy();
  layerObject.reset();
}

void MiniGameScene::loadEffects() {
  // The raw pointer outlives the temporary shared_ptr because layerObject still holds the layer.
  // Without a layer object it is null.
  engine::Group* front = layer("front").get();
  for (const char* path : presetPaths(config)) Common::loadEffect(game, path, front);
}

void MiniGameScene::cleanUpEffects() {
  for (const char* path : presetPaths(config)) Common::cleanUpEffect(game, path);
}

// --- steps ----------------------------------------------------------------------------------------

void MiniGameScene::prepareStep(const std::string& name, std::optional<double> delay) {
  // A delay of 0 still counts as given and goes through the timer; only an absent one prepares the
  // step at once.
  if (delay) {
    cutSceneTimer = timer(*delay, [this, name] { prepareStep(name); });
    return;
  }
  step = name;
  StepView* stepView = viewFor(name);
  if (stepView) {
    stepView->scene = this;
    stepView->prepare(*this);
  }
  // Set after prepare(), so a report arriving during it still goes to the former view. A step
  // without a view leaves null here, and update() then ignores reports.
  currentView = stepView;
  onStepPrepared();
  fix_ui();
}

void MiniGameScene::update(TrunelLib::kids_kit::PositionDetector& detector) {
  if (currentView) currentView->update(detector);
}

void MiniGameScene::gameOver() {
  // step keeps the last name once the ending has begun, so a repeated call finds no next step
  // either and stops at ending_.
  const std::string next = stepAfter(step);
  if (!next.empty()) {
    prepareStep(next);
    return;
  }
  // The end pays a coin: it runs once a visit, whatever calls gameOver() again.
  if (ending_) return;
  ending_ = true;
  endGame();
}

void MiniGameScene::toolLeaves(DraggableTool& tool, StepView& stepView) {
  if (const auto obj = tool.object()) {
    // The full width is added so that the tool ends beyond the edge: with the edge at 480 and a
    // width of 60 it goes to 540.
    const double width = obj->contentBounds().width();
    tool.moveOut(geometry().right + width, obj->y, kToolLeavesMs, 0.0);
  }
  StepView* handing = &stepView;
  // Runs even when the tool has no object. The default StepView::gameOver() adds its own 1500 ms,
  // so the next step comes about 2000 ms after the release.
  cutSceneTimer = timer(kToolLeavesMs, [this, handing] {
    if (progress) progress->init(ProgressBar::kEmpty);
    handing->gameOver();
  });
}

void MiniGameScene::cleanUpPositionDetectors() {
  for (const auto& detector : positionDetectors) detector->cleanUp();
  positionDetectors.clear();
}

// Each toFront() puts its object above those moved before it, so the order of the calls is the
// stacking order and an open popup ends on top.
void MiniGameScene::fix_ui() {
  if (layerObject && layerObject->group()) layerObject->group()->toFront();
  GHCommon::uiToFront(*this);
  if (popup && popup->group()) popup->group()->toFront();
}

// --- timers and sounds ----------------------------------------------------------------------------

int MiniGameScene::random(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(engine().random());
}

void MiniGameScene::playSound(const std::string& name, int channel, int loops) {
  game.load_helper().AudioUtils.playSound(game.global.soundPath(name), {.channel = channel, .loops = loops});
}

// --- leaving and the end --------------------------------------------------------------------------

bool MiniGameScene::buttonListener(const ButtonEvent& event) {
  std::string action = event.action;
  // An event without an action takes that of the button it came from. If the target is no
  // KitButton, onButton() gets an empty string.
  if (action.empty())
    if (const auto* button = dynamic_cast<const KitButton*>(event.target)) action = button->action;
  if (action == "home") {
    if (homeButton) homeButton->clicked = false;
    onBackPressed();
  } else {
    onButton(action);
  }
  return true;
}

void MiniGameScene::onBackPressed() {
  // The scene's own hook is asked first, even while backReady is false. After the guards an open
  // popup gets the key, and only without one does the exit popup open. A hidden home button blocks
  // that too.
  if (takeBackKey()) return;
  if (!backReady || !backAllowed()) return;
  if (popup) {
    popup->onBackButtonPressed();
    return;
  }
  if (homeButton && homeButton->isVisible) openExitPopup();
}

void MiniGameScene::openExitPopup() {
  closePopup();
  const auto& g = geometry();
  popup = shell::new_popup(game, {.type = "exit",
                                  .callback =
                                      [this](bool confirmed) {
                                        // Declining only closes the popup and leaves the step in
                                        // progress as it is.
                                        closePopup();
                                        if (!confirmed) return;
                                        // Cleared before the scene change so that the back key
                                        // can't open another popup during the cross-fade.
                                        backReady = false;
                                        engine().audio().stop(2);
                                        onLeaving();
                                        goToHub();
                                      },
                                  .item_name = item,
                                  .x = g.centerX,
                                  .y = g.centerY,
                                  .group = view.get()});
  onExitPopupOpened();
}

void MiniGameScene::finishAfter(double ms) {
  cutSceneTimer = timer(ms, [this] { openFinishedPopup(); });
}

void MiniGameScene::openFinishedPopup() {
  if (homeButton) homeButton->isVisible = false;
  closePopup();
  const auto& g = geometry();
  popup = shell::new_popup(game, {.type = "finished",
                                  .callback =
                                      [this](bool) {
                                        // The answer is ignored: whichever way the popup reports
                                        // back, the hub follows.
                                        closePopup();
                                        backReady = false;
                                        goToHub();
                                      },
                                  .scene = this,
                                  .x = g.centerX,
                                  .y = g.centerY,
                                  .group = view.get()});
}

void MiniGameScene::closePopup() {
  if (!popup) return;
  // The member is emptied before destroy(), so a nested closePopup() returns at once and
  // onPopupClosed() runs once per popup, with none open any more.
  const auto closing = std::move(popup);
  popup.reset();
  closing->destroy();
  onPopupClosed();
}

void MiniGameScene::goToHub() {
  engine().scenes().gotoScene(kHub, {.effect = "crossFade", .time = kSceneChangeMs});
}

}  // namespace scripts
