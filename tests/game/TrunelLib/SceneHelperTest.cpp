// Scene bookkeeping: every recorded delayed call and tween is cancelled when the scene releases them,
// the delayed calls first, each list in the order recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "game/TrunelLib/SceneHelper.h"

namespace TrunelLib {
namespace {

// Puts a SceneHelper in the scene manager, hands it live timers and tweens through markRes, and
// watches what releaseRes does to them. The fixture keeps its own copies of the timers, so each
// tween's cancel callback can check that none is still active and then add its name to a list.
// That list shows both the order of cancelling and whether a tween was cancelled at all.
class SceneHelperTest : public ::testing::Test {
 protected:
  SceneHelperTest() {
    auto owned = std::make_unique<SceneHelper>();
    // Taken before the move, since the manager owns the scene afterwards and the unique_ptr here
    // is empty.
    scene = owned.get();
    h.engine.scenes().add("scripts.TestScene", std::move(owned));
  }
  engine::Tween tween(const std::string& name) {
    const auto object = h.engine.stage().newRect(nullptr, 0, 0, 10, 10);
    return h.engine.tweens().to(object, {.x = 100}, {.time = 1000, .onCancel = [this, name] {
                                                       // Every recorded delayed call is gone before any
                                                       // tween.
                                                       for (const auto& t : timers)
                                                         EXPECT_FALSE(t.active()) << name;
                                                       cancelled.push_back(name);
                                                     }});
  }

  testing::ToolkitHarness h;
  SceneHelper* scene = nullptr;
  std::vector<engine::Timer> timers;
  std::vector<std::string> cancelled;
  int timerFirings = 0;
};

TEST_F(SceneHelperTest, ReleaseCancelsDelayedCallsThenTweensInRecordedOrder) {
  const auto first = tween("first tween");
  // The delays are deliberately out of time order, and the longest, 2000 ms, is well inside the
  // final wait of 3000 ms, so a timer that escaped would be counted.
  for (double delay : {500.0, 100.0, 2000.0}) {
    timers.push_back(h.engine.timers().performWithDelay(delay, [this] { ++timerFirings; }));
    scene->markRes(timers.back());
  }
  scene->markRes(first);
  scene->markRes(tween("second tween"));
  scene->markRes(tween("third tween"));
  ASSERT_TRUE(scene->res().has_value());
  EXPECT_EQ(scene->res()->timer.size(), 3u);
  EXPECT_EQ(scene->res()->transition.size(), 3u);

  scene->releaseRes();
  EXPECT_EQ(cancelled, (std::vector<std::string>{"first tween", "second tween", "third tween"}));
  EXPECT_FALSE(scene->res().has_value());
  h.wait(3000);
  EXPECT_EQ(timerFirings, 0);
}

TEST_F(SceneHelperTest, ReleasingNothingOrTwiceDoesNothing) {
  scene->releaseRes();
  EXPECT_FALSE(scene->res().has_value());
  scene->markRes(tween("only"));
  scene->releaseRes();
  // The first release emptied the record, so the second has nothing to cancel and the name appears
  // once.
  scene->releaseRes();
  EXPECT_EQ(cancelled, (std::vector<std::string>{"only"}));
}

TEST_F(SceneHelperTest, FinishedHandlesAreReleasedHarmlessly) {
  timers.push_back(h.engine.timers().performWithDelay(100, [this] { ++timerFirings; }));
  scene->markRes(timers.back());
  const auto done = tween("finished");
  scene->markRes(done);
  // Long enough for both the 100 ms timer and the 1000 ms tween to end by themselves. Releasing
  // them afterwards must not call onCancel.
  h.wait(1100);
  EXPECT_EQ(timerFirings, 1);
  scene->releaseRes();
  EXPECT_TRUE(cancelled.empty());
}

}  // namespace
}  // namespace TrunelLib
