// The garden's harvest: every ripe crop bounces for attention; a touch plucks it and it flies into the
// basket and drops in under physics. The garden is done when every crop is in and the scarecrow has been
// dressed, in either order; the progress bar counts both.
#pragma once

#include <memory>
#include <vector>

#include "game/scripts/MiniGameScene.h"

namespace scripts::vegetable {

class VegetableScene;

class PickVegeView : public StepView {
 public:
  static constexpr const char* kTag = "PickVegeView";

  void prepare(MiniGameScene& scene) override;
  void cleanUp() override;
  // Ends the step once: the scarecrow stays locked, and 1500 ms later the scene ends the garden.
  void gameOver() override;

  // The touch listener of a ripe crop; true when it consumed the touch.
  bool collectFlower(std::size_t crop, const engine::TouchEvent& event);
  // The basket's invisible back picture with its body, and its front picture (the scene's basketFront).
  std::shared_ptr<engine::Image> createBasket();
  // The scarecrow has been dressed while this step is current.
  void onScarecrowDone();

  int count = 0;  // crops harvested
  // Set while the scene's exit popup is open: crops ignore touches.
  bool block_touch = false;
  bool ended = false;  // gameOver() has run this visit

 private:
  double cropShare() const;
  VegetableScene* garden_ = nullptr;
  std::vector<bool> soundPlayed_;
};

}  // namespace scripts::vegetable
