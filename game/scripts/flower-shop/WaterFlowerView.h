// The flower shop's watering step: over each sown pot a flower of the ordered kind grows through three
// phases while the player waters it, two seconds of pouring a watering, three waterings a pot. The view
// also holds the flower specifications: the pictures of each phase and the leaves of the bloom, some of
// which will turn grey.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/scripts/LivePlant.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/PouringTool.h"

namespace scripts::flower_shop {

class FlowerShopScene;
struct FlowerPlant;

// Where a leaf of the bloom sits, relative to the flower's base.
struct LeafSlot {
  bool left = false;
  double x = 0, y = 0;
  double scale = 1, rotation = 0;
  int image = 0;  // the image number in its side's list; 0: drawn at random
};

struct FlowerSpec {
  std::array<std::string, 3> phases;
  std::vector<std::string> greenLeft, greenRight, greyLeft, greyRight;
  std::vector<LeafSlot> slots;
};

class WaterFlowerView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr int kPerPot = 3, kWaterings = 9;
  static constexpr double kWateringMs = 2000, kPourStartMs = 300, kCloseMs = 2000;
  static constexpr double kPlantY = 242;

  // The record of a key: an order, or "tulips1".."tulips3" for the tulips of pots 1 to 3.
  static const FlowerSpec& spec(const std::string& key);
  // The key of the plant in pot `pot` (1..3) for an order.
  static std::string specKey(const std::string& item, int pot);
  // Which slots of a bloom of n slots turn grey, from the draws below 33 of each slot: the first always,
  // the middle never.
  static std::vector<bool> greyRule(std::vector<bool> drawn);

  void prepare(MiniGameScene& scene) override;
  // One watering of the zone's pot.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void cleanUp() override;

  // One phase group of the plant being built, for the pot in the scene's flowerRandom.
  PlantPhase createTree(int phase);
  void putSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void failedPutSeeds(TrunelLib::kids_kit::PositionDetector& detector);

  std::optional<PouringTool> waterCan;
  engine::Timer bagTimer;

 private:
  void buildLeaves(engine::Group& bloom, FlowerPlant& plant, const FlowerSpec& spec);
  void onReleased(double x, double y);
  void stopPour();
  FlowerShopScene* shop_ = nullptr;
  FlowerPlant* building_ = nullptr;
};

}  // namespace scripts::flower_shop
