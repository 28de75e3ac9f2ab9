// The decoration menu through the scarecrow view: the gesture on a cell, drops inside, outside and on
// the edge of the drop rectangle, locked cells and buying through the coin shop, and the back key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DressUpHarness.h"

namespace {

using dress_up_test::DressUpRun;
using dress_up_test::Point;
using scripts::EarnMoreScene;
using scripts::UseNowScene;

scripts_test::GameOptions edition(const char* name) {
  scripts_test::GameOptions o;
  o.edition = name;
  return o;
}

// Rows of the scarecrow's menu used below.
constexpr int kFreeShirt = 1, kOtherFreeShirt = 3, kSoldShirt = 4;

TEST(DecorationGesture, AMoveDecidesByItsDisplacementVerticalFirst) {
  enum Outcome { Scroll, Piece, Nothing };
  struct Case {
    const char* name;
    std::vector<Point> moves;  // displacements from where the touch began
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"6 down, 3 sideways scrolls", {{3, 6}}, Scroll},
      {"6 up scrolls", {{0, -6}}, Scroll},
      {"6 sideways and 6 down: the vertical test comes first", {{6, 6}}, Scroll},
      {"6 sideways, 3 down takes a piece out", {{6, 3}}, Piece},
      {"6 to the left takes a piece out", {{-6, 0}}, Piece},
      {"within 5 px decides nothing", {{5, -5}, {-4, 2}}, Nothing},
      {"6 sideways and exactly 5 down decides nothing", {{6, 5}}, Nothing},
      {"... until the next move decides", {{6, 5}, {7, 3}}, Piece},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DressUpRun run;
    run.open();
    const Point at = run.showCell(kFreeShirt);
    const double contentY = run.view().menu->view->getContentPosition().y;
    run.touch(at.x, at.y);
    for (const Point& d : c.moves) run.move(at.x + d.x, at.y + d.y);
    const auto* focus = run.engine().input().focus();
    const auto cell = run.cell(kFreeShirt);
    EXPECT_EQ(focus == run.view().menu->view.get(), c.outcome == Scroll);
    EXPECT_EQ(cell->behavior, c.outcome == Piece);
    EXPECT_EQ(cell->sprite->isVisible, c.outcome != Piece);
    EXPECT_EQ(run.node("clothes_1").is_null(), c.outcome != Piece);
    // A scrolling touch carries the column with the finger; the others leave it.
    run.move(at.x, at.y + 30);
    const double moved = run.view().menu->view->getContentPosition().y - contentY;
    if (c.outcome == Scroll)
      EXPECT_GT(moved, 10);
    else
      EXPECT_DOUBLE_EQ(moved, 0);
    run.release(at.x, at.y + 30);
    run.wait(700);
  }
}

TEST(DecorationGesture, AFreshPieceOutLeavesItsCellDeafUntilItsPictureHasGrownBack) {
  DressUpRun run;
  run.open();
  const Point at = run.takeOut(kFreeShirt);
  run.move(at.x + 40, at.y + 40);
  // A second finger on the emptied cell takes nothing out.
  auto& input = run.engine().input();
  input.touch(engine::TouchPhase::Began, at.x, at.y, 1);
  input.touch(engine::TouchPhase::Moved, at.x + 8, at.y, 1);
  input.touch(engine::TouchPhase::Ended, at.x + 8, at.y, 1);
  EXPECT_EQ(run.count("clothes_1"), 1);
  run.release(at.x + 40, at.y + 40);  // over the menu: outside every drop rectangle
  run.wait(DressUpRun::kFrame);
  EXPECT_TRUE(run.cell(kFreeShirt)->behavior);
  run.wait(700);
  EXPECT_FALSE(run.cell(kFreeShirt)->behavior);
  EXPECT_TRUE(run.cell(kFreeShirt)->sprite->isVisible);
  run.dragOut(kFreeShirt, {135, 194});
  EXPECT_EQ(run.slotted(), std::vector<int>{kFreeShirt});
}

