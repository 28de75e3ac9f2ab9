#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scripts/Common.h"

namespace engine {
class ScrollView;
}

namespace services {
class CrosspromoIconButton;
}

namespace scripts {

class Customer;

// Where an order goes: the mini-game's scene and what is written into `vegeName` (nothing for the rake).
struct Route {
  std::string scene;
  std::optional<std::string> vegeName;
};
// Null for a product that is not on the order vocabulary.
std::optional<Route> route_order(const std::string& product);

// The order lists: four product groups, rotated by the cursor, with the rake and the box filler.
class OrderLists {
 public:
  static const std::array<std::vector<std::string>, 4> kProductGroups;
  // orchard / greenhouse: whether those groups are on offer.
  OrderLists(bool orchard, bool greenhouse) : orchard_(orchard), greenhouse_(greenhouse) {}
  // Ten items; moves the cursor on and counts the builds since the rake was last given to customer 1.
  template <class Random>
  std::vector<std::string> makeItemList(int& cursor, Random& random);
  // Nine items: customer 1 orders the rake.
  template <class Random>
  std::vector<std::string> makeItemListFirstTime(Random& random);
  std::vector<std::vector<std::string>> activeGroups() const;

  std::string boxFiller = "apple";
  std::optional<int> rake_count;  // absent until the first build

 private:
  bool orchard_, greenhouse_;
};

// The market-stand hub: a stall that scrolls sideways, eight produce boxes and two customers whose
// bubbles are the orders. Lifting a finger on a customer or its bubble takes that order, once a build.
class TakeAnOrderScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.TakeAnOrderScene";
  using KitScene::KitScene;

  void create(const engine::SceneEvent&) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent& event) override;
  void onBackPressed() override;

  std::vector<std::string> makeItemList();
  std::vector<std::string> chooseItemList();
  // A coin bar round the placeholder "100" at (x, y); the hub shows the kit's counter instead.
  std::shared_ptr<engine::Group> createCoinUi(double x, double y) {
    return Common::createCoinBar(*this, x, y);
  }

  std::vector<std::shared_ptr<Customer>> characters;
  std::shared_ptr<engine::ScrollView> scrollView;
  std::shared_ptr<KitButton> farmButton;
  std::shared_ptr<services::CrosspromoIconButton> button_crosspromo;
  std::optional<OrderLists> lists;
  // The order list of the current build.
  std::vector<std::string> items;

 private:
  void createScrollBg();
  std::shared_ptr<engine::Group> createBoxAndItems(const std::string& product, bool ordered);
  // The bubble goes on the counter.
  void createSpeechBubbles(engine::Group& counter, const std::shared_ptr<engine::Group>& customer,
                           const std::string& product, int index);
  bool onBubbleTouched(engine::DisplayObject& target, const engine::TouchEvent& event);
  void disableButtons();
  void startCharacterAnimations();
  void stopCharacterAnimations();
  void clearTimers();
  void takeOrder(engine::DisplayObject& target);
  double tableclothY_ = 0;
};

}  // namespace scripts

#include "game/scripts/TakeAnOrderScene.inl"
