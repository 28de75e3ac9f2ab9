// The coin shop: a modal overlay that offers one locked item for its price in coins, and the earn-more
// overlay it hands over to when the player has too few.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/scripts/Common.h"

namespace scripts {

// The item on offer, from the show parameter "useNowItem".
struct UseNowItem {
  std::string name = "bow_03";  // its picture is "images/UI/use_" + name + ".png"
  int index = 3;                // handed back to the scene beneath in onPurchaseItem
  int price = 15;
  std::string bg;  // a popup picture in place of the overlay's own, when set
  // From the show parameters; a missing or malformed record gives the defaults.
  static UseNowItem from_params(const nlohmann::json& params);
};

// What both coin overlays share: the dimmed backdrop that closes them, the popup that pops in, their own
// coin counter, and resumeUi of the scene beneath around their showing.
class CoinOverlay : public KitScene {
 public:
  using KitScene::KitScene;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void onBackPressed() override;

  std::shared_ptr<engine::Group> popupGroup;
  std::shared_ptr<engine::Rect> dim;
  UseNowItem useNowItem;

 protected:
  // The backdrop (a tap acts as "home") and the popup picture centred at y, swallowing taps.
  std::shared_ptr<engine::Image> buildPopup(const std::string& picture, double y);
  // Closes the overlay once; later calls and presses still animating do nothing.
  void close();
  bool closing_ = false;

 private:
  std::optional<engine::Point> dimTouch_;  // where the latest touch on the backdrop began
};

class UseNowScene : public CoinOverlay {
 public:
  static constexpr const char* kName = "scripts.UseNowScene";
  using CoinOverlay::CoinOverlay;
  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent& event) override;
  void bounceCoinUi();

  std::shared_ptr<KitButton> confirm;

 private:
  void onConfirm();
  bool bouncing_ = false;
};

class EarnMoreScene : public CoinOverlay {
 public:
  static constexpr const char* kName = "scripts.EarnMoreScene";
  using CoinOverlay::CoinOverlay;
  void create(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  bool buttonListener(const ButtonEvent& event) override;
};

}  // namespace scripts
