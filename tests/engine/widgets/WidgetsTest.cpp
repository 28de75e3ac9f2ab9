/*
 * Drives scroll views and buttons with simulated touches and checks where the content stands,
 * which image shows and which phases the listeners hear. The fixture supplies the engine, the
 * stage and the helpers that move a finger or let time pass. Cases that run in a loop remove their
 * view at the end of each round, so the next touch meets only the new one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "support/EngineFixture.h"

namespace {

using engine::TouchEvent;
using engine::TouchPhase;

class WidgetsTest : public testing_support::EngineFixture {
 protected:
  // The content is 1000 wide in a view 480 wide and scrolls sideways only, so its position rests
  // between 0 and 480 - 1000 = -520. A phases vector, when given, must outlive the view, as the
  // listener writes through the pointer.
  std::shared_ptr<engine::ScrollView> view(bool bounce, std::vector<std::string>* phases = nullptr) {
    engine::ScrollViewOptions o;
    o.scrollWidth = 1000;
    o.verticalScrollDisabled = true;
    o.isBounceEnabled = bounce;
    if (phases) o.listener = [phases](const engine::ScrollEvent& e) { phases->push_back(e.phase); };
    return engine::ScrollView::create(engine(), o);
  }
};

// A child that keeps its touch hands it to the view once the finger has gone more than 5 units
// sideways: it hears "cancelled" and nothing after, and the view scrolls with the finger from there,
// whether the child consumes that move or lets it pass.
TEST_F(WidgetsTest, ScrollViewTakesOverAChildsTouchPastItsThreshold) {
  for (const bool consumes : {true, false}) {
    std::vector<std::string> scroll;
    auto v = view(false, &scroll);
    auto child = stage().newRect(nullptr, 100, 100, 50, 50);
    v->insert(child);
    std::vector<std::string> heard;
    child->addTouchListener([&](const TouchEvent& e) {
      heard.push_back(engine::to_string(e.phase));
      if (e.phase == TouchPhase::Began) engine().input().setFocus(child.get(), e.id);
      // A move to 104 is 4 units from the start and stays with the child; the move to 110 is 10
      // units away and hands the touch over.
      if (e.phase == TouchPhase::Moved && std::abs(e.x - e.xStart) > 5) {
        v->takeFocus(e);
        return consumes;
      }
      return true;
    });
    touch(100, 100);
    move(104, 100);
    EXPECT_EQ(v->getContentPosition().x, 0) << "within the threshold the child has the touch";
    move(110, 100);
    EXPECT_EQ(v->getContentPosition().x, 0) << "the take-over does not jump";
    move(60, 100);
    // The distance counts from the take-over at 110, not from the first touch at 100: 60 - 110 =
    // -50.
    EXPECT_EQ(v->getContentPosition().x, -50);
    release(60, 100);
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "moved", "moved", "cancelled"})) << consumes;
    EXPECT_EQ(scroll.front(), "began");
    EXPECT_EQ(scroll.back(), "ended");
    EXPECT_EQ(engine().input().focus(), nullptr);
    v->removeSelf();
  }
}

TEST_F(WidgetsTest, ScrollViewEndsWithAndWithoutBounce) {
  struct Case {
    bool bounce;
    // The finger's sideways travel. Without bounce the content stops at its limit; with it, travel
    // past the limit counts half, so -600 goes 80 beyond -520 and shows -520 - 40 = -560.
    double dx;
    double whileHeld, afterwards;
  } cases[] = {
      {false, 40, 0, 0},          // held at its start
      {true, 40, 20, 0},          // follows half-way and springs back
      {false, -900, -520, -520},  // held at its far end: 480 - 1000
      {true, -600, -560, -520},   // 520 + 80 / 2
  };
  for (const Case& c : cases) {
    auto v = view(c.bounce);
    touch(240, 160);
    move(240 + c.dx, 160);
    EXPECT_EQ(v->getContentPosition().x, c.whileHeld) << c.bounce << " " << c.dx;
    release(240 + c.dx, 160);
    // Time enough for a bounce to finish, so that the resting position is what gets checked.
    wait(1000);
    EXPECT_NEAR(v->getContentPosition().x, c.afterwards, 1e-6) << c.bounce << " " << c.dx;
    v->removeSelf();
  }
}

TEST_F(WidgetsTest, ScrollToPositionGlidesAndCompletes) {
  auto v = view(false);
  bool done = false;
  v->scrollToPosition(-200, std::nullopt, 400, [&] { done = true; });
  wait(200);
  EXPECT_LT(v->getContentPosition().x, -100) << "eased out: more than half-way at half-time";
  EXPECT_FALSE(done);
  // Brings the total to 450 ms, a little past the glide's 400, so the last step and the callback
  // have both run.
  wait(250);
  EXPECT_EQ(v->getContentPosition().x, -200);
  EXPECT_TRUE(done);
}

TEST_F(WidgetsTest, ImageButtonPressesReleasesAndDisables) {
  int presses = 0, releases = 0, below = 0;
  std::vector<std::string> phases;
  auto under = stage().newRect(nullptr, 200, 200, 100, 100);
  // The comma operator counts the touch and still returns true, so the rectangle consumes what
  // reaches it.
  under->addTouchListener([&](const TouchEvent& e) { return below += e.phase == TouchPhase::Began, true; });
  engine::ImageButtonOptions o;
  o.defaultFile = "images/UI/button_home.png";
  o.overFile = "images/UI/button_home.png";
  o.width = o.height = 40;
  o.listeners.onPress = [&](const engine::ButtonEvent&) { ++presses; };
  o.listeners.onRelease = [&](const engine::ButtonEvent&) { ++releases; };
  o.listeners.onEvent = [&](const engine::ButtonEvent& e) { phases.push_back(e.phase); };
  auto button = engine::ImageButton::create(engine(), o);
  button->x = button->y = 200;

  touch(200, 200);
  EXPECT_TRUE(button->overImage()->isVisible);
  EXPECT_FALSE(button->defaultImage()->isVisible);
  move(300, 300);  // off the button: the look lets go, the touch stays the button's
  EXPECT_FALSE(button->isPressed());
  // Coming back before lifting makes it a release again; the excursion shows only as "moved"
  // phases, with no "cancelled".
  move(205, 205);
  release(205, 205);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "moved", "ended"}));

  touch(200, 200);
  release(300, 300);  // lifted outside: no release
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(button->defaultImage()->isVisible);

  button->setEnabled(false);
  tap(200, 200);
  // The second press came from the touch lifted outside, which counts as a press without a
  // release; the tap on the disabled button adds none.
  EXPECT_EQ(presses, 2);
  // Only that last tap reached the rectangle, so the enabled button had kept the earlier touches
  // to itself.
  EXPECT_EQ(below, 1) << "a disabled button lets the touch through";
}

TEST_F(WidgetsTest, PushButtonCallsOnRelease) {
  int released = 0;
  engine::PushButtonOptions o;
  o.label = "Load interstitial";
  o.listeners.onRelease = [&](const engine::ButtonEvent&) { ++released; };
  auto button = engine::PushButton::create(engine(), o);
  button->x = 75;
  button->y = 15;
  tap(75, 15);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(button->label()->text(), "Load interstitial");
}

}  // namespace
