/*
 * Checks the modal alerts drawn on the stage's system layer. One is open at a time and the others
 * queue; each answers its listener once, with the button's number from 1, or with 0 when
 * dismissed. AlertRig records the answers as title and number, and taps the buttons where they are
 * drawn.
 */
#include <gtest/gtest.h>

#include "StageHarness.h"
#include "engine/Alerts.h"

using namespace engine;

namespace {

struct AlertRig : StageHarness {
  Alerts alerts{stage};
  std::vector<std::string> answers;  // "id:index"
  // Returns the id that dismiss takes. The listener keeps its own copy of the title, as it may run
  // long after this call.
  int open(const std::string& title, std::vector<std::string> buttons) {
    const int id = alerts.show(title, "A message long enough to wrap onto a second line of the panel.",
                               std::move(buttons),
                               [this, title](int i) { answers.push_back(title + ":" + std::to_string(i)); });
    return id;
  }
  // Taps the open alert's button n where it is drawn.
  void tap_button(int n) {
    auto button = stage.systemLayer().find("alert button " + std::to_string(n));
    ASSERT_TRUE(button);
    const Bounds b = button->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};

TEST(Alerts, TappedButtonsAnswerOnceAndQueuedAlertsFollow) {
  AlertRig rig;
  bool scene_touched = false;
  // Covers the whole 480 by 320 screen below the alerts, so a touch they let through is noticed.
  rig.stage.newRect(nullptr, 240, 160, 480, 320)->addTouchListener([&](const TouchEvent&) {
    scene_touched = true;
    return true;
  });
  rig.open("first", {"Rate", "Later"});
  // Six buttons are one too many: five are kept, so 5 can be tapped and 6 is refused below.
  rig.open("second", {"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(rig.alerts.openTitle(), "first");
  rig.tap(5, 5);  // on the dimmed screen: swallowed
  EXPECT_FALSE(scene_touched);
  EXPECT_TRUE(rig.answers.empty());

  rig.tap_button(2);
  EXPECT_EQ(rig.answers, (std::vector<std::string>{"first:2"}));
  EXPECT_EQ(rig.alerts.openTitle(), "second");
  ASSERT_NE(rig.alerts.openButtons(), nullptr);
  EXPECT_EQ(rig.alerts.openButtons()->size(), Alerts::kMaxButtons);
  EXPECT_EQ(rig.stage.systemLayer().numChildren(), 1u);  // the first alert's objects are gone

  // 0 is kept for dismissal and is no button's number.
  EXPECT_FALSE(rig.alerts.answer(0));
  EXPECT_FALSE(rig.alerts.answer(6));
  rig.tap_button(5);
  EXPECT_FALSE(rig.alerts.open());
  EXPECT_FALSE(rig.alerts.answer(1));
  EXPECT_EQ(rig.answers, (std::vector<std::string>{"first:2", "second:5"}));
  EXPECT_EQ(rig.stage.systemLayer().numChildren(), 0u);
  rig.tap(240, 160);
  EXPECT_TRUE(scene_touched);
}

TEST(Alerts, DismissAnswersZeroAndListenersMayOpenTheNextAlert) {
  AlertRig rig;
  const int a = rig.open("a", {});
  const int b = rig.open("b", {"x"});
  EXPECT_EQ(rig.alerts.openButtons()->front(), "OK");
  rig.alerts.dismiss(b);  // still queued
  // The id has already been answered, so this second call must add nothing to the answers.
  rig.alerts.dismiss(b);
  EXPECT_EQ(rig.answers, (std::vector<std::string>{"b:0"}));
  // This listener opens an alert while its own is being answered; only the new one may be left on
  // the layer afterwards.
  rig.alerts.show("chained", "", {"Go"}, [&](int) { rig.open("after", {"y"}); });
  rig.alerts.dismiss(a);
  EXPECT_EQ(rig.alerts.openTitle(), "chained");
  EXPECT_TRUE(rig.alerts.answer(1));
  EXPECT_EQ(rig.alerts.openTitle(), "after");
  EXPECT_EQ(rig.stage.systemLayer().numChildren(), 1u);
}

}  // namespace
