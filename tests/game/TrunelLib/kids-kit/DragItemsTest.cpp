// The further drag items under a scripted finger: the simple item's jump to the finger, the brush's
// strokes past its threshold, the rotating item's turn and its wrap at 180 degrees, and the pulled
// object's tremble and pull-out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/TrunelLib/DragableObject.h"
#include "game/TrunelLib/MyClass.h"
#include "game/TrunelLib/kids-kit/BrushItem.h"
#include "game/TrunelLib/kids-kit/ItemRotating.h"
#include "game/TrunelLib/kids-kit/SimpleItem.h"
#include "tests/game/TrunelLib/ToolkitHarness.h"

namespace TrunelLib::kids_kit {
namespace {

using TrunelLib::testing::ToolkitHarness;

TEST(DragItems, EveryClassLabelsItselfWithARandomId) {
  ToolkitHarness h;
  auto rect = h.engine.stage().newRect(nullptr, 0, 0, 10, 10);
  const auto simple = SimpleItem::create(h.engine, rect);
  const auto brush = BrushItem::create(h.engine, rect);
  const auto rotating = ItemRotating::create(h.engine, rect);
  const auto carrot = DragableObject::create(h.engine, rect);
  const auto plain = MyClass::create(h.engine.random());
  const std::vector<std::pair<std::string, int>> labels = {{simple->toString(), simple->id},
                                                           {brush->toString(), brush->id},
                                                           {rotating->toString(), rotating->id},
                                                           {carrot->toString(), carrot->id},
                                                           {plain->toString(), plain->id}};
  // In the same order as labels, since the loop pairs them by index. The text does not always
  // match the class: BrushItem calls itself Item and DragableObject calls itself DragableCarrot.
  const std::vector<std::string> prefixes = {
      "SimpleItem Instance: ", "Item Instance: ", "ItemRotating Instance: ", "DragableCarrot Instance: ",
      "MyClass Instance: "};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].first, prefixes[i] + std::to_string(labels[i].second));
    EXPECT_GE(labels[i].second, 1);
    EXPECT_LE(labels[i].second, 1'000'000);
  }
}

TEST(DragItems, ASimpleItemPutsItsAnchorUnderTheFingerAtTheFirstMove) {
  ToolkitHarness h;
  auto sprite = h.engine.stage().newRect(nullptr, 100, 100, 40, 40);
  auto item = SimpleItem::create(h.engine, sprite);
  std::vector<std::string> calls;
  item->onTouched = [&] { calls.push_back("touched"); };
  // Receives the old and the new position of the sprite, so the first move reports the whole jump
  // from 100 to 119, not the finger's single step.
  item->onMoved = [&](double ox, double, double nx, double) {
    calls.push_back("moved " + std::to_string(int(ox)) + "->" + std::to_string(int(nx)));
  };
  item->onReleased = [&](double x, double) { calls.push_back("released " + std::to_string(int(x))); };
  // The finger lands 18 pixels from the sprite's centre. An item that kept this offset would go to
  // 101 on the next move; this one goes to 119.
  h.touch(118, 118);  // near its corner
  h.move(119, 118);
  EXPECT_EQ(sprite->x, 119);
  EXPECT_EQ(sprite->y, 118);
  // A cancelled touch has to end the drag like a lifted finger, including the call to onReleased.
  h.engine.input().touch(engine::TouchPhase::Cancelled, 119, 118);
  EXPECT_EQ(calls, (std::vector<std::string>{"touched", "moved 100->119", "released 119"}));
  item->disableTouch();
  h.touch(119, 118);
  h.move(150, 150);
  EXPECT_EQ(sprite->x, 119);
  item->enableTouch();
  h.move(125, 125);  // followed even without having seen the touch begin
  EXPECT_EQ(sprite->x, 125);
}

TEST(DragItems, ABrushDrawsOnlyOnceTheStrokeIsLongerThanItsThreshold) {
  struct Case {
    double dx;
    bool draws;
  };
  // The limit itself does not draw: a stroke of exactly 10 stays silent while 10.1 draws, and so
  // does -10.1, because the distance counts and not its sign.
  const std::vector<Case> cases = {{10, false}, {10.1, true}, {-10.1, true}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    ToolkitHarness h;
    auto brush = h.engine.stage().newRect(nullptr, 100, 100, 40, 40);
    auto item = BrushItem::create(h.engine, brush);
    std::vector<double> strokes;
    item->draw = [&](double ox, double, double nx, double) { strokes.push_back(nx - ox); };
    h.touch(100, 100);
    // The stroke is made in two halves. For 10.1 the first move covers 5.05 and stays below the
    // threshold; the second passes it and reports only its own 5.05.
    h.move(100 + c.dx / 2, 100);
    h.move(100 + c.dx, 100);
    EXPECT_EQ(strokes.size(), c.draws ? 1u : 0u);
    if (c.draws) {
      EXPECT_DOUBLE_EQ(strokes[0], c.dx / 2);  // the last move's stretch only
    }
    h.release(100 + c.dx, 100);
    // The start point is cleared on release, so the next stroke is measured from its own
    // beginning.
    EXPECT_FALSE(item->xStart);
  }
  ToolkitHarness h;
  auto item = BrushItem::create(h.engine, h.engine.stage().newRect(nullptr, 0, 0, 4, 4));
  item->setThreshold(20);
  // The threshold is stored squared, so 20 becomes 400; code that reads this field must compare it
  // with a squared distance.
  EXPECT_EQ(item->thresholdSq, 400);
}

