// The garden's watering step: the player taps the pump, and seven seconds later the watering can stands
// ready beside it; held over a sown hole it pours, and every two seconds of pouring over a crop grow it by
// one phase. Three waterings ripen a crop; after fifteen, letting the can go ends the step.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scripts/LivePlant.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/PouringTool.h"

namespace scripts::vegetable {

class VegetableScene;

class WaterPlantsView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr int kWaterings = 15, kPerCrop = 3;
  static constexpr double kWateringMs = 2000, kPourStartMs = 300, kCanReadyMs = 7000;

  struct Crop {
    std::array<std::string, 3> images;  // phases 1 to 3
    double yOffset;
  };
  // The crop of an order ("cabbage" for any other).
  static const Crop& crop(const std::string& item);

  void prepare(MiniGameScene& scene) override;
  // One watering of the zone's crop.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void cleanUp() override;
  void gameOver() override;

  std::shared_ptr<engine::Image> createWaterCan();
  void createSeedBag();
  PlantPhase createTree(int phase);
  void putSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void failedPutSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  // Moves the working can and its home together.
  void setPosition(double x, double y);

  int count = 0;                // waterings so far
  std::vector<int> waterCount;  // per crop, in hole order
  std::optional<PouringTool> can;
  std::shared_ptr<engine::Image> waterCanRef;  // the resting can beside the pump
  engine::Timer waterTimer, lastWateringTimer;

 private:
  void onPumped();
  void onReleased(double x, double y);
  void stopPour();
  VegetableScene* garden_ = nullptr;
};

}  // namespace scripts::vegetable
