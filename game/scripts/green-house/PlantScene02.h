// The greenhouse, the mini-game of the hub's greenhouse orders: the player plants five seedlings,
// fertilises and fills the holes, stakes the crops, mends the irrigation in the pipe puzzle and opens
// the valve, picks the snails off and harvests the five crops into the basket. The lamps and the fan
// are toys that work in every step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts {
class LivePlant;
}

namespace scripts::green_house {

class FertView;

class PlantScene02 : public MiniGameScene {
 public:
  static constexpr const char* kName = "scripts.green-house.PlantScene-02";
  static constexpr const char* kPlant = "PlantScene-02";
  static constexpr const char* kFertilizer = "FertilizerScene-03";
  static constexpr const char* kFillHoles = "FillHolesScene-04";
  static constexpr const char* kWoodStick = "WoodStickScene-05";
  static constexpr const char* kWater = "WaterScene-06";
  static constexpr const char* kSnail = "SnailScene-08";
  static constexpr double kGrowMs = 4000;  // the growth timer's period; it fires twice
  static constexpr int kShovelfuls = 2;    // a hole is full after two

  explicit PlantScene02(game::Game& game);
  ~PlantScene02() override;

  // --- hooks of the steps, the builders and the pipe puzzle ---
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void gameOver() override;
  void onIrrigationFixed();
  void onHarvestReady();
  void onFirstVegeCollected() {}
  void vegeGrow();

  // --- the greenhouse ---
  std::vector<GHHole> holes;
  std::vector<std::shared_ptr<engine::Image>> soils;
  std::shared_ptr<engine::Image> basket, basketFront;
  IrrigationPiece brokenIrrigation;
  std::shared_ptr<Valve> valve;
  std::vector<std::shared_ptr<engine::Sprite>> jets;
  std::vector<std::shared_ptr<LivePlant>> plantedTrees;
  std::vector<std::shared_ptr<Snail>> snails;  // by ascending y
  std::vector<std::shared_ptr<Lamp>> lamps;
  std::shared_ptr<Fan> fan;
  std::unique_ptr<engine::Physics> physics;
  std::shared_ptr<CuteTree> cuteTree;  // the seedling or the stake on offer
  std::shared_ptr<CuteTree> shovel;
  int soilIndex = 0;  // the pile whose soil the shovel carries, 0 while empty
  FOCommon::Detectors soilPositionDetectors;
  int planted = 0;    // seedlings planted, later stakes set
  int soilCount = 0;  // shovelfuls delivered
  int harvest = 0;
  int snailKilled = 0;
  bool harvestReady = false;
  engine::Timer vegeTimer;
  FertView& fertView() { return *fertView_; }

 protected:
  void buildBackground() override;
  void buildView() override;
  StepView* viewFor(const std::string& name) override;
  std::string stepAfter(const std::string& name) const override;
  void endGame() override { finishAfter(500); }
  void onStepPrepared() override;
  void clearMiniGame() override;

 private:
  void offerSeedling();
  void updatePlant(TrunelLib::kids_kit::PositionDetector& detector);
  void prepareFillHoles();
  void updateFillHoles(TrunelLib::kids_kit::PositionDetector& detector);
  void prepareStakes();
  void offerStake();
  void updateStick(TrunelLib::kids_kit::PositionDetector& detector);
  void prepareWatering();
  void prepareSnails();
  // A seedling or a stake held over a hole not yet marked: the hole is marked, the sound plays, the
  // tool is put away and counted; null when the hole takes nothing.
  GHHole* setIntoHole(const TrunelLib::kids_kit::PositionDetector& detector, bool GHHole::*mark,
                      const char* sound);
  // The bar shows the count; the fifth ends the step, else the next tool is offered.
  void countSet(const std::function<void()>& offerNext);
  void clearStep(const std::string& name);
  GHHole* holeOf(const TrunelLib::kids_kit::PositionDetector& detector);

  std::unique_ptr<FertView> fertView_;
};

}  // namespace scripts::green_house
