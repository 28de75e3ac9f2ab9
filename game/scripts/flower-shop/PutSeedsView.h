// The flower shop's sowing step: the player holds a seed bag over each of the three empty pots until the
// seeds have poured in. It also sets what lasts until the bouquet: the basket's back half and one to
// three butterflies flying a closed loop over the shop, faster for a while when tapped.
#pragma once

#include <optional>
#include <string>

#include "game/scripts/MiniGameScene.h"
#include "game/scripts/PouringTool.h"

namespace scripts::flower_shop {

class FlowerShopScene;
struct Butterfly;

class PutSeedsView : public StepView {
 public:
  static constexpr const char* kTag = "view";
  static constexpr int kPots = 3;
  static constexpr double kPourStartMs = 500, kPourEndMs = 1000;
  static constexpr double kButterflySpeed = 0.03, kBoost = 3, kBoostSeconds = 2;
  // Where the loop is drawn: the curve's point, scaled, plus this.
  static constexpr double kFlightX = 187, kFlightY = 94;

  void prepare(MiniGameScene& scene) override;
  // A pot's zone has held the bag long enough: it pours there.
  void update(TrunelLib::kids_kit::PositionDetector& detector) override { putSeeds(detector); }
  void cleanUp() override;

  void putSeeds(TrunelLib::kids_kit::PositionDetector& detector);
  void failedPutSeeds(TrunelLib::kids_kit::PositionDetector& detector);

  // One frame of every butterfly's flight, dt seconds after the previous one.
  static void fly(FlowerShopScene& scene, double dt);
  static void tapButterfly(FlowerShopScene& scene, Butterfly& butterfly);

  int kind = 1;  // the seed variant, 1..3
  std::optional<PouringTool> bag;

 private:
  std::string emitter() const { return "Seeds" + std::to_string(kind); }
  void buildPots();
  void createButterflies();
  void sow(TrunelLib::kids_kit::PositionDetector& detector);
  void onReleased(double x, double y);
  FlowerShopScene* shop_ = nullptr;
};

}  // namespace scripts::flower_shop
