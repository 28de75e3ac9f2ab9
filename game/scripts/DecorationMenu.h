// The dress-up machinery of the bouquet and the scarecrow: a one-column scrolling menu of item pictures
// (some locked behind a price in coins), a gesture on a cell that either scrolls the column or takes a
// new piece out of it, one slot per item type on the object being decorated, a puff where a piece is
// let go beside it, the count of filled slots, and the coin shop for a locked item. A member (the bouquet
// step, the scarecrow view) derives from it and gives its rows, its slots and how the count is shown.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Display.h"
#include "game/TrunelLib/WidgetHelper.h"
#include "game/scripts/Common.h"
#include "game/scripts/Tool.h"
#include "game/scripts/green-house/GHCommon.h"

namespace scripts {

// The scene a menu lies in, and its rows bought during this visit (the scene empties them at every show).
struct DecorationHost {
  KitScene& scene;
  std::set<int>& unlockedItems;
};

// One item of a member's menu; its place in the list (from 1) is its index.
struct DecorationRow {
  std::string name;  // the menu picture's name, "menu_" + the drag picture's name
  std::string itemType;
  bool locked = false;              // read only by members whose locks follow their rows
  int price = 0;                    // 0: free, never locked
  std::string attachment;           // a second picture that travels with the piece
  double xOffset = 0, yOffset = 0;  // shift of this item's slot position
  double dx = 0, dy = 0;            // the attachment relative to the piece

  // The name of the drag picture and of the coin shop's picture: the name without "menu_".
  std::string pieceName() const { return name.substr(std::string_view("menu_").size()); }
};

// A drop rectangle by its centre and size.
struct DropRect {
  double x = 0, y = 0, width = 0, height = 0;
};

class DecorationMenu;

// A menu cell: one group per row inside the scroll view.
class DecorationCell : public engine::Group {
 public:
  static constexpr double kLockX = 25, kLockY = 20;

  std::shared_ptr<engine::Image> sprite;  // the menu picture, centred on the cell's origin
  std::string itemSprite;                 // the drag picture's path
  int index = 0;
  std::shared_ptr<engine::Image> lock;  // only for a priced row not unlocked during this visit
  bool behavior = false;                // a piece taken from this cell is out

  void setLockActive(bool on);
  bool lockVisible() const { return lock && lock->isVisible; }

 private:
  friend class DecorationMenu;
  std::optional<int> shopTouch_;  // the touch that has opened the coin shop for this cell
};

// A piece: the drag picture made into a draggable tool, with what the slots need to know of it.
struct DecorationPiece : std::enable_shared_from_this<DecorationPiece> {
  std::shared_ptr<DraggableTool> tool;
  std::shared_ptr<engine::Image> image;
  std::string itemType;
  std::weak_ptr<DecorationCell> itemGroup;  // the cell it came from; none for a rebuilt piece
  bool placed = false;
  int index = 0;
  double xOffset = 0, yOffset = 0;
  std::shared_ptr<engine::Image> attachment;
  double dx = 0, dy = 0;
  std::shared_ptr<engine::Rect> touchObj;  // the grip that takes the touches instead of the picture

  // Takes the picture, its attachment and its grip out of the view.
  void remove();
};

class DecorationMenu {
 public:
  // What differs between the members, beyond the rows and the slots.
  struct Member {
    std::string tag;                        // of every tween of the menu
    std::string folder;                     // of the menu and drag pictures
    std::vector<std::string> restackOrder;  // the decoration types, bottom to top
    std::string menuBackground;
    double gap = 0;           // between cells
    double firstScrollY = 0;  // the showcase's start
    double firstScrollMs = 0;
    bool firstScrollDeferred = false;  // started by a 0 ms timer rather than at once
    bool locksFollowRows = false;      // a lock shows by its row's `locked`, else always
    double pieceOffsetX = 0, pieceOffsetY = 0;
    std::string slotSound;
  };

  static constexpr double kCellHeight = 64;
  static constexpr double kDecisionPx = 5;
  static constexpr double kShowcaseDelayMs = 600, kShowcaseMs = 3000;
  static constexpr double kRegrowMs = 500, kFreshReturnMs = 500;
  static constexpr const char* kCoinShop = "scripts.UseNowScene";

  DecorationMenu(game::Game& game, Member member, std::vector<DecorationRow> rows);
  virtual ~DecorationMenu();
  DecorationMenu(const DecorationMenu&) = delete;
  DecorationMenu& operator=(const DecorationMenu&) = delete;

