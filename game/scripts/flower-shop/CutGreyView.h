// The flower shop's cutting step: some leaves of the three blooms turn grey and the player cuts them off
// with the scissors; a cut leaf falls out of the picture, leaving a gap.
#pragma once

#include <map>
#include <memory>

#include "game/scripts/MiniGameScene.h"

namespace scripts::flower_shop {

class FlowerShopScene;
struct FlowerLeaf;

class CutGreyView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr double kScissorsWaitMs = 2000, kSlideInMs = 1000;

  void prepare(MiniGameScene& scene) override;
  // The cutting point has stayed in a grey leaf's zone: the leaf is cut.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void cleanUp() override;
  // Hides every grey leaf of every plant.
  void hideGrey();
  // One snip of the blades.
  void play();

  std::shared_ptr<DraggableTool> tool;
  std::shared_ptr<engine::Image> blade1, blade2;  // "scissors_1" over "scissors_2"
  std::shared_ptr<engine::Rect> cuttingPoint;
  bool taskOk = false;

 private:
  void buildScissors();
  FlowerShopScene* shop_ = nullptr;
  std::map<const TrunelLib::kids_kit::PositionDetector*, FlowerLeaf*> leaves_;
};

}  // namespace scripts::flower_shop
