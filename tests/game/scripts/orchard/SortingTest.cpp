// The sorting conveyor on the virtual clock, played with a scripted finger: scoring by crate, the belt,
// spawning and the remover, lost and thrown fruits, the popup after 20 points, leaving early.
#include <gtest/gtest.h>

#include <cmath>

#include "SortingHarness.h"
#include "engine/physics/Physics.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/shell/lib_ui.h"

namespace {

using scripts::orchard::SortingScene;
using sorting_test::Sorter;
using sorting_test::SortRun;

TEST(Sorting, ACrateJudgesTheFruitTheMomentItTouchesItsZone) {
  struct Case {
    const char* name;
    bool spoiled;
    bool goodCrate;
    int startScore;
    int score;
    bool right;
  };
  const std::vector<Case> cases = {
      {"a good fruit into the good crate", false, true, 3, 4, true},
      {"a spoiled fruit into the bad crate", true, false, 3, 4, true},
      {"a good fruit into the bad crate", false, false, 3, 2, false},
      {"a spoiled fruit into the good crate", true, true, 3, 2, false},
      {"a wrong choice at 0 stays at 0", true, true, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SortRun run("plum");
    auto& s = run.s();
    s.score = c.startScore;
    const auto fruit = run.sorter.waitFor(c.spoiled ? Sorter::spoiled : Sorter::good);
    ASSERT_TRUE(fruit);
    // Judged on the move, before the finger lets go.
    run.sorter.drop(*fruit, c.goodCrate ? SortingScene::kGoodCrateX : SortingScene::kBadCrateX, false);
    EXPECT_EQ(s.score, c.score);
    EXPECT_EQ(fruit->name, c.right ? "fruit" : (c.spoiled ? fruit->name : ""));
    EXPECT_FALSE(s.currentFruit.lock());
    // The finger moves on: the fruit no longer follows.
    const double x = fruit->x;
    run.move(SortingScene::kGoodCrateX + 300, 100);
    EXPECT_NEAR(fruit->x, x, 1e-6);
    run.release(SortingScene::kGoodCrateX + 300, 100);
    run.wait(1500);
    if (c.right) {
      // It fell into its crate and lies there.
      ASSERT_FALSE(fruit->removed());
      EXPECT_EQ(s.inBoxFruits.size(), 1u);
      EXPECT_NEAR(fruit->x, c.goodCrate ? SortingScene::kGoodCrateX : SortingScene::kBadCrateX, 90);
      EXPECT_GT(fruit->y, SortingScene::kCrateY - 60);
      EXPECT_LT(fruit->y, s.geometry().bottom);
    } else {
      // Thrown up and out, and gone once it has left the screen.
      EXPECT_TRUE(fruit->removed());
      EXPECT_TRUE(s.inBoxFruits.empty());
    }
    EXPECT_NEAR(s.progress->value(), std::max(0.01, c.score / 20.0), 1e-6);
  }
}

TEST(Sorting, AFruitLetGoAwayFromTheCratesIsLostAndCostsNothing) {
  SortRun run("orange");
  auto& s = run.s();
  s.score = 2;
  const auto fruit = run.sorter.waitFor(Sorter::good);
  ASSERT_TRUE(fruit);
  const auto c = sorting_test::centre(*fruit);
  run.touch(c.x, c.y);
  run.move(240, 120);
  run.release(240, 120);
  EXPECT_EQ(s.score, 2);
  run.wait(200);
  EXPECT_FALSE(fruit->removed());
  // It collides with nothing, not even the remover, yet is gone once it is off screen.
  run.wait(4000);
  EXPECT_TRUE(fruit->removed());
}

TEST(Sorting, ALeafCannotBeTakenAndRidesOffToTheRemover) {
  SortRun run("pear");
  auto& s = run.s();
  const auto leaf = run.sorter.waitFor([](const std::string& n) { return n == "leaf"; }, 60000);
  ASSERT_TRUE(leaf);
  const auto c = sorting_test::centre(*leaf);
  run.touch(c.x, c.y);
  run.move(SortingScene::kGoodCrateX, SortingScene::kCrateY);
  run.release(SortingScene::kGoodCrateX, SortingScene::kCrateY);
  EXPECT_EQ(s.score, 0);
  EXPECT_LT(leaf->y, SortingScene::kFruitY + 15);
  // It rides on and vanishes as it reaches the line 100 px beyond the left edge.
  double lastLeft = leaf->contentBounds().xMin;
  while (!leaf->removed() && lastLeft > s.geometry().left - 200) {
    lastLeft = leaf->contentBounds().xMin;
    run.wait(1000.0 / 60);
  }
  EXPECT_TRUE(leaf->removed());
  EXPECT_NEAR(lastLeft, s.geometry().left - SortingScene::kSpacing, 4);
}

TEST(Sorting, TheBeltMovesAt117AndAHalfAndWrapsEvery47) {
  SortRun run("lemon");
  auto& s = run.s();
  const double left = s.geometry().left;
  double previous = s.parallax->x;
  double travelled = 0;
  const double frame = 1000.0 / 60;
  for (int i = 0; i < 240; ++i) {
    run.wait(frame);
    const double x = s.parallax->x;
    EXPECT_GE(x, left - SortingScene::kBeltPeriod);
    EXPECT_LE(x, left);
    double step = previous - x;
    if (step < 0) step += SortingScene::kBeltPeriod;  // wrapped
    travelled += step;
    previous = x;
  }
  EXPECT_NEAR(travelled / (240 * frame / 1000), SortingScene::kBeltSpeed, 1);
}

TEST(Sorting, FruitsComeEvery800MsOfTheKindsPicturesOnCratesWithTheKindsStickers) {
  struct Case {
    const char* order;
    std::set<int> numbers;
    int sticker;
  };
  const std::vector<Case> cases = {{"pear", {1}, 5},  {"apple", {2, 4}, 9}, {"orange", {3}, 3},
                                   {"lemon", {5}, 7}, {"plum", {6}, 1},     {"", {2, 4}, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    SortRun run(c.order);
    auto& s = run.s();
    const auto belt = [&] { return sorting_test::beltObjects(s); };
    // Three at once, the third just beyond the right edge, then one every 800 ms.
    ASSERT_EQ(belt().size(), 3u);
    for (int k = 1; k <= 4; ++k) {
      run.wait(run.engine().timers().remaining(s.fruitTimer) + 1);
      EXPECT_EQ(belt().size(), 3u + k);
      const auto newest = belt().back();
      EXPECT_NEAR(newest->x, s.geometry().right + 50, 10 + 3);
      EXPECT_NEAR(newest->y, SortingScene::kFruitY, 10);
    }
    std::set<int> numbers;
    std::set<std::string> names;
    for (int k = 0; k < 60; ++k) {
      for (const auto& f : belt()) {
        names.insert(f->name);
        const auto at = f->path.find("/fruit_");
        if (at != std::string::npos) numbers.insert(std::stoi(f->path.substr(at + 7)));
      }
      run.wait(800);
    }
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(names, (std::set<std::string>{"", "_r", "_w", "leaf"}));
    // The remover keeps the belt from piling up.
    EXPECT_LT(belt().size(), 14u);
    const auto sticker = [](const scripts::Basket& box) {
      for (const auto& child : box.children())
        if (auto i = std::dynamic_pointer_cast<engine::Image>(child); i && i->name == "sticker")
          return i->path;
      return std::string();
    };
    EXPECT_EQ(sticker(*s.basket), "images/scene_3_2/sticker_" + std::to_string(c.sticker) + ".png");
    EXPECT_EQ(sticker(*s.basket2), "images/scene_3_2/sticker_" + std::to_string(c.sticker + 1) + ".png");
  }
}

TEST(Sorting, TwentyPointsStopTheFruitsAtOnceAndOpenTheFinishedPopupASecondLater) {
  SortRun run("apple");
  auto& s = run.s();
  run.wait(200);
  EXPECT_NEAR(s.progress->group->alpha, 0, 1e-6);  // out of sight at 0
  // One of the conveyor's own animations, tagged with its name, still running when the game ends.
  run.engine().tweens().to(s.bg, {.alpha = 0.5}, {.time = 600000, .tag = s.tag()});
  run.sorter.sortUntil(SortingScene::kGoal);
  ASSERT_EQ(s.score, SortingScene::kGoal);
  EXPECT_TRUE(s.success);
  const double faded = s.bg->alpha;
  ASSERT_LT(faded, 1);
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(4));
  run.screenshot(testing_support::binary_dir() / "sorting_full.png");
  const auto count = [&] { return sorting_test::beltObjects(s).size(); };
  const std::size_t before = count();
  run.wait(900);
  EXPECT_LE(count(), before);  // no newcomer
  EXPECT_FALSE(s.popup);
  EXPECT_NE(s.updatePara, 0u);
  run.wait(150);
  ASSERT_TRUE(s.popup);
  EXPECT_FALSE(s.homeButton->isVisible);
  EXPECT_EQ(s.updatePara, 0u);
  EXPECT_FALSE(s.physics->running());
  const double belt = s.parallax->x;
  const int coins = run.game->global.score;
  run.wait(1 + 1500 + 500 + 200);
  EXPECT_NEAR(s.parallax->x, belt, 1e-9);
  EXPECT_EQ(s.bg->alpha, faded);  // ended with the game; the popup's coin flew all the same
  EXPECT_EQ(run.game->global.score, coins + 1);
  run.screenshot(testing_support::binary_dir() / "sorting_finished.png");
  // The back key acts as Done: back to the hub, and the coin is the only one.
  run.key("back");
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.game->global.score, coins + 1);
}

TEST(Sorting, AConveyorLeftAloneRunsOnAndKeepsItsScore) {
  SortRun run("plum");
  auto& s = run.s();
  run.sorter.sortUntil(5);
  ASSERT_EQ(s.score, 5);
  const double seen = s.parallax->x;
  for (int minute = 0; minute < 2; ++minute) {
    run.wait(30000);
    EXPECT_EQ(s.score, 5);
    EXPECT_FALSE(s.popup);
    EXPECT_FALSE(s.success);
    EXPECT_TRUE(run.engine().audio().isChannelPlaying(4));
  }
  run.wait(100);
  EXPECT_NE(s.parallax->x, seen);
  EXPECT_EQ(run.scene(), SortingScene::kName);
}

TEST(Sorting, TheBackKeyOpensTheExitPopupAndLeavingStopsTheBeltAndTheWorld) {
  SortRun run("pear");
  auto& s = run.s();
  run.wait(500);
  run.key("back");
  run.wait(100);
  ASSERT_TRUE(s.popup);
  run.key("back");  // closes it
  run.wait(100);
  EXPECT_FALSE(s.popup);
  run.key("back");
  run.wait(100);
  ASSERT_TRUE(s.popup);
  const int coins = run.game->global.score;
  run.tap(240 + 35, 160 + 53);
  run.wait(350);
  EXPECT_EQ(s.updatePara, 0u);
  EXPECT_FALSE(s.physics->running());
  run.wait(700);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(4));
  EXPECT_EQ(run.game->global.score, coins);
}

TEST(Sorting, AddScoreKeepsTheScoreWithinZeroAndTwenty) {
  SortRun run("apple");
  auto& s = run.s();
  const std::vector<std::pair<int, int>> steps = {{-3, 0}, {5, 5}, {30, 20}, {-1, 19}};
  for (const auto& [n, score] : steps) {
    s.addScore(n);
    EXPECT_EQ(s.score, score) << n;
  }
  EXPECT_FALSE(s.success);  // only sorting ends the game
}

}  // namespace
