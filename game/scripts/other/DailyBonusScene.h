// The daily bonus: a modal overlay with the seven days of the streak and their coins; one tap collects
// today's coins, which roll to the counter, and the overlay closes itself.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/scripts/Common.h"

namespace scripts::other {

class DailyBonusScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.other.DailyBonusScene";
  // Coins by streak day (index 0 is day 1).
  static constexpr std::array<int, 7> kAmounts = {1, 2, 3, 5, 7, 9, 12};
  static int amount(int day) { return day >= 1 && day <= 7 ? kAmounts[day - 1] : 0; }
  static double buttonX(int day) { return 72 + 56 * (day - 1); }

  // A day button: the card, its label and amount, and a check mark shown once the day is taken.
  struct DayButton {
    int action = 0;
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Image> check;
    void show(bool flag) {
      if (check) check->isVisible = flag;
    }
  };

  using KitScene::KitScene;
  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void onBackPressed() override;
  bool buttonListener(const ButtonEvent& event) override;
  void updateButtons();
  DayButton createButton(int day, int amount, double x, double y);
  // A coin bar round the placeholder "100" at (x, y); the overlay shows the kit's counter instead.
  std::shared_ptr<engine::Group> createCoinUi(double x, double y) {
    return Common::createCoinBar(*this, x, y);
  }

  std::shared_ptr<engine::Group> popupGroup;
  std::vector<DayButton> bonus;  // day d at index d - 1
  std::shared_ptr<engine::Sprite> coinAnimation;

 private:
  void collect();
  // Shows today's coins on the counters once, whether the coin landed or the back key cut its flight short.
  void land();
  bool inFlight_ = false;
  bool landed_ = false;
};

}  // namespace scripts::other
