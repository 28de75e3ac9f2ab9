// The vegetable garden, the mini-game of the hub's garden orders: over one bed of five holes the player
// rakes the grass, sows, pumps water and waters the crops, then harvests them into the basket; in the
// middle stands a scarecrow whose dressing drives the crows off and is the harvest's second condition.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/vegetable/Scarecrow.h"
#include "game/scripts/vegetable/ScarecrowView.h"

namespace scripts {
class Hint;
class LivePlant;
}  // namespace scripts

namespace scripts::vegetable {

class RakeView;
class PutSeedsView;
class WaterPlantsView;
class PickVegeView;

// One of the five holes of the bed, with the seed sown into it.
struct GardenHole {
  std::shared_ptr<engine::Image> image;
  std::shared_ptr<engine::Image> plant1;  // the seed, once sown
};

// The water pump the raking step puts up and the watering step switches on.
class Pump : public engine::Group {
 public:
  bool taskOk = false, activated = false;
  std::shared_ptr<engine::Sprite> water;
  std::shared_ptr<engine::Image> body, handle;
};

struct Tractor {
  std::shared_ptr<engine::Image> image;
  bool active = false, animationActive = true;
  int direction = 1;  // 1: enters from the right facing left; 2: from the left facing right
  int frame = 1;      // 1..6, the bob position
  double originScale = 1;
};

struct Crow {
  std::shared_ptr<engine::Sprite> sprite;
  double speed = 30;
  int direction = 1;
  double baseY = 0;
  bool active = false;
  double boostTime = 0;  // seconds of tripled speed left after a touch
  engine::Timer startTimer;
};

struct Cloud {
  std::shared_ptr<engine::Image> image;
  double speed = 0;  // px/s
};

class VegetableScene : public MiniGameScene {
 public:
  static constexpr const char* kName = "scripts.vegetable.VegetableScene";
  static constexpr double kCrowSpeed = 30, kCrowBoost = 2;
  static constexpr std::array<int, 6> kBob = {0, -1, -2, -3, -2, -1};

  explicit VegetableScene(game::Game& game);
  ~VegetableScene() override;

  // --- the background and toys ---
  std::shared_ptr<engine::Group> createBackground();
  void updateFrame();
  // Locks the scarecrow: a touch on it does nothing until it is unlocked again.
  void lockScarecrow() {
    if (scarecrow) scarecrow->tapped = true;
  }
  RakeView& rake() { return *rakeView_; }
  PutSeedsView& putSeeds() { return *putSeedsView_; }
  WaterPlantsView& waterPlants() { return *waterPlantsView_; }
  PickVegeView& pickVege() { return *pickVegeView_; }

  // --- what the steps share ---
  std::vector<GardenHole> pots;
  std::shared_ptr<engine::Image> basketRef;
  std::shared_ptr<Pump> pump;
  std::vector<std::shared_ptr<LivePlant>> trees;  // the five crops, in hole order
  std::vector<std::shared_ptr<Hint>> cropHints;   // the ripe crops' bounces during the harvest
  std::shared_ptr<engine::Image> basket, basketFront;
  std::shared_ptr<engine::Rect> trigger;
  std::vector<engine::ObjectPtr> flowers;  // the harvested crops
  std::unique_ptr<engine::Physics> physics;
  std::shared_ptr<Scarecrow> scarecrow;
  std::shared_ptr<engine::Group> bgGroup;
  int currentIndex = 0;   // the zone the drop point last entered
  int progressValue = 0;  // raked tufts

  std::vector<Cloud> clouds;
  Tractor tractor;
  std::vector<Crow> crows;
  bool showSuccess = false;


  // --- the scarecrow view ---
  // Opens the in-scene view (not a scene of the scene manager); `path` names its module.
  void showOverlay(const std::string& path);
  void hideOverlay();
  // Done with pieces placed: they go onto the garden's scarecrow.
  void dressScarecrow();
  // Done with nothing placed, "exit-pop" or the back key: the garden's scarecrow stays as it was.
  void closeScarecrowView();
  bool overlayOpen() const { return overlay != nullptr; }
  ScarecrowView& scarecrowView() { return scarecrowView_; }
  void onPurchaseItem(int index) override;
  void resumeUi(bool flag) override;

  ScarecrowView* overlay = nullptr;  // the open in-scene view

 protected:
  void buildBackground() override;
  StepView* viewFor(const std::string& name) override;
  std::string stepAfter(const std::string& name) const override;
  void endGame() override;
  void onShowWill() override;
  void onStepPrepared() override;
  void clearMiniGame() override;
  void onExitPopupOpened() override;
  void onButton(const std::string& action) override;
  bool takeBackKey() override;
  void onPopupClosed() override;

 private:
  void driveIn();
  void tapTractor();
  void makeShaker(const engine::ObjectPtr& object, const std::string& emitter, double emitterY);
  void makeCrows();
  void onScarecrowTouched();
  void showWater(bool shown);

  std::unique_ptr<RakeView> rakeView_;
  std::unique_ptr<PutSeedsView> putSeedsView_;
  std::unique_ptr<WaterPlantsView> waterPlantsView_;
  std::unique_ptr<PickVegeView> pickVegeView_;
  ScarecrowView scarecrowView_;
  engine::ListenerId frameListener_ = 0;
  std::set<const engine::DisplayObject*> shaking_;  // treetops and bushes in their 900 ms shake
  double lastFrameMs_ = -1;
  // Kept across visits: the time gathered toward the next crow's wake-up and the tractor's frame count.
  double crowAccumulator_ = 0;
  long frameCounter_ = 0;
};

}  // namespace scripts::vegetable