TEST(DecorationDrop, APieceSnapsWhenItsPointLiesInTheRectangleEdgesIncluded) {
  struct Case {
    const char* name;
    double dx, dy;  // from the rectangle's centre, in halves of the bare scarecrow's size
    double px = 0;  // and a further pixel offset
    bool snaps;
  };
  const std::vector<Case> cases = {
      {"centre", 0, 0, 0, true},
      {"on the left edge", -1, 0, 0, true},
      {"one pixel beyond the left edge", -1, 0, -1, false},
      {"on the right edge", 1, 0, 0, true},
      {"on the top edge", 0, -1, 0, true},
      {"one pixel above the top edge", 0, -1, -1, false},
      {"on the top-left corner", -1, -1, 0, true},
      {"far beside the scarecrow", -1.5, -0.5, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DressUpRun run;
    run.open();
    const double w = run.view().flower->width(), h = run.view().flower->height();
    const bool vertical = c.dy != 0;
    const Point p{135 + c.dx * w / 2 + (vertical ? 0 : c.px), 194 + c.dy * h / 2 + (vertical ? c.px : 0)};
    run.dragOut(kFreeShirt, p);
    auto& slots = run.view().slots();
    EXPECT_EQ(slots.contains("cloth"), c.snaps);
    EXPECT_EQ(run.view().numPlaced, c.snaps ? 1 : 0);
    EXPECT_EQ(run.node("puff").is_null(), c.snaps);
    const auto piece = run.node("clothes_1");
    ASSERT_FALSE(piece.is_null());
    if (c.snaps) {
      EXPECT_DOUBLE_EQ(slots.at("cloth")->image->x, 134);
      EXPECT_DOUBLE_EQ(slots.at("cloth")->image->y, 127);
    } else {
      EXPECT_FALSE(piece["visible"].get<bool>());  // gone: faded at once, hidden with the cell's regrowth
    }
    // Either way the cell gives the item again.
    EXPECT_FALSE(run.cell(kFreeShirt)->behavior);
    EXPECT_TRUE(run.cell(kFreeShirt)->sprite->isVisible);
  }
}

TEST(DecorationDrop, ReplacingRemovingAndDroppingBackAPlacedPiece) {
  DressUpRun run;
  run.open();
  run.dragOut(kFreeShirt, {135, 194});
  auto first = run.view().slots().at("cloth");

  // Back onto the scarecrow: it snaps into its slot again.
  const auto& b = first->image->contentBounds();
  const Point grab{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  run.drag(grab.x, grab.y, grab.x + 30, grab.y + 40, 300);
  run.wait(100);
  EXPECT_EQ(run.view().slots().at("cloth"), first);
  EXPECT_DOUBLE_EQ(first->image->x, 134);
  EXPECT_DOUBLE_EQ(first->image->y, 127);

  // A second shirt takes the slot; the first one is gone, the count stays.
  run.dragOut(kOtherFreeShirt, {130, 200});
  EXPECT_EQ(run.slotted(), std::vector<int>{kOtherFreeShirt});
  EXPECT_TRUE(first->image->removed());
  EXPECT_EQ(run.view().numPlaced, 1);

  // Dragged off and let go beside the scarecrow: a puff, the count falls, the cell stays as it is.
  const auto second = run.view().slots().at("cloth");
  const auto& b2 = second->image->contentBounds();
  const Point grab2{(b2.xMin + b2.xMax) / 2, b2.yMin + 10};
  run.drag(grab2.x, grab2.y, 8, 20, 300);
  run.wait(700);
  EXPECT_TRUE(run.view().slots().empty());
  EXPECT_EQ(run.view().numPlaced, 0);
  EXPECT_FALSE(run.node("puff").is_null());
  EXPECT_DOUBLE_EQ(second->image->alpha, 0.001);
  EXPECT_FALSE(run.cell(kOtherFreeShirt)->behavior);
  EXPECT_TRUE(run.cell(kOtherFreeShirt)->sprite->isVisible);
}

// --- locks and the coin shop -------------------------------------------------------------------------

TEST(DecorationLocks, ALockedCellOpensTheShopOncePerTouchAndGivesNoPiece) {
  struct Case {
    const char* name;
    const char* edition;
    int row;
    std::vector<Point> moves;  // displacements; none: a tap
    int openings;
    bool piece;
  };
  const std::vector<Case> cases = {
      {"a tap on a locked item", "play", kSoldShirt, {}, 1, false},
      {"a short slide: the tap ending it opens no second shop", "play", kSoldShirt, {{6, 0}}, 1, false},
      {"a long slide of many moves",
       "play",
       kSoldShirt,
       {{6, 0}, {12, 1}, {30, 2}, {60, 3}, {90, 2}},
       1,
       false},
      {"a slide that turns into a scroll", "play", kSoldShirt, {{6, 0}, {8, 30}}, 1, false},
      {"a tap on a free item", "play", kFreeShirt, {}, 0, false},
      {"a slide on a free item", "play", kFreeShirt, {{6, 0}, {40, 0}}, 0, true},
      {"without ads every item is free", "amazon", kSoldShirt, {{6, 0}, {40, 0}}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DressUpRun run(edition(c.edition));
    run.open();
    EXPECT_EQ(run.cell(c.row)->lockVisible(), std::string(c.edition) == "play" && c.row == kSoldShirt);
    // Low in the menu and on the lower part of the picture: beside the frame of the shop that opens.
    const Point centre = run.showCell(c.row, 0.85);
    const Point at{centre.x, centre.y + 20};
    run.touch(at.x, at.y);
    Point last = at;
    for (const Point& d : c.moves) {
      last = {at.x + d.x, at.y + d.y};
      run.move(last.x, last.y);
    }
    run.release(last.x, last.y);
    run.wait(600);
    EXPECT_EQ(run.shopOpenings(), c.openings);
    EXPECT_EQ(run.overlay(), c.openings ? UseNowScene::kName : "");
    EXPECT_EQ(run.cell(c.row)->behavior, false);
    EXPECT_EQ(!run.node(c.row == kFreeShirt ? "clothes_1" : "clothes_2").is_null(), c.piece);
    if (c.openings) {
      EXPECT_EQ(run.node("item")["image"], "images/UI/use_clothes_2.png");
      EXPECT_EQ(run.node("price")["text"], "5");
    }
  }
}

TEST(DecorationLocks, BuyingUnlocksTheRowForTheVisitAndSavesTheCoins) {
  DressUpRun run;
  run.game->global.score = 7;
  run.open();
  run.buyFromShop(kSoldShirt);
  EXPECT_EQ(run.scene->coinOverlaysShown, 1);
  EXPECT_EQ(run.overlay(), "");
  EXPECT_EQ(run.game->global.score, 2);
  EXPECT_EQ(run.profile_file()["M.score"], 2);
  EXPECT_EQ(run.scene->coinUi->text->text(), "2");  // the hidden counter shows the new total once back
  EXPECT_FALSE(run.cell(kSoldShirt)->lockVisible());
  EXPECT_TRUE(run.scene->doneButton->isVisible);
  EXPECT_FALSE(run.scene->doneButton->clicked);

  run.dragOut(kSoldShirt, {135, 194});
  EXPECT_EQ(run.slotted(), std::vector<int>{kSoldShirt});

  // Closed and opened again in the visit: still free. A new visit: locked again.
  run.key("back");
  run.wait(100);
  run.open();
  EXPECT_EQ(run.cell(kSoldShirt)->lock, nullptr);
  run.key("back");
  run.engine().scenes().gotoScene("scripts.other.FarmPuzzleScene");
  run.wait(500);
  run.engine().scenes().gotoScene(dress_up_test::DressUpScene::kName);
  run.wait(500);
  run.open();
  EXPECT_TRUE(run.cell(kSoldShirt)->lockVisible());
  EXPECT_EQ(run.game->global.score, 2);
}

TEST(DecorationLocks, TooFewCoinsLeaveTheRowLocked) {
  DressUpRun run;
  run.game->global.score = 3;
  run.open();
  run.buyFromShop(kSoldShirt);
  EXPECT_EQ(run.overlay(), EarnMoreScene::kName);
  EXPECT_FALSE(run.scene->doneButton->isVisible);  // hidden while a coin overlay is up
  run.tapNode("close");
  run.wait(600);
  EXPECT_EQ(run.overlay(), "");
  EXPECT_EQ(run.game->global.score, 3);
  EXPECT_TRUE(run.cell(kSoldShirt)->lockVisible());
  EXPECT_TRUE(run.scene->doneButton->isVisible);
}

// A member whose locks follow their rows (as the bouquet's do), over the same scene.
class RowLockedMenu : public scripts::DecorationMenu {
 public:
  RowLockedMenu(game::Game& game, scripts::DecorationHost host)
      : DecorationMenu(game, rowLockedMember(),
                       {{"menu_clothes_1", "cloth", false, 0},
                        {"menu_clothes_3", "cloth", true, 5},
                        {"menu_clothes_4", "cloth", false, 5}}),
        host_(host) {}
  static Member rowLockedMember() {
    Member m;
    m.tag = "row-locked";
    m.folder = "images/scene_2_2/";
    m.restackOrder = {"cloth"};
    m.menuBackground = "images/scene_2_2/menu.png";
    m.gap = 4;
    m.firstScrollY = -100;
    m.firstScrollDeferred = true;
    m.locksFollowRows = true;
    m.slotSound = "flower_decoration";
    return m;
  }
  void updateProgress() override {}
  bool lockShown(int index) const {
    for (const auto& obj : menu->data)
      if (auto c = std::dynamic_pointer_cast<scripts::DecorationCell>(obj); c && c->index == index)
        return c->lockVisible();
    return false;
  }

 protected:
  scripts::DecorationHost* host() override { return &host_; }
  engine::Group& parent() const override { return *host_.scene.view; }
  engine::Point menuPosition() const override { return {364, 160}; }
  engine::Bounds scrollArea(const engine::Image& background) const override {
    return background.contentBounds();
  }
  std::vector<std::pair<std::string, scripts::DropRect>> dropRects() const override {
    return {{"cloth", {135, 181, 90, 120}}};
  }
  engine::Point slotPosition(const scripts::DecorationPiece&) const override { return {134, 180}; }

 private:
  scripts::DecorationHost host_;
};

TEST(DecorationLocks, WhereLocksFollowTheRowsABoughtRowStaysFreeForTheRun) {
  DressUpRun run;
  auto& scene = *run.scene;
  RowLockedMenu member(*run.game, {scene, scene.unlockedItems});
  member.createMenu();
  member.createPositionDetectors();
  EXPECT_DOUBLE_EQ(member.menu->view->getContentPosition().y, 0);  // the first scroll waits a 0 ms timer
  run.wait(DressUpRun::kFrame);
  EXPECT_DOUBLE_EQ(member.menu->view->getContentPosition().y, -100);
  EXPECT_FALSE(member.lockShown(1));
  EXPECT_TRUE(member.lockShown(2));
  EXPECT_FALSE(member.lockShown(3));  // priced, but its row is not locked

  member.onPurchaseItem(2);
  EXPECT_FALSE(member.lockShown(2));
  EXPECT_EQ(scene.unlockedItems, std::set<int>{2});

  // A later visit: the scene has emptied its unlocks, the menu is built again.
  scene.unlockedItems.clear();
  member.menu->view->removeSelf();
  member.menuBack->removeSelf();
  member.createMenu();
  EXPECT_FALSE(member.lockShown(2));

  // A piece taken out rides the finger without an offset and snaps into its slot.
  run.wait(DressUpRun::kSettleMs);
  const auto b = member.menu->data.front()->contentBounds();
  const Point at{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  run.touch(at.x, at.y);
  run.move(at.x + 6, at.y);
  run.move(129, 181);
  run.release(129, 181);
  ASSERT_TRUE(member.slots().contains("cloth"));
  EXPECT_DOUBLE_EQ(member.slots().at("cloth")->image->x, 134);
  EXPECT_DOUBLE_EQ(member.slots().at("cloth")->image->y, 180);
}

// --- the back key --------------------------------------------------------------------------------------

TEST(DecorationBackKey, ClosesTheShopFirstThenTheView) {
  DressUpRun run;
  run.open();
  const Point sold = run.showCell(kSoldShirt);
  run.tap(sold.x, sold.y);
  run.wait(600);
  ASSERT_EQ(run.overlay(), UseNowScene::kName);

  run.key("back");
  run.wait(600);
  EXPECT_EQ(run.overlay(), "");
  EXPECT_TRUE(run.view().isOpen());
  EXPECT_TRUE(run.scene->doneButton->isVisible);

  run.key("back");
  run.wait(100);
  EXPECT_FALSE(run.view().isOpen());
  EXPECT_TRUE(run.node("scarecrowView").is_null());
  EXPECT_TRUE(run.scene->homeButton->isVisible);
  EXPECT_TRUE(run.scene->coinUi->isVisible);
  EXPECT_FALSE(run.scene->doneButton->isVisible);
  EXPECT_EQ(run.view().menu, nullptr);
}

TEST(DecorationBackKey, ClosingWhileAFreshPieceIsDueBackLeavesNothingBehind) {
  DressUpRun run;
  run.open();
  run.takeOut(kFreeShirt);
  run.move(20, 40);
  run.release(20, 40);  // beside the scarecrow: its cell grows back 500 ms later
  run.wait(100);
  run.key("back");
  run.wait(1000);
  EXPECT_FALSE(run.view().isOpen());
  // The scarecrow answers again and the view comes back whole.
  run.open();
  EXPECT_TRUE(run.view().isOpen());
  EXPECT_FALSE(run.cell(kFreeShirt)->behavior);
  EXPECT_TRUE(run.cell(kFreeShirt)->sprite->isVisible);
  EXPECT_EQ(run.count("clothes_1"), 0);
}

}  // namespace
