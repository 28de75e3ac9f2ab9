// The drag item under a scripted finger: the object follows the finger's travel from where the drag
// started (keeping any offset the owner sets), a cancelled touch ends like a lifted one, and a disabled
// item hears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TrunelLib/kids-kit/Item.h"
#include "tests/game/TrunelLib/ToolkitHarness.h"

namespace TrunelLib::kids_kit {
namespace {

// Each callback appends one text line to calls, so a test can compare what the item reported, and
// in which order, with a single list.
class ItemTest : public ::testing::Test {
 protected:
  ItemTest() {
    tool = h.engine.stage().newRect(nullptr, 100, 100, 40, 40);
    item = Item::create(h.engine, tool);
    item->onTouched = [this](double x, double y) { calls.push_back("touched " + point(x, y)); };
    item->onMoved = [this](double ox, double oy, double nx, double ny) {
      calls.push_back("moved " + point(ox, oy) + " -> " + point(nx, ny));
    };
    item->onReleased = [this](double x, double y) { calls.push_back("released " + point(x, y)); };
  }
  static std::string point(double x, double y) {
    return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  }

  // Members are destroyed from the last to the first, so the item and the tool go before the
  // harness whose engine they were made with.
  testing::ToolkitHarness h;
  std::shared_ptr<engine::Rect> tool;
  std::shared_ptr<Item> item;
  std::vector<std::string> calls;
};

TEST_F(ItemTest, TheObjectFollowsTheFingersTravel) {
  struct Case {
    const char* name;
    double grabX, grabY;   // where the finger comes down on the tool
    bool snapAboveFinger;  // the owner's onTouched puts the tool 20 above the finger
    double endX, endY;     // where the finger ends
    double toolX, toolY;   // where the tool ends
  };
  // Off centre, the finger travels from (110, 90) to (210, 190), so the tool goes from (100, 100)
  // to (200, 200). Snapped, it first jumps to (110, 70), and the same travel of (100, 100) takes
  // it to (210, 170).
  const std::vector<Case> cases = {
      {"grabbed at its centre", 100, 100, false, 200, 150, 200, 150},
      {"grabbed off centre keeps the grip", 110, 90, false, 210, 190, 200, 200},
      {"snapped above the finger stays above it", 110, 90, true, 210, 190, 210, 170},
      {"dragged back where it came from", 100, 100, false, 100, 100, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool->x = 100;
    tool->y = 100;
    item->onTouched = [&](double x, double y) {
      if (!c.snapAboveFinger) return;
      tool->x = x;
      tool->y = y - 20;
      // The drag adds the finger's travel to xStart and yStart, so the owner has to write the new
      // place there as well; moving the tool alone would last only until the next move.
      item->xStart = tool->x;
      item->yStart = tool->y;
    };
    h.touch(c.grabX, c.grabY);
    h.dragTo(c.grabX, c.grabY, c.endX, c.endY, 300);
    EXPECT_DOUBLE_EQ(tool->x, c.toolX);
    EXPECT_DOUBLE_EQ(tool->y, c.toolY);
    h.release(c.endX, c.endY);
    // An empty xStart means that no drag is under way, so the next case starts afresh.
    EXPECT_FALSE(item->xStart.has_value());
  }
}

TEST_F(ItemTest, ReportsEachPhaseWithTheOldAndNewPositions) {
  h.touch(100, 100);
  h.move(110, 105);
  h.move(130, 125);
  h.release(130, 125);
  // The second move starts at 110,105: the old position is that of the previous move, not of the
  // touch.
  EXPECT_EQ(calls, (std::vector<std::string>{"touched 100,100", "moved 100,100 -> 110,105",
                                             "moved 110,105 -> 130,125", "released 130,125"}));
}

TEST_F(ItemTest, TheFocusKeepsTheDragOffTheObjectsArea) {
  h.touch(100, 100);
  h.move(400, 300);  // far off the tool's first place: the focus carries the touch
  h.move(450, 10);
  EXPECT_DOUBLE_EQ(tool->x, 450);
  EXPECT_DOUBLE_EQ(tool->y, 10);
  EXPECT_EQ(h.engine.input().focus(), tool.get());
  h.release(450, 10);
  EXPECT_EQ(h.engine.input().focus(), nullptr);
}

TEST_F(ItemTest, ACancelledTouchEndsTheDragLikeALiftedOne) {
  h.touch(100, 100);
  h.move(150, 100);
  // The cancel passes no position, so the release has to report the last one the drag knew,
  // 150,100.
  h.engine.input().cancelAll();
  EXPECT_EQ(calls.back(), "released 150,100");
  EXPECT_FALSE(item->xStart.has_value());
  EXPECT_FALSE(item->yStart.has_value());
  EXPECT_EQ(h.engine.input().focus(), nullptr);
}

TEST_F(ItemTest, MovesWithoutADragMoveNothingButAnyEndIsReported) {
  // Handed straight to the item, past the stage's hit test. The event carries a start of its own,
  // yet without a touch on the item there is no drag to continue.
  item->touch({.phase = engine::TouchPhase::Moved, .x = 300, .y = 300, .xStart = 100, .yStart = 100});
  EXPECT_DOUBLE_EQ(tool->x, 100);
  EXPECT_TRUE(calls.empty());
  // A finger that came down elsewhere and is lifted over the tool.
  h.touch(300, 300);
  h.move(100, 100);
  h.release(100, 100);
  EXPECT_EQ(calls, (std::vector<std::string>{"released 100,100"}));
  EXPECT_DOUBLE_EQ(tool->x, 100);
}

TEST_F(ItemTest, ATouchObjectOfItsOwnMovesBothToTheSamePlace) {
  const auto handle = h.engine.stage().newRect(nullptr, 300, 200, 20, 20);
  const auto picture = h.engine.stage().newRect(nullptr, 50, 50, 20, 20);
  // The picture starts 250 left of the handle and 150 above it. That gap is not kept: both end on
  // the handle's place.
  const auto handled = Item::create(h.engine, picture, handle);
  h.touch(300, 200);
  h.dragTo(300, 200, 320, 260, 200);
  EXPECT_DOUBLE_EQ(handle->x, 320);
  EXPECT_DOUBLE_EQ(handle->y, 260);
  EXPECT_DOUBLE_EQ(picture->x, 320);
  EXPECT_DOUBLE_EQ(picture->y, 260);
  h.release(320, 260);
}

TEST_F(ItemTest, EveryPhaseIsConsumed) {
  const auto beneath = h.engine.stage().newRect(nullptr, 100, 100, 200, 200);
  beneath->toBack();
  int heardBeneath = 0;
  // The comma counts the event and then answers true, so this listener would consume whatever got
  // past the item.
  beneath->addTouchListener([&](const engine::TouchEvent&) { return ++heardBeneath, true; });
  h.touch(100, 100);
  h.move(105, 105);
  h.release(105, 105);
  EXPECT_EQ(heardBeneath, 0);
}

TEST_F(ItemTest, ADisabledItemHearsNothingAndDropsTheFocus) {
  h.touch(100, 100);
  h.move(120, 100);
  item->disableTouch();
  EXPECT_EQ(h.engine.input().focus(), nullptr);
  EXPECT_EQ(h.printedCount("disable touch, obj, listener: "), 1);
  // Drops the lines of the drag so far, so that anything found later would have come from the
  // disabled item.
  calls.clear();
  h.release(120, 100);
  h.touch(120, 100);
  h.move(200, 200);
  h.release(200, 200);
  EXPECT_TRUE(calls.empty());
  EXPECT_DOUBLE_EQ(tool->x, 120);

  item->enableTouch();
  h.touch(120, 100);
  h.release(120, 100);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(item->toString(), "Item Instance: " + std::to_string(item->id));
}

}  // namespace
}  // namespace TrunelLib::kids_kit
