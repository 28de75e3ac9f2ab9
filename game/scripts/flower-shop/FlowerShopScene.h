// The flower shop, the mini-game of the hub's flower orders: the player sows three pots, waters each
// flower through its three phases, cuts off the grey leaves, taps the caterpillars away, picks the blooms
// into the basket and ties them into a bouquet that the decoration menu dresses. One to three butterflies
// fly over the shop until the bouquet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/flower-shop/FlowerBouquetView.h"

namespace scripts {
class Hint;
class LivePlant;
}  // namespace scripts

namespace scripts::flower_shop {

class PutSeedsView;
class WaterFlowerView;
class CutGreyView;
class CaterpillarView;
class PickFlowerView;

// One of the three pots on the shelf, with the soil hole and the seeds sown into it.
struct FlowerPot {
  std::shared_ptr<engine::Image> image;
  std::shared_ptr<engine::Image> hole;
  std::shared_ptr<engine::Image> plant1;  // the sown seeds, grown in when the pot is sown
  bool seedsIn = false;
};

// A leaf of a blooming flower: its green picture and, above it, the grey twin that may turn grey.
struct FlowerLeaf {
  std::shared_ptr<engine::Image> green, grey;
  bool active = false;  // it turns grey in the cutting step
};

// A live plant of the shop with what the later steps need of its bloom.
struct FlowerPlant {
  std::shared_ptr<LivePlant> plant;
  std::vector<FlowerLeaf> leaves;  // of the blooming phase, in slot order
  int waterCount = 0;
  std::shared_ptr<Hint> hint;  // the bloom's hint in the picking step
  bool collected = false;
  // The blooming phase's group.
  const engine::ObjectPtr& bloom() const;
};

struct Butterfly {
  std::shared_ptr<engine::Sprite> sprite;
  double time = 0;  // the phase on the loop, 0..1
  double speed = 0;
  double scale = 1;
  double dx = 0, dy = 0;
  double boostTime = 0;  // seconds of tripled speed left
  engine::Point last;
  bool flown = false;  // has had its first frame
};

class FlowerShopScene : public MiniGameScene {
 public:
  static constexpr const char* kName = "scripts.flower-shop.FlowerShopScene";
  static constexpr double kNextDelayMs = 500;

  explicit FlowerShopScene(game::Game& game);
  ~FlowerShopScene() override;

  void prepareStep(const std::string& name, std::optional<double> delay = std::nullopt) override;
  void gameOver() override;
  void onPurchaseItem(int index) override;
  // Removes the pots, the baskets, the picked flowers and the butterflies.
  void clearMiniGame() override;


  PutSeedsView& putSeedsView() { return *putSeedsView_; }
  WaterFlowerView& waterFlowerView() { return *waterFlowerView_; }
  CutGreyView& cutGreyView() { return *cutGreyView_; }
  CaterpillarView& caterpillarView() { return *caterpillarView_; }
  PickFlowerView& pickFlowerView() { return *pickFlowerView_; }
  FlowerBouquetView& bouquetView() { return bouquetView_; }

  // --- what the steps share ---
  std::vector<FlowerPot> pots;  // pot 1 is the rightmost
  std::shared_ptr<engine::Image> basketRef;
  std::vector<Butterfly> butterflies;
  engine::ListenerId updateButterfly = 0;
  int putSeeds = 0;      // the step's completed actions
  int currentIndex = 0;  // the pot whose zone the tool entered last
  std::vector<FlowerPlant> trees;
  int flowerRandom = 0;  // the pot whose plant is being built
  std::shared_ptr<engine::Group> scissor;
  int greyTotal = 0, cut = 0;
  std::shared_ptr<engine::Image> basket;  // the picking step's carrier; its front image in basketFront
  std::shared_ptr<engine::Image> basketFront;
  std::vector<engine::ObjectPtr> flowers;

 protected:
  void buildBackground() override;
  StepView* viewFor(const std::string& name) override;
  std::string stepAfter(const std::string& name) const override;
  void endGame() override;
  void onShowWill() override;
  void onButton(const std::string& action) override;
  bool backAllowed() const override;

 private:
  std::unique_ptr<PutSeedsView> putSeedsView_;
  std::unique_ptr<WaterFlowerView> waterFlowerView_;
  std::unique_ptr<CutGreyView> cutGreyView_;
  std::unique_ptr<CaterpillarView> caterpillarView_;
  std::unique_ptr<PickFlowerView> pickFlowerView_;
  // Kept for the run: a decoration bought stays unlocked in later visits.
  FlowerBouquetView bouquetView_;
  bool cleared_ = false;  // clearMiniGame has run this visit
};

}  // namespace scripts::flower_shop