TEST(DragItems, ARotatingItemTurnsWithTheFingerAndWrapsOnceIntoPlusMinus180) {
  struct Case {
    double startRotation;
    double fingerAngle;  // where the finger ends, seen from the centre (it starts straight to the right)
    double rotation, delta;
  };
  const std::vector<Case> cases = {
      {0, 90, 90, 90},      // straight below
      {170, 20, -170, 20},  // past 180 it comes back from -180
      {-170, -20, 170, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startRotation);
    ToolkitHarness h;
    auto wheel = h.engine.stage().newCircle(nullptr, 100, 100, 60);
    wheel->rotation = c.startRotation;
    auto item = ItemRotating::create(h.engine, wheel);
    std::vector<double> deltas;
    item->rotateListener = [&](double d) { deltas.push_back(d); };
    // The touch starts straight to the right of the centre, at angle 0, so the finger's final
    // angle is also the whole turn. y grows downwards, which puts 90 degrees below the centre.
    const double a = c.fingerAngle * std::numbers::pi / 180;
    h.touch(150, 100);
    h.move(100 + 50 * std::cos(a), 100 + 50 * std::sin(a));
    EXPECT_NEAR(wheel->rotation, c.rotation, 0.1);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_NEAR(deltas[0], c.delta, 0.1);
    EXPECT_EQ(h.engine.input().focus(), nullptr);  // it takes no focus
  }
}

// Shared setup for the pulled object. The harness is declared before the carrot and so is
// destroyed after it.
class CarrotTest : public ::testing::Test {
 protected:
  // Puts a new carrot at 100, 200 and counts pull-outs in pulled. With the limit of 100 given
  // here, the tests expect none at y 150 and one at y 99. An empty flag leaves that direction to
  // the item's default.
  std::shared_ptr<DragableObject> make(std::optional<bool> horizontal, std::optional<bool> vertical) {
    carrot = h.engine.stage().newRect(nullptr, 100, 200, 20, 60);
    auto item = DragableObject::create(h.engine, carrot, 100, horizontal, vertical);
    item->pullOutCallback = [this] { ++pulled; };
    return item;
  }
  ToolkitHarness h;
  std::shared_ptr<engine::Rect> carrot;
  int pulled = 0;
};

TEST_F(CarrotTest, AHeldCarrotTremblesAboutItsStartUntilItIsPulledOut) {
  auto item = make(std::nullopt, std::nullopt);
  h.touch(100, 200);
  double lowest = 100, highest = 100;
  // Enough frames to see the tremble move: x must stay within 3 of its start, and the smallest and
  // largest values must differ.
  for (int i = 0; i < 40; ++i) {
    h.frame();
    lowest = std::min(lowest, carrot->x);
    highest = std::max(highest, carrot->x);
  }
  EXPECT_GE(lowest, 97);
  EXPECT_LE(highest, 103);
  EXPECT_LT(lowest, highest);  // it did tremble
  // The offsets are whole pixels, so x has no fractional part.
  EXPECT_EQ(carrot->x - std::floor(carrot->x), 0);

  h.move(100, 150);
  EXPECT_EQ(carrot->y, 150);
  EXPECT_EQ(pulled, 0);
  h.move(100, 160);  // never pushed back down
  EXPECT_EQ(carrot->y, 150);
  h.move(100, 99);
  EXPECT_EQ(carrot->y, 99);
  EXPECT_EQ(pulled, 1);
  const double x = carrot->x;
  h.wait(300);
  EXPECT_EQ(carrot->x, x);  // the trembling stopped
  h.move(100, 120);         // still up there: told again
  EXPECT_EQ(pulled, 2);
  EXPECT_EQ(carrot->y, 99);
}

TEST_F(CarrotTest, ItsFlagsChooseTheDirectionsItFollows) {
  struct Case {
    std::optional<bool> horizontal, vertical;
    double x, y;
    int pulled;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, 130, 90, 1},  // both by default
      {false, true, 100, 90, 1},
      {true, false, 130, 200, 0},
      {false, false, 100, 200, 0},  // it only trembles
  };
  for (const auto& c : cases) {
    // The fixture and its harness last through all the cases, so the counter has to be reset by
    // hand.
    pulled = 0;
    auto item = make(c.horizontal, c.vertical);
    h.touch(100, 200);
    // Without the vertical direction y stays at 200, so the same finger movement does not pull the
    // carrot out.
    h.move(130, 90);
    EXPECT_EQ(carrot->x, c.x);
    EXPECT_EQ(carrot->y, c.y);
    EXPECT_EQ(pulled, c.pulled);
    h.engine.input().touch(engine::TouchPhase::Cancelled, 130, 90);
    const double rest = carrot->x;
    h.wait(200);
    EXPECT_EQ(carrot->x, rest);  // a cancelled touch ends the tremble as a lifted one does
    // Takes this carrot off the stage, so it is not left under the touch meant for the next one at
    // the same place.
    carrot->removeSelf();
  }
}

TEST_F(CarrotTest, TheTrembleEndsWithTheCarrotAndTheItemLivesAsLongAsIt) {
  // The test keeps no owning pointer to the item, only a weak one. That it has not expired shows
  // that something else keeps the item alive while the carrot exists.
  std::weak_ptr<DragableObject> weak = make(std::nullopt, std::nullopt);
  EXPECT_FALSE(weak.expired());
  h.touch(100, 200);
  h.wait(100);
  carrot->removeSelf();
  // The fixture's own pointer must go as well, or the carrot would outlive its removal from the
  // stage.
  carrot.reset();
  h.wait(100);
  EXPECT_TRUE(weak.expired());
  // No timer may remain, or the tremble would go on running after its carrot and item are gone.
  EXPECT_EQ(h.engine.timers().activeCount(), 0u);
}

}  // namespace
}  // namespace TrunelLib::kids_kit