  // Builds the background (`menuBack`) and the column of cells; answers the scroll view (`menu`).
  std::shared_ptr<TrunelLib::ScrollLayout> createMenu();
  // The touch and tap listeners of every cell.
  bool onTouchItem(DecorationCell& cell, const engine::TouchEvent& event);
  bool onTapItem(DecorationCell& cell);
  // Makes a drag picture (in the member's parent) a piece: picture, optional grip, horizontal offset.
  std::shared_ptr<DecorationPiece> makeTool(const std::shared_ptr<engine::Image>& picture,
                                            const std::shared_ptr<engine::Rect>& grip = nullptr,
                                            std::optional<double> offsetX = std::nullopt);
  // Puts a piece into the slot of its type; a different piece already there goes.
  void makeBouquet(const std::string& slotType, const std::shared_ptr<DecorationPiece>& piece);
  // Restacks the filled slots, counts them and publishes the count.
  void sortBouquet();
  virtual void updateProgress() = 0;
  void playCloudEx(double x, double y);
  // The drop rectangles, one per decoration type.
  void createPositionDetectors();
  bool checkPosition(const DecorationPiece& piece) const;
  // Unlocks a row: for the rest of the run where locks follow rows, for the visit in any case.
  virtual void onPurchaseItem(int index);

  const std::vector<DecorationRow>& rows() const { return rows_; }
  const DecorationRow* row(int index) const;
  // The filled slots, by type.
  const std::map<std::string, std::shared_ptr<DecorationPiece>>& slots() const { return slots_; }
  // Every lock hidden and every item free (full editions without ads).
  bool allFree() const;

  std::shared_ptr<TrunelLib::ScrollLayout> menu;
  std::shared_ptr<engine::Image> menuBack;
  // The picture being decorated, in the slot "flower".
  std::shared_ptr<engine::Image> flower;
  std::map<std::string, DropRect> positionDetectors;
  int placedCount = 0;

 protected:
  // The scene, while the member is on screen.
  virtual DecorationHost* host() = 0;
  // The group that holds the menu, the pieces and the puffs.
  virtual engine::Group& parent() const = 0;
  // The menu background's position, and the scroll area's left, top, width and height beside it.
  virtual engine::Point menuPosition() const = 0;
  virtual engine::Bounds scrollArea(const engine::Image& background) const = 0;
  virtual std::vector<std::pair<std::string, DropRect>> dropRects() const = 0;
  // Where a decoration of that type goes, and what the member does once it sits there.
  virtual engine::Point slotPosition(const DecorationPiece& piece) const = 0;
  virtual void onSlotted(DecorationPiece&) {}
  // The member's own steps of the restack: after each filled slot's piece came to the front, and at
  // the end.
  virtual void onRestacked(DecorationPiece&) {}
  virtual void afterRestack() {}
  // Makes the piece of an "item" decision at the touch point, hands it the touch and starts its drag.
  virtual std::shared_ptr<DecorationPiece> makeItemSprite(int index, double x, double y);
  virtual void afterUnlock() {}

  // The picture being decorated, into the slot "flower".
  void placeFlower(const std::shared_ptr<engine::Image>& picture, engine::Point at);
  // The scene's buttons and bars to the front.
  void uiToFront();
  // A piece made elsewhere, kept until the menu is taken down.
  void keep(const std::shared_ptr<DecorationPiece>& piece);
  // Forgets the slots, the pieces, the drop rectangles and the menu (the parent removes what it holds).
  void resetState();
  // The cell of a row in the current menu.
  std::shared_ptr<DecorationCell> cell(int index) const;
  // Stops every tween of the menu.
  void cancelTweens();

  game::Game& game;
  const Member member;
  int decidingTouch_ = 0;  // the touch whose "item" decision is making a piece
  std::vector<DecorationRow> rows_;
  std::map<std::string, std::shared_ptr<DecorationPiece>> slots_;

 private:
  std::shared_ptr<DecorationCell> makeCell(int index);
  bool behaviorDecided(DecorationCell& cell, bool item, const engine::TouchEvent& event);
  void openCoinShop(const DecorationCell& cell);
  void reset(DecorationCell& cell);
  void onPieceTouched(DecorationPiece& piece, double x, double y);
  void onPieceReleased(const std::shared_ptr<DecorationPiece>& piece, double x, double y);
  void followPiece(DecorationPiece& piece);

  std::vector<std::shared_ptr<DecorationPiece>> pieces_;
};

}  // namespace scripts
