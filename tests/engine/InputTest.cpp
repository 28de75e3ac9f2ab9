/*
 * Drives touches into a small stage and checks which display objects hear them, and in what order.
 * Tests build an InputRig, place named rectangles, send phases through its input object and read
 * back the entries its listeners wrote. Those listeners share one vector, so a test clears it
 * before it checks a new sequence.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "StageHarness.h"
#include "engine/Input.h"

using namespace engine;

namespace {

struct InputRig : StageHarness {
  std::vector<std::string> heard;  // "name:phase" for touches, "name:tap" for taps

  // A listening rectangle; it consumes what it hears when `consume` says so.
  std::shared_ptr<Rect> listener(const char* name, double x, double y, double w, double h,
                                 bool consume = true, Group* parent = nullptr) {
    // x and y are the rectangle's centre: 50 by 50 at (100, 100) covers 75 to 125 on both axes.
    auto r = stage.newRect(parent, x, y, w, h);
    r->name = name;
    listen(*r, consume);
    return r;
  }
  void listen(DisplayObject& o, bool consume) {
    // The name is read when an event arrives, and the closure does not own the object.
    o.addTouchListener([this, &o, consume](const TouchEvent& e) {
      heard.push_back(o.name + ":" + to_string(e.phase));
      return consume;
    });
    o.addTapListener([this, &o, consume](const TapEvent&) {
      heard.push_back(o.name + ":tap");
      return consume;
    });
  }
  std::string joined() const {
    std::string s;
    for (const auto& h : heard) s += h + " ";
    return s;
  }
};

TEST(Input, HitTestingFollowsVisibilityAlphaAndHitTestable) {
  struct Case {
    const char* what;
    double alpha;
    bool visible, hit_testable, group_visible;
    bool hit;
  };
  const Case cases[] = {
      {"plain", 1, true, false, true, true},
      {"alpha 0.01 is still touchable", 0.01, true, false, true, true},
      {"alpha 0 is not", 0, true, false, true, false},
      {"alpha 0 but hit-testable", 0, true, true, true, true},
      {"invisible", 1, false, false, true, false},
      {"invisible but hit-testable", 1, false, true, true, true},
      {"in an invisible group", 1, true, false, false, false},
      {"hit-testable in an invisible group", 1, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputRig rig;
    auto g = rig.stage.newGroup();
    g->isVisible = c.group_visible;
    auto r = rig.listener("r", 100, 100, 50, 50, true, g.get());
    r->alpha = c.alpha;
    r->isVisible = c.visible;
    r->isHitTestable = c.hit_testable;
    // The point is 10 off the centre on each axis, well within the 25 allowed, so the flags alone
    // decide.
    rig.tap(110, 90);
    // A hit leaves three entries, began, ended and tap; a miss leaves none.
    EXPECT_EQ(rig.heard.size(), c.hit ? 3u : 0u) << rig.joined();
  }
}

TEST(Input, TouchesGoFrontToBackUntilConsumedThroughGroups) {
  InputRig rig;
  rig.listener("back", 100, 100, 100, 100, false);
  auto g = rig.stage.newGroup();
  g->name = "group";
  rig.listen(*g, false);
  rig.listener("middle", 100, 100, 100, 100, false, g.get());
  auto top = rig.listener("top", 100, 100, 100, 100, false, g.get());
  rig.input.touch(TouchPhase::Began, 100, 100);
  // Later siblings lie in front, so top precedes middle. The group is hit through its children and
  // hears the touch after them, before back behind it.
  EXPECT_EQ(rig.joined(), "top:began middle:began group:began back:began ");
  EXPECT_EQ(rig.input.hits(100, 100).size(), 4u);

  rig.heard.clear();
  // The rig's own listener on top still answers false, but one true among an object's listeners is
  // enough to stop the touch there.
  top->addTouchListener([](const TouchEvent&) { return true; });
  rig.input.touch(TouchPhase::Moved, 100, 100);
  EXPECT_EQ(rig.joined(), "top:moved ");
  // Outside every child the group is not hit either.
  EXPECT_TRUE(rig.input.hits(300, 300).empty());
}

TEST(Input, RotatedScaledCircularAndClippedHitAreas) {
  struct Case {
    const char* what;
    Point at;
    bool hit;
  };
  InputRig rig;
  // Turned by 90 degrees, the bar stands upright: x from 95 to 105, y from 50 to 150.
  auto tall = rig.listener("tall", 100, 100, 100, 10);
  tall->rotation = 90;
  auto wide = rig.listener("wide", 300, 50, 100, 10);
  wide->xScale = 2;
  // The diagonal points tell the circle from its 40 by 40 box: offsets of 14 and 14 lie about 19.8
  // from the centre, 17 and 17 about 24.0.
  auto round = rig.stage.newCircle(nullptr, 100, 250, 20);
  round->name = "round";
  rig.listen(*round, true);
  auto box = rig.stage.newContainer(nullptr, 50, 50);
  box->x = 350;
  box->y = 250;
  // The child spans x 250 to 450, but the container only 325 to 375, so (390, 250) is over the
  // child and still misses.
  rig.listener("clipped", 0, 0, 200, 200, true, box.get());
  const Case cases[] = {
      {"along a rotated rectangle", {100, 140}, true},
      {"across a rotated rectangle", {140, 100}, false},
      {"stretched rectangle's far end", {395, 50}, true},
      {"beyond it", {405, 50}, false},
      {"inside the radius", {114, 264}, true},
      {"in the box corner outside the radius", {117, 267}, false},
      {"inside the container", {370, 270}, true},
      {"child outside the container box", {390, 250}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!rig.input.hits(c.at.x, c.at.y).empty(), c.hit) << c.what;
  }
  tall->xScale = 0;  // collapsed: hits nothing
  EXPECT_TRUE(rig.input.hits(100, 100).empty());
}

TEST(Input, FocusKeepsATouchAndCanMoveMidTouch) {
  InputRig rig;
  auto a = rig.listener("a", 100, 100, 40, 40, false);
  auto b = rig.listener("b", 300, 100, 40, 40, false);
  a->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) rig.input.setFocus(a.get());
    // The event that triggers the hand-over is still a's alone; b hears from the next one on.
    if (e.phase == TouchPhase::Moved && e.x > 200) rig.input.setFocus(b.get());
    return true;
  });
  std::vector<Point> starts;
  b->addTouchListener([&](const TouchEvent& e) {
    starts.push_back({e.xStart, e.yStart});
    return true;
  });
  rig.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(rig.input.focus(), a.get());
  rig.input.touch(TouchPhase::Moved, 10, 10);    // off a: still a's
  rig.input.touch(TouchPhase::Moved, 250, 100);  // a hands the touch to b
  rig.input.touch(TouchPhase::Moved, 100, 100);  // over a, but b's now
  rig.input.touch(TouchPhase::Ended, 100, 100);
  EXPECT_EQ(rig.joined(), "a:began a:moved a:moved b:moved b:ended ");
  ASSERT_FALSE(starts.empty());
  // b never heard the began phase, yet its events carry the touch's own start, 100, not the
  // hand-over point, 250.
  EXPECT_DOUBLE_EQ(starts.front().x, 100);
  EXPECT_EQ(rig.input.focus(), nullptr);

  // Released focus: later phases are hit-tested again; an end over an object reaches it even though
  // the touch began elsewhere.
  rig.heard.clear();
  rig.input.touch(TouchPhase::Began, 100, 100);
  rig.input.setFocus(nullptr);
  rig.input.touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(rig.joined(), "a:began b:ended ");
}

TEST(Input, CancelAllEndsFocusedTouchesAndRemovedFocusFallsBackToHitTesting) {
  InputRig rig;
  auto a = rig.listener("a", 100, 100, 40, 40, false);
  rig.listener("under", 300, 100, 40, 40);
  a->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) rig.input.setFocus(a.get());
    return true;
  });
  rig.input.touch(TouchPhase::Began, 100, 100);
  rig.input.touch(TouchPhase::Moved, 300, 100);
  rig.input.cancelAll();
  EXPECT_EQ(rig.joined(), "a:began a:moved a:cancelled ");
  rig.input.cancelAll();  // nothing open any more
  EXPECT_EQ(rig.heard.size(), 3u);

  rig.heard.clear();
  rig.input.touch(TouchPhase::Began, 100, 100);
  // a still has focus here, so the end phase must find its target by position instead.
  a->removeSelf();
  rig.input.touch(TouchPhase::Ended, 300, 100);
  EXPECT_EQ(rig.joined(), "a:began under:ended ");
}

TEST(Input, TapsNeedAnEndNearTheStartAndRuntimeListenersHearTheRest) {
  InputRig rig;
  rig.listener("a", 100, 100, 100, 100, false);
  std::vector<std::string> runtime;
  rig.input.addRuntimeTouchListener([&](const TouchEvent& e) {
    runtime.push_back(to_string(e.phase));
    return true;
  });
  rig.input.touch(TouchPhase::Began, 100, 100);
  // The limit is inclusive: an end exactly kTapSlop away makes a tap, one unit more does not.
  rig.input.touch(TouchPhase::Ended, 100 + Input::kTapSlop, 100);
  rig.input.touch(TouchPhase::Began, 100, 100);
  rig.input.touch(TouchPhase::Ended, 100 + Input::kTapSlop + 1, 100);
  EXPECT_EQ(rig.joined(), "a:began a:ended a:tap a:began a:ended ");
  EXPECT_EQ(runtime.size(), 4u);
  rig.listener("eater", 100, 100, 10, 10, true);
  rig.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(runtime.size(), 4u);
}

TEST(Input, ListenersMayRemoveObjectsAndTheirErrorsAreReported) {
  InputRig rig;
  std::vector<std::string> errors;
  rig.errors.setHandler([&](const ErrorEvent& e) {
    errors.push_back(e.message);
    return true;
  });
  auto below = rig.listener("below", 100, 100, 40, 40, false);
  auto top = rig.listener("top", 100, 100, 40, 40, false);
  // Removes both objects in mid-dispatch, top even twice. below was under the point too, but is
  // gone before its turn and hears nothing.
  top->addTouchListener([&](const TouchEvent&) {
    top->removeSelf();
    below->removeSelf();
    top->removeSelf();
    return false;
  });
  rig.input.touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(rig.joined(), "top:began ");
  EXPECT_EQ(rig.input.hits(100, 100).size(), 0u);

  auto thrower = rig.listener("thrower", 200, 200, 40, 40, false);
  thrower->addTouchListener([](const TouchEvent&) -> bool { throw std::runtime_error("boom"); });
  rig.tap(200, 200);
  // One for began and one for ended: a throw in the first phase does not keep the second from
  // being delivered.
  EXPECT_EQ(errors, (std::vector<std::string>{"boom", "boom"}));
  EXPECT_FALSE(rig.errors.fatal());
}

TEST(Input, TheSystemLayerIsHitFirst) {
  InputRig rig;
  rig.listener("scene", 100, 100, 100, 100);
  // Centred on the origin, this rectangle reaches 500 each way and so covers the tapped point.
  auto modal = rig.listener("modal", 0, 0, 1000, 1000, true, &rig.stage.systemLayer());
  rig.tap(100, 100);
  EXPECT_EQ(rig.joined(), "modal:began modal:ended modal:tap ");
}

}  // namespace
