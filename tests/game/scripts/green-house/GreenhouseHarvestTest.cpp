// The snails and the harvest: snails on distinct holes fly off when touched and the bar counts them;
// only then do the ripe crops give their vegetables, thrown by physics into the basket.
#include <gtest/gtest.h>

#include <set>

#include "GreenhouseHarness.h"
#include "game/shell/lib_ui.h"

namespace {

using greenhouse_test::GreenhouseRun;
using greenhouse_test::PlantScene02;

TEST(GreenhouseHarvest, SnailsSitOnDistinctHolesFlyOffWhenTouchedAndTheBarCountsThem) {
  std::set<std::size_t> counts;
  for (std::uint64_t seed = 1; seed <= 12 && counts.size() < 2; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GreenhouseRun run("cucumber", seed);
    run.playToSnails();
    auto& g = run.g();
    ASSERT_EQ(g.step, PlantScene02::kSnail);
    const auto snails = g.snails;
    const std::size_t count = snails.size();
    ASSERT_TRUE(count == 3 || count == 4);
    if (!counts.insert(count).second) continue;
    std::set<int> holes;
    for (const auto& s : snails) {
      holes.insert(s->hole);
      const auto& hole = greenhouse_test::GH::kHoles[s->hole - 1];
      EXPECT_NEAR(s->group->x, hole.x, 20 + 5);  // crawled a little since
      EXPECT_LE(s->group->y, hole.y);
      EXPECT_GE(s->group->y, hole.y - 20);
      EXPECT_DOUBLE_EQ(s->group->xScale, 1);  // grown in
    }
    EXPECT_EQ(holes.size(), count);
    // The lower the snail, the further in front; the crops in front of them all.
    for (std::size_t i = 1; i < count; ++i) EXPECT_LE(snails[i - 1]->group->y, snails[i]->group->y);

    // A crop touched before the last snail has gone gives nothing.
    run.tapCrop(0);
    EXPECT_FALSE(g.plantedTrees[0]->collected);

    for (std::size_t i = 0; i < count; ++i) {
      const auto& s = *snails[i];
      const auto c = GreenhouseRun::centre(*s.image);
      run.tap(c.x, c.y);
      EXPECT_TRUE(s.removed);
      auto body = g.physics->body(*s.group);
      ASSERT_TRUE(body);
      EXPECT_NEAR(std::abs(body.linearVelocity().x), 500, 1);
      EXPECT_NEAR(body.linearVelocity().y, -300, 10);
      EXPECT_NEAR(body.angularVelocity(), 600, 1);
      EXPECT_EQ(g.snailKilled, static_cast<int>(i + 1));
      EXPECT_EQ(g.harvestReady, i + 1 == count);
      // A second touch on a flying snail changes nothing.
      run.wait(50);
      const auto d = GreenhouseRun::centre(*s.image);
      run.tap(d.x, d.y);
      EXPECT_EQ(g.snailKilled, static_cast<int>(i + 1));
      run.wait(550);
      EXPECT_NEAR(g.progress->value(), static_cast<double>(i + 1) / count, 1e-6);
    }
    // Flung snails collide with nothing and leave the screen.
    run.wait(2000);
    for (const auto& s : snails) EXPECT_GT(s->group->y, 400);
    EXPECT_LT(g.progress->group->alpha, 0.01);
  }
  EXPECT_EQ(counts.size(), 2u);
}

TEST(GreenhouseHarvest, EveryCropThrowsItsVegetablesIntoTheBasketAndTheFifthPaysTheCoin) {
  struct Case {
    const char* item;
    int pieces;
  };
  const Case cases[] = {{"tomato", 3}, {"cucumber", 2}, {"pepper", 2}, {"aubergine", 1}, {"peas", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    GreenhouseRun run(c.item, 4);
    run.playToSnails();
    run.tapSnails();
    auto& g = run.g();
    ASSERT_TRUE(g.harvestReady);
    const auto basket = g.basket->contentBounds();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("hole " + std::to_string(i + 1));
      auto& crop = *g.plantedTrees[static_cast<std::size_t>(i)];
      const int before = static_cast<int>(g.view->children().size());
      run.tapCrop(i);
      EXPECT_TRUE(crop.collected);
      EXPECT_EQ(crop.trees[2].object->alpha, 0);
      EXPECT_EQ(crop.trees[3].object->alpha, 1);
      EXPECT_EQ(g.harvest, i + 1);
      // A second touch on a picked crop gives nothing more.
      run.tapCrop(i);
      EXPECT_EQ(g.harvest, i + 1);
      EXPECT_EQ(static_cast<int>(g.view->children().size()), before + c.pieces);
      run.wait(2500);
      EXPECT_NEAR(g.progress2->value(), (i + 1) / 5.0, 1e-6);
      // Every piece has come to rest inside the basket, behind its front.
      int pieces = 0;
      bool front = false;
      for (const auto& child : g.view->children()) {
        front = front || child == g.basketFront;
        if (child->name != "vegetable") continue;
        ++pieces;
        EXPECT_FALSE(front);
        EXPECT_GT(child->x, basket.xMin);
        EXPECT_LT(child->x, basket.xMax);
        EXPECT_GT(child->y, basket.yMin);
        EXPECT_LT(child->y, basket.yMax);
        const auto v = g.physics->body(*child).linearVelocity();
        EXPECT_LT(std::hypot(v.x, v.y), 5);
      }
      EXPECT_EQ(pieces, (i + 1) * c.pieces);
    }
    EXPECT_EQ(g.step, PlantScene02::kSnail);
    run.wait(600);
    EXPECT_TRUE(dynamic_cast<shell::FinishedPopup*>(g.popup.get()));
    EXPECT_FALSE(g.homeButton->isVisible);
    run.wait(8000);
    EXPECT_EQ(run.game->global.score, 6);
  }
}

TEST(GreenhouseHarvest, APepperGivesTheColourOfItsRipePicture) {
  int yellow = 0, red = 0;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    GreenhouseRun run("pepper", seed);
    run.playToSnails();
    run.tapSnails();
    auto& g = run.g();
    for (int i = 0; i < 5; ++i) {
      auto& crop = *g.plantedTrees[static_cast<std::size_t>(i)];
      const auto& ripe = dynamic_cast<const engine::Image&>(*crop.trees[2].object);
      const bool a = ripe.path == "images/scene_5_1/crops_pepper_4a.png";
      EXPECT_TRUE(a || ripe.path == "images/scene_5_1/crops_pepper_4b.png") << ripe.path;
      (a ? yellow : red) += 1;
      run.tapCrop(i);
      const auto& piece =
          dynamic_cast<const engine::Image&>(*g.view->children()[g.view->children().size() - 2]);
      EXPECT_EQ(piece.path,
                std::string("images/scene_5_1/vegetable/pepper_") + (a ? "yellow" : "red") + ".png");
    }
  }
  EXPECT_GT(yellow, 0);
  EXPECT_GT(red, 0);
}

}  // namespace
