// What the title, the hub and the daily bonus have beside what the game shows: the empty scene of the
// title's look and the spare coin bars round a placeholder count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/EmptyScene.h"
#include "game/scripts/TakeAnOrderScene.h"
#include "game/scripts/other/DailyBonusScene.h"
#include "support/TestPaths.h"

namespace {

using scripts::EmptyScene;
using scripts::TakeAnOrderScene;
using scripts::other::DailyBonusScene;
using scripts_test::GameHarness;
using testing_support::find_node;

int playingChannels(engine::Audio& audio) {
  int playing = 0;
  for (int channel = 1; channel <= engine::Audio::kChannels; ++channel)
    playing += audio.isChannelPlaying(channel);
  return playing;
}

TEST(EmptyScene, ShowsTheTitlesLookPlaysTheMusicOnceAndItsPlayLeadsNowhere) {
  GameHarness run;
  run.boot();
  run.wait(500);
  const int playing = playingChannels(run.engine().audio());  // the title's music among them
  run.engine().scenes().gotoScene(EmptyScene::kName, {.effect = "crossFade", .time = 250});
  run.wait(300);
  ASSERT_EQ(run.scene(), EmptyScene::kName);
  const auto root = run.dump()["root"];
  for (const auto& [name, image] : std::vector<std::pair<std::string, std::string>>{
           {"background", "images/FS/bg.png"},
           {"logo", "images/FS/logo.png"},
           {"crosspromotion_bg", "images/FS/crosspromotion_bg.png"},
           {"play", "images/FS/button_play.png"}})
    EXPECT_EQ(find_node(root, "name", name)["image"], image) << name;
  EXPECT_EQ(playingChannels(run.engine().audio()), playing + 1);  // once more, on a channel of its own
  run.screenshot(testing_support::binary_dir() / "empty_scene.png");
  run.tapShown("play");
  run.wait(1500);
  EXPECT_EQ(run.scene(), EmptyScene::kName);
}

// Both spare bars draw the counter's three pieces round "100", the middle one at the given point.
TEST(SpareCoinBars, TheHubsAndTheDailyBonussDrawTheBarRoundAHundred) {
  GameHarness run;
  run.boot();
  run.engine().scenes().gotoScene(TakeAnOrderScene::kName);
  run.wait(400);  // the daily bonus opens over the hub of a fresh install
  auto& scenes = run.engine().scenes();
  auto* hub = dynamic_cast<TakeAnOrderScene*>(scenes.getScene(TakeAnOrderScene::kName));
  auto* bonus = dynamic_cast<DailyBonusScene*>(scenes.overlay());
  ASSERT_TRUE(hub && bonus);
  struct Builder {
    const char* name;
    scripts::KitScene* scene;
    std::function<std::shared_ptr<engine::Group>(double, double)> build;
  };
  const Builder builders[] = {
      {"hub", hub, [hub](double x, double y) { return hub->createCoinUi(x, y); }},
      {"daily bonus", bonus, [bonus](double x, double y) { return bonus->createCoinUi(x, y); }},
  };
  for (const auto& b : builders) {
    const auto bar = b.build(150, 200);
    ASSERT_TRUE(bar) << b.name;
    EXPECT_EQ(bar->parent(), b.scene->view.get()) << b.name;
    ASSERT_EQ(bar->numChildren(), 4u) << b.name;
    const auto& middle = *bar->child(0);
    const auto* count = dynamic_cast<const engine::Text*>(bar->child(3).get());  // on top
    ASSERT_TRUE(count) << b.name;
    EXPECT_EQ(count->text(), "100") << b.name;
    EXPECT_EQ(middle.x, 150) << b.name;
    EXPECT_EQ(middle.y, 200) << b.name;
    EXPECT_EQ(count->x, 160) << b.name;
    const auto m = middle.contentBounds();
    EXPECT_NEAR(m.xMax - m.xMin, count->width(), 1e-6) << b.name;
    EXPECT_NEAR(bar->child(1)->contentBounds().xMax, m.xMin, 1e-6) << b.name;  // the left cap
    EXPECT_NEAR(bar->child(2)->contentBounds().xMin, m.xMax, 1e-6) << b.name;  // the right cap
  }
  // The scenes' own counters still show the score.
  EXPECT_EQ(bonus->coinUi->text->text(), std::to_string(run.game->global.score));
}

}  // namespace
