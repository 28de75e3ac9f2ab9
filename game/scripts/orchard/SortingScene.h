// The fruit-sorting conveyor, the second half of every fruit order: a belt carries fruits of the ordered
// kind, some spoiled, from right to left, and the player drags the good ones into the left crate and the
// spoiled ones into the right. A right choice scores a point, a wrong one costs one; 20 points finish the
// order with the finished popup. Fruits are physics bodies: they ride the belt as sensors, fall into a
// crate or are thrown out of the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/scripts/GameObject.h"
#include "game/scripts/MiniGameScene.h"

namespace scripts::orchard {

class SortingScene : public MiniGameScene {
 public:
  static constexpr const char* kName = "scripts.orchard.SortingScene";
  static constexpr const char* kFolder = "images/scene_3_2/";
  static constexpr double kBeltSpeed = 117.5;  // px/s, leftwards
  static constexpr double kBeltPeriod = 47;
  static constexpr double kSpawnMs = 800;
  static constexpr double kSpacing = 100;
  static constexpr int kGoal = 20;
  static constexpr int kBeltCopies = 17;
  static constexpr double kBeltY = 106, kFruitY = 161;
  static constexpr double kGoodCrateX = 120, kBadCrateX = 360, kCrateY = 278;
  static constexpr double kZoneWidth = 170, kZoneHeight = 120;
  static constexpr int kLeafChance = 19;  // in 100

  explicit SortingScene(game::Game& game);
  ~SortingScene() override;

  // The picture number of a kind's fruit (an apple may take the second picture), the crates' stickers.
  static int pictureNumber(const std::string& kind, bool secondApple);
  static int stickerNumber(const std::string& kind);

  void createParallax();
  // One new fruit or leaf on the belt at (x, y).
  std::shared_ptr<engine::Image> createRandomFruit(double x, double y);
  void createDragable(const std::shared_ptr<engine::Image>& fruit);
  void createDetectors();
  // Judges a held fruit against the crates' zones.
  void checkCollision(const std::shared_ptr<engine::Image>& fruit);
  // Adds n, keeps the score within 0..20 and shows it unless the goal is reached.
  void addScore(int n);

  // --- the scene's fields ---
  std::shared_ptr<engine::Group> parallax;
  engine::ListenerId updatePara = 0;
  engine::Timer fruitTimer;
  std::shared_ptr<Basket> basket, basket2;  // the good crate (left) and the bad one (right)
  std::shared_ptr<engine::Rect> detector, detector2;
  std::shared_ptr<engine::Rect> remover;
  int score = 0;
  bool success = false;
  std::weak_ptr<engine::Image> currentFruit;
  std::vector<std::weak_ptr<engine::Image>> inBoxFruits;
  std::unique_ptr<engine::Physics> physics;

 protected:
  void buildBackground() override;
  void buildView() override;
  std::string stepAfter(const std::string&) const override { return ""; }
  void endGame() override;
  void onShowWill() override;
  void onButton(const std::string& action) override;
  void onLeaving() override;
  void clearMiniGame() override;

 private:
  void moveBelt(double dtMs);
  void spawn(double x, double y, bool scatter);
  // The fruit leaves the game: no more touch, a body that collides with nothing, thrown at (vx, vy).
  void throwAway(const std::shared_ptr<engine::Image>& fruit, double angularDamping, double vx, double vy);
  void dropIntoCrate(const std::shared_ptr<engine::Image>& fruit);
  void releaseHeldFruit();
  void stopBelt();
  std::shared_ptr<DraggableTool> toolOf(const engine::DisplayObject& fruit) const;
  int random(int lo, int hi);

  std::vector<std::shared_ptr<DraggableTool>> tools_;  // the fruits' drag tools
  std::vector<std::weak_ptr<engine::Image>> flying_;   // thrown or lost, removed once off screen
  std::vector<std::shared_ptr<Hint>> leafHints_;
  bool firstFrame_ = true;
};

}  // namespace scripts::orchard
