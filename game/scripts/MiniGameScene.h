// The frame every mini-game stands on: a scene that reads the order once per visit, builds the standard
// row, the coin counter, the progress bar and a layer object for its particles, runs named steps in a
// fixed order through step views, hands the position detectors' reports to the step in charge, lets the
// player leave early through the exit popup and ends in the finished popup. When it starts to hide it
// undoes all of it, so nothing of a visit fires in the next one.
//
// A scene derives from MiniGameScene, passes its MiniGameConfig and gives its own steps through
// viewFor() / stepAfter() and its own objects through buildView(); everything else is optional hooks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Timers.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/scripts/Common.h"
#include "game/scripts/Tool.h"
#include "game/scripts/orchard/FOCommon.h"

namespace shell {
class ManagedObject;
}

namespace scripts {

class MiniGameScene;

// One step of a mini-game. The scene owns one view per step kind for the whole run and prepares it
// again at every visit; a view serves one scene at a time.
class StepView {
 public:
  virtual ~StepView() = default;
  // Builds the step's objects into the scene's view and fields and its detectors (listener: the scene).
  virtual void prepare(MiniGameScene& scene) = 0;
  // A report of one of the step's detectors; views without detectors keep this.
  virtual void update(TrunelLib::kids_kit::PositionDetector&) {}
  // Ends the step: its tweens, detectors and particles, what only it used, its counters.
  virtual void cleanUp() = 0;
  // The step's end: 1500 ms later (through the scene's cutSceneTimer) cleanUp(), then the scene's
  // gameOver().
  virtual void gameOver();

  static constexpr double kHandOverMs = 1500;

 protected:
  // Set by the scene before prepare(); the view's scene while it is in charge.
  MiniGameScene* scene = nullptr;
  friend class MiniGameScene;
};

// What tells the five scenes apart in the frame.
struct MiniGameConfig {
  std::vector<std::string> items;         // the orders the scene grows
  std::string defaultItem;                // when the hub wrote none, or one the scene does not grow
  std::string firstStep;                  // prepared at show "will"; "" for a scene without steps
  bool coinCounter = true;                // all but the flower shop
  bool layerObject = true;                // "back" and "front" layers; the particles live in "front"
  bool rain = true;                       // the greenhouse loads no rain
  bool logsScreen = true;                 // the garden logs no screen view
  std::vector<int> stoppedChannels = {};  // besides channel 2, stopped when the scene hides
};

class MiniGameScene : public KitScene {
 public:
  static constexpr const char* kHub = "scripts.TakeAnOrderScene";
  static constexpr double kSceneChangeMs = 250;
  // A tool that has done its work leaves to the right in this time; the progress bar empties and the
  // view's gameOver() runs this long after the release.
  static constexpr double kToolLeavesMs = 500;

  MiniGameScene(game::Game& game, MiniGameConfig config);

  // Scene-manager phases; scenes extend them through the hooks below, not by overriding these.
  void create(const engine::SceneEvent& event) final;
  void show(const engine::SceneEvent& event) final;
  void hide(const engine::SceneEvent& event) final;

  // --- the hooks of the shell and the kit ---
  // Records the step, prepares its view (the scene's own onStepPrepared runs next) and calls fix_ui().
  void prepareStep(const std::string& name, std::optional<double> delay = std::nullopt) override;
  // Hands the report to the view in charge; ignored in a step without one.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  // The next step by stepAfter(), or the ending after the last.
  void gameOver() override;
  // "home" re-arms the home button and acts as the back key; the rest goes to onButton().
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override;
  // The layer object, then the home and next buttons and the coin counter, then an open popup.
  virtual void fix_ui();

  // --- what steps use ---
  // A step's tool that has done its work was let go: it slides off to the right edge plus its width in
  // 500 ms and 500 ms after the release the progress bar empties and the view's gameOver() runs.
  void toolLeaves(DraggableTool& tool, StepView& view);
  // cleanUp() of every detector of the step, then the list is emptied.
  void cleanUpPositionDetectors();
  // After ms (in cutSceneTimer): the home button hides, an open popup goes and the finished popup opens;
  // its Done leads back to the hub.
  void finishAfter(double ms);
  // The same at once.
  void openFinishedPopup();
  // Destroys an open popup and forgets it; every way a popup goes passes here (onPopupClosed()).
  void closePopup();
  // A whole number from lo to hi, both included, from the engine's random generator.
  int random(int lo, int hi);
  // A sound of the game (through soundPath), on a channel when given.
  void playSound(const std::string& name, int channel = 0, int loops = 0);
  const TrunelLib::ScreenGeometry& geometry() const;
  std::shared_ptr<engine::Group> layer(const std::string& name) const;

  // --- the frame's fields ---
  std::string item;  // the order, read once per visit
  std::string step;  // the step in progress
  StepView* currentView = nullptr;
  engine::ObjectPtr bg;
  std::shared_ptr<shell::ManagedObject> layerObject;
  FOCommon::Detectors positionDetectors;
  std::set<int> unlockedItems;  // rows bought during this visit; emptied at every show
  const MiniGameConfig config;

 protected:
  // The background, lowest in the view, built first at create (it sets bg).
  virtual void buildBackground() {}
  // The scene's own objects, built at create after the standard ones.
  virtual void buildView() {}
  // The view of a step, or null for a step the scene runs itself.
  virtual StepView* viewFor(const std::string&) { return nullptr; }
  // The step after the named one; "" after the last.
  virtual std::string stepAfter(const std::string& name) const = 0;
  // After the last step; the default opens the finished popup at once.
  virtual void endGame() { openFinishedPopup(); }
  // Show "will", after the presets and before the first step.
  virtual void onShowWill() {}
  // After a step's view has been prepared, before fix_ui().
  virtual void onStepPrepared() {}
  // Actions other than "home".
  virtual void onButton(const std::string&) {}
  // The back key before anything else: true when the scene has used it up (the garden's scarecrow view).
  virtual bool takeBackKey() { return false; }
  // The scene's own guard on the back key and the home button.
  virtual bool backAllowed() const { return true; }
  // The exit popup has just opened.
  virtual void onExitPopupOpened() {}
  // A popup has gone, by whatever way.
  virtual void onPopupClosed() {}
  // The exit popup was confirmed; the scene is about to go to the hub.
  virtual void onLeaving() {}
  // Hide "will", after the view in charge has cleaned up: what the steps left in the view.
  virtual void clearMiniGame() {}

 private:
  void openExitPopup();
  void goToHub();
  void loadEffects();
  void cleanUpEffects();
  bool ending_ = false;  // the end has begun this visit
};

}  // namespace scripts
