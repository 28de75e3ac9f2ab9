// The flower shop's caterpillar step: three to five caterpillars sit on the blooms, breathing, and each
// tap takes one away in a puff; the last tap ends the step.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/MiniGameScene.h"

namespace scripts::flower_shop {

class FlowerShopScene;

class CaterpillarView : public StepView {
 public:
  static constexpr const char* kTag = "CaterpillarView";

  // The five spots of an order (the caterpillars' feet).
  static const std::array<engine::Point, 5>& spots(const std::string& item);

  void prepare(MiniGameScene& scene) override;
  void cleanUp() override;

  int count = 0;   // caterpillars of the visit
  int tapped = 0;  // taken away
  std::vector<std::weak_ptr<engine::Image>> caterpillars;

 private:
  bool onTapped(engine::Image& caterpillar);
  FlowerShopScene* shop_ = nullptr;
};

}  // namespace scripts::flower_shop
