// The garden's sowing step: the player holds a seed bag over each of the five holes the raking step laid
// out; the bag tips, seeds stream out and one second after the pour began a seed lies in the hole.
#pragma once

#include <optional>
#include <string>

#include "game/scripts/MiniGameScene.h"
#include "game/scripts/PouringTool.h"

namespace scripts::vegetable {

class VegetableScene;

class PutSeedsView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr int kHoles = 5;
  static constexpr double kStartMs = 500, kCompleteMs = 1000;

  void prepare(MiniGameScene& scene) override;
  // A zone has fired: the bag pours there.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override { putSeeds(detector); }
  void cleanUp() override;
  void gameOver() override;

  void putSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void failedPutSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void onSeedsPut(TrunelLib::kids_kit::PositionDetector& detector);

  int kind = 1;   // the seed kind, 1..3
  int count = 0;  // sown holes
  std::optional<PouringTool> bag;

 private:
  std::string emitter() const { return "Seeds" + std::to_string(kind) + "_Vege"; }
  void onReleased(double x, double y);
  VegetableScene* garden_ = nullptr;
};

}  // namespace scripts::vegetable
