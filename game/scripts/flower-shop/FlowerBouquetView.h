// The bouquet step, the flower shop's last: a bouquet of the ordered flower beside the decoration menu of
// twenty decorations in four slot types, half of them sold for coins. Done shows once a decoration sits
// on the bouquet and ends the mini-game with the finished popup.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/scripts/DecorationMenu.h"
#include "game/scripts/MiniGameScene.h"

namespace scripts::flower_shop {

class FlowerBouquetView : public StepView, public DecorationMenu {
 public:
  static constexpr const char* kTag = "FlowerBouquetView";
  static constexpr const char* kFolder = "images/scene_4_2/";
  static constexpr double kPopupDelayMs = 100;
  static constexpr engine::Point kAnchor{149, 225};

  explicit FlowerBouquetView(game::Game& game);

  void prepare(MiniGameScene& scene) override;
  // 100 ms later the finished popup opens on the scene, then the step cleans up.
  void gameOver() override;
  void cleanUp() override;
  void updateProgress() override;

  // The bouquet picture of an order.
  static std::string bouquetPicture(const std::string& item);
  // The rows of the menu, in menu order, as they stand at the start of a run.
  static std::vector<DecorationRow> decorations();

 protected:
  DecorationHost* host() override { return host_ ? &*host_ : nullptr; }
  engine::Group& parent() const override;
  engine::Point menuPosition() const override;
  engine::Bounds scrollArea(const engine::Image& background) const override;
  std::vector<std::pair<std::string, DropRect>> dropRects() const override;
  engine::Point slotPosition(const DecorationPiece& piece) const override;
  void onSlotted(DecorationPiece& piece) override;
  void afterRestack() override;

 private:
  std::optional<DecorationHost> host_;
};

}  // namespace scripts::flower_shop
