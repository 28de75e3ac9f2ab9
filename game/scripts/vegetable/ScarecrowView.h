// The scarecrow dress-up view: a panel over the garden with a bare scarecrow and the decoration menu of
// sixteen pieces of clothing in five slot types, half of them sold for coins. The garden opens it when
// its scarecrow is touched, reads the count on Done and has the chosen pieces put onto its own
// scarecrow, which keeps them for the visit.
#pragma once

#include <memory>
#include <optional>

#include "engine/Display.h"
#include "game/scripts/DecorationMenu.h"
#include "game/scripts/vegetable/Scarecrow.h"

namespace scripts::vegetable {

class ScarecrowView : public DecorationMenu {
 public:
  static constexpr const char* kTag = "ScarecrowView";
  static constexpr const char* kFolder = "images/scene_2_2/";
  static constexpr const char* kBase = "images/scene_2_2/base.png";
  // The result overlay that gameOver opens, and when.
  static constexpr const char* kResultScene = "scripts.WinLoseScene";
  static constexpr double kResultDelayMs = 100;
  static constexpr double kDoneX = 432, kDoneY = 61;
  static constexpr double kPanelLift = 30;
  static constexpr double kGripWidth = 213, kGripHeight = 32, kGripAnchorX = 0.09;
  static constexpr int kTwoPartItem = 12;
  static constexpr double kTwoPartOffsetX = -80;

  explicit ScarecrowView(game::Game& game);

  // Opens the panel in the scene's view over whatever runs there; the host must outlive the view.
  void prepare(const DecorationHost& host);
  // cleanUp, then the panel with everything still in it goes; harmless while closed.
  void destroy();
  void cleanUp();
  bool isOpen() const { return panel_ != nullptr; }

  // Moves the pieces placed onto the garden's scarecrow and records their rows in scarecrowItems.
  void useScarecrow(Scarecrow& group);
  // Shows (true) or hides the scene's Done button, ready to press.
  void resumeUi(bool flag);
  // A piece of the row at (x, y) in the panel, dragged from there.
  std::shared_ptr<DecorationPiece> makeItemSprite(int index, double x, double y) override;
  // The dressing last put onto the garden's scarecrow, rebuilt in the slots.
  void makeInitialScarecrow();
  // Nothing calls it: 100 ms later it would empty the second bar, open the result overlay and clean up.
  void gameOver();

  void updateProgress() override { numPlaced = placedCount; }

  int numPlaced = 0;
  std::shared_ptr<engine::Group> panel() const { return panel_; }

  // The rows of the menu, in menu order.
  static std::vector<DecorationRow> clothes();

 protected:
  DecorationHost* host() override { return host_ ? &*host_ : nullptr; }
  engine::Group& parent() const override { return *panel_; }
  engine::Point menuPosition() const override;
  engine::Bounds scrollArea(const engine::Image& background) const override;
  std::vector<std::pair<std::string, DropRect>> dropRects() const override;
  engine::Point slotPosition(const DecorationPiece& piece) const override;
  void onRestacked(DecorationPiece& piece) override;
  void afterRestack() override;
  void afterUnlock() override;

 private:
  std::optional<DecorationHost> host_;
  std::shared_ptr<engine::Group> panel_;
  std::shared_ptr<engine::Rect> dim_;
  std::shared_ptr<engine::Image> background_;
};

}  // namespace scripts::vegetable
