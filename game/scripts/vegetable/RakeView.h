// The garden's first step: the player drags a rake over 24 tufts of grass; a tuft the rake's teeth have
// covered for 33 ms in all is raked away. The step also lays out what the later steps use: the five
// holes, the basket's back picture and the water pump.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/scripts/MiniGameScene.h"

namespace scripts::vegetable {

class VegetableScene;
class Pump;

class RakeView : public StepView {
 public:
  static constexpr const char* kTag = "rake-view";
  static constexpr int kTufts = 24;
  struct Tuft {
    double x, y;
  };
  // The base points of the tufts, in four bands across the lower bed.
  static const std::array<Tuft, kTufts>& tufts();
  // The holes' base points, in hole order.
  static const std::array<engine::Point, 5>& holes();

  void prepare(MiniGameScene& scene) override;
  void update(TrunelLib::kids_kit::PositionDetector& detector) override;
  void cleanUp() override;
  void gameOver() override;

  void prepareCutGrass();
  std::shared_ptr<Pump> createPump();
  // Pump operations; the watering step arms it with activate().
  void reset(Pump& pump);
  void play(Pump& pump);
  void activate(Pump& pump, std::function<void()> callback);
  // One 80 x 20 zone per hole, 68 px above its base point; nothing builds them in the game.
  void createPositionDetectors(const std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target);

  std::shared_ptr<engine::Group> rake;
  std::shared_ptr<DraggableTool> tool;
  std::shared_ptr<engine::Rect> square;  // the rake's teeth, what the tufts' zones watch
  bool taskOk = false;

 private:
  VegetableScene& garden() const;
  void onReleased(double x, double y);
  VegetableScene* garden_ = nullptr;
  std::vector<std::shared_ptr<engine::Image>> tuftImages_;  // by zone index - 1
};

}  // namespace scripts::vegetable
