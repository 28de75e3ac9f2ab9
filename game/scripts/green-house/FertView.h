// The greenhouse's fertilising step: the player holds a fertiliser bag over each of the five planted
// holes until it has poured; a small heap of fertiliser then grows in the hole. Let go after the fifth,
// the bag leaves and the hole-filling step follows.
#pragma once

#include <optional>

#include "game/scripts/MiniGameScene.h"
#include "game/scripts/PouringTool.h"

namespace scripts::green_house {

class PlantScene02;

class FertView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr double kStartMs = 500, kCompleteMs = 1000;
  static constexpr double kZoneWidth = 80, kZoneHeight = 76, kZoneRise = 20;

  void prepare(MiniGameScene& scene) override;
  // A hole's zone has fired: the bag pours there.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override { putSeeds(detector); }
  void cleanUp() override;

  void putSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void failedPutSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void onSeedsPut(TrunelLib::kids_kit::PositionDetector& detector);

  int putSeedsCount = 0;  // holes fertilised
  int currentIndex = 0;   // the zone the drop point entered last
  std::optional<PouringTool> bag;

 private:
  PlantScene02* greenhouse_ = nullptr;
};

}  // namespace scripts::green_house
