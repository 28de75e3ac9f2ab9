// The orchard, the mini-game of the fruit orders: on a lawn the player digs a hole, plants the ordered
// fruit tree, fills the hole, makes it rain until the tree bears, sprays the dirt off it, mows the lawn
// and hits six moles; then Next leads to the fruit-sorting conveyor, which finishes the order.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scripts/LivePlant.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts::orchard {

class HitMoleView;

// Where one fruit hangs on the tree: px from the tree's foot (negative y is up) and its tilt in degrees.
struct FruitRow {
  double x = 0, y = 0, rotation = 0;
};

// The fruit rows of a kind ("apple", "orange", "plum", "lemon", "pear"); none for any other.
const std::vector<FruitRow>& fruitRows(const std::string& kind);

// The spray bottle of the "spray" step: its sprite and two mists of spray.
struct SprayBottle {
  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Image> nozzleMist, mist;
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget> mistTarget;
  std::shared_ptr<DraggableTool> tool;
  bool taskOk = false;
};

// The lawn mower of the "cut-grass" step; its blade is what the tufts' zones watch.
struct Mower {
  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::Rect> blade;
  std::shared_ptr<DraggableTool> tool;
  engine::Timer loopStart;  // the motor's loop, 1622 ms after the touch
  bool taskOk = false;
};

class OrchardScene : public MiniGameScene {
 public:
  static constexpr const char* kName = "scripts.orchard.OrchardScene";
  static constexpr const char* kSorting = "scripts.orchard.SortingScene";
  static constexpr double kStepDelayMs = 1000;
  static constexpr double kTreeY = 296;  // the tree's foot, 4 px above the hole point
  static constexpr double kHoleY = 300;
  static constexpr double kHeapX = 330, kHeapY = 310;
  static constexpr double kGrowMs = 4000;
  static constexpr double kRainStepMs = 13000;
  static constexpr double kBarResetMs = 800;
  static constexpr int kShovelfuls = 3;
  static constexpr int kTufts = 10;
  // Heap scale after the n-th shovelful put on it while digging, and as the n-th is taken back.
  static constexpr double kDugHeap[kShovelfuls] = {0.5, 0.7, 1.2};
  static constexpr double kFilledHeap[kShovelfuls] = {0.7, 0.5, 0.01};
  // The dirt patches on the tree, the first three or four of these.
  static constexpr std::array<engine::Point, 4> kDirtPoints = {
      {{192, 189}, {274, 189}, {212, 160}, {258, 160}}};
  // The lawn's tufts, each at a random offset of up to 10 px sideways.
  struct Tuft {
    double x, y, scale;
  };
  static constexpr std::array<Tuft, kTufts> kTuftRows = {{
      {97, 302, 1},
      {173, 302, 1},
      {289, 302, 1},
      {339, 302, 1},
      {145, 286, 0.8},
      {210, 286, 0.8},
      {312, 285, 0.8},
      {189, 273, 0.6},
      {263, 274, 0.6},
      {284, 273, 0.6},
  }};

  explicit OrchardScene(game::Game& game);
  ~OrchardScene() override;

  // Starts the step after delay (1000 ms when not given); asking for "fill-hole" lays the tree's shadow
  // at once.
  void prepareStep(const std::string& name, std::optional<double> delay = std::nullopt) override;
  void doPrepareStep(const std::string& name);
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void gameOver() override;

  // One phase picture of the tree with its fruits (none before phase 3).
  PlantPhase createTree(int phase);
  void vegeGrow();

  // --- the steps' handlers ---
  void updateDigHole(TrunelLib::kids_kit::PositionDetector& detector);
  void updatePlant(TrunelLib::kids_kit::PositionDetector& detector);
  void updateFillHole(TrunelLib::kids_kit::PositionDetector& detector);
  void updateSpray(TrunelLib::kids_kit::PositionDetector& detector);
  void updateCutGrass(TrunelLib::kids_kit::PositionDetector& detector);
  void createSeedAndPositionDetectors();
  void prepareCutGrass();

  HitMoleView& hitMole() { return *hitMoleView_; }

  // --- the scene's fields ---
  std::vector<FruitRow> positions;  // this visit's rows, rotations drawn anew
  std::vector<int> randomNumbers;   // one colour choice (1 or 2) per row
  std::vector<Hole> holes;
  std::vector<std::shared_ptr<engine::Image>> clouds;
  std::shared_ptr<engine::Image> blackCloud;
  std::shared_ptr<engine::Image> lawn;
  std::shared_ptr<LivePlant> liveTree;
  engine::Timer vegeTimer, prepareTimer, gameOverTimer;

  // --- the steps' fields ---
  std::shared_ptr<engine::Image> hintSprite, soil, treeShadow, lightning;
  std::shared_ptr<Hint> bgHint, cloudHint;
  std::shared_ptr<CuteTree> shovel, sapling;
  FOCommon::Attachment shovelLoad;
  int soilIndex = 0;  // 0: the shovel is empty; else the hole its load came from
  int taskProgress = 0, soilCount = 0, planted = 0;
  bool cloudTapped = false;
  SprayBottle spray;
  int numDirty = 0;
  Mower mower;
  int progressValue = 0;
  // The picture each dirt or tuft zone fades when it is done, by the zone's index.
  std::vector<std::vector<std::shared_ptr<engine::Image>>> dirt;
  std::vector<std::shared_ptr<engine::Image>> tufts;


 protected:
  void buildBackground() override;
  void buildView() override;
  StepView* viewFor(const std::string& name) override;
  std::string stepAfter(const std::string& name) const override;
  void onStepPrepared() override;
  void onButton(const std::string& action) override;
  void clearMiniGame() override;

 private:
  void prepareDigHole();
  void prepareFillHole();
  void prepareWatering();
  void prepareSpray();
  std::shared_ptr<CuteTree> makeShovel(const std::string& nextStep);
  void digHint();
  void tapCloud();
  void rain();
  void playSpray();
  void releaseSpray(double x, double y);
  void releaseMower(double x, double y);
  void resetBarLater();
  void addTreeShadow();
  void showNext();
  std::unique_ptr<HitMoleView> hitMoleView_;
};

}  // namespace scripts::orchard
