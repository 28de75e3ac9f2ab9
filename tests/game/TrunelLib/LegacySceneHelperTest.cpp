// The older scene manager's scenes get markRes and releaseRes once LegacySceneHelper.init has wrapped the
// manager's scene constructor, and only from then on.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/TrunelLib/LegacySceneHelper.h"
#include "support/TestPaths.h"

namespace TrunelLib {
namespace {

// Follows scenes through LegacySceneManager before and after LegacySceneHelper::init, then checks
// that releaseRes stops recorded work. Init fills the manager's defaultNewScene, and scenes built
// through it from then on carry extra methods, looked up with LegacySceneHelper::methods, which
// gives null for earlier scenes. Timers and tweens run on the engine's clock, moved by advance.
class LegacyScenes : public ::testing::Test {
 protected:
  testing_support::TempDir docs;
  // Needs docs above it for its path, and the manager below needs this engine's stage, so the
  // three must stay in this order.
  engine::Engine engine{engine::EngineConfig{.headless = true, .documents = docs.path()}};
  engine::LegacySceneManager manager{engine.stage().root()};
};

TEST_F(LegacyScenes, ScenesBuiltAfterInitGainTheMethods) {
  auto before = manager.changeScene("title", {{"level", 1}});
  ASSERT_TRUE(before);
  EXPECT_EQ(LegacySceneHelper::methods(*before), nullptr);
  EXPECT_FALSE(manager.defaultNewScene);

  LegacySceneHelper::init(manager, engine);
  ASSERT_TRUE(manager.defaultNewScene);
  EXPECT_EQ(LegacySceneHelper::methods(*before), nullptr) << "built before init";
  auto after = manager.changeScene("hub", {{"level", 2}});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->name(), "hub");
  EXPECT_EQ(after->params(), (nlohmann::json{{"level", 2}})) << "built with the same arguments";
  ASSERT_NE(LegacySceneHelper::methods(*after), nullptr);
  EXPECT_EQ(manager.current(), after);
  EXPECT_TRUE(before->view->removed());
  EXPECT_EQ(after->view->parent(), manager.group().get());

  // A second init wraps the first one's constructor rather than calling itself.
  LegacySceneHelper::init(manager, engine);
  auto again = manager.changeScene("shop");
  ASSERT_TRUE(again);
  EXPECT_NE(LegacySceneHelper::methods(*again), nullptr);
}

TEST_F(LegacyScenes, ReleaseResCancelsWhatWasRecordedInOrder) {
  LegacySceneHelper::init(manager, engine);
  auto scene = manager.changeScene("garden");
  auto& methods = *LegacySceneHelper::methods(*scene);
  // Releasing with nothing recorded must be harmless, and res() stays empty until the first
  // markRes.
  methods.releaseRes();  // nothing recorded: nothing happens
  EXPECT_FALSE(methods.res());

  std::vector<std::string> fired;
  auto box = engine.stage().newRect(scene->view.get(), 0, 0, 10, 10);
  methods.markRes(engine.timers().performWithDelay(100, [&] { fired.push_back("timer"); }));
  methods.markRes(
      engine.tweens().to(box, {.x = 50}, {.time = 100, .onComplete = [&] { fired.push_back("tween"); }}));
  ASSERT_TRUE(methods.res());
  EXPECT_EQ(methods.res()->timer.size(), 1u);
  EXPECT_EQ(methods.res()->transition.size(), 1u);
  methods.releaseRes();
  EXPECT_FALSE(methods.res());
  // Both the timer and the tween were due after 100, so 300 would have fired them had either
  // survived. The box still at 0 shows that the tween was stopped without jumping to its end.
  engine.advance(300);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(box->x, 0);
}

}  // namespace
}  // namespace TrunelLib
