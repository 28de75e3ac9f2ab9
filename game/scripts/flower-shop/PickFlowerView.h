// The flower shop's picking step: each of the three blooms, tapped, flies into the basket; later blooms
// lie a little higher, further right and less tilted than earlier ones.
#pragma once

#include "game/scripts/MiniGameScene.h"

namespace scripts::flower_shop {

class FlowerShopScene;
struct FlowerPlant;

class PickFlowerView : public StepView {
 public:
  static constexpr const char* kTag = "PickFlowerView";
  static constexpr int kBlooms = 3;
  static constexpr double kBasketX = 390, kBasketY = 225;

  // The flight time of a bloom picked at x.
  static double flightMs(double bloomX) { return (400 + (kBasketX - bloomX - 135) * 0.7) * 1.5; }

  void prepare(MiniGameScene& scene) override;
  void cleanUp() override;
  // The touch handler of a bloom.
  bool collectFlower(FlowerPlant& plant);

  int picked = 0;

 private:
  FlowerShopScene* shop_ = nullptr;
};

}  // namespace scripts::flower_shop
