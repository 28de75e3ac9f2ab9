// The skeleton loader: placed where asked (the origin by default), looping its animation while shown,
// and standing still while hidden, going on from the same point afterwards.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/TrunelLib/SkeletonHelper.h"
#include "support/TestPaths.h"

namespace TrunelLib {
namespace {

TEST(SkeletonHelper, AHiddenSkeletonResumesWhereItStopped) {
  testing_support::TempDir docs;
  engine::Engine engine(engine::EngineConfig{
      .headless = true, .documents = docs.path(), .resources = testing_support::pack_dir()});
  SkeletonHelper helper(engine);
  auto parent = engine.stage().newGroup();
  auto record = helper.load(*parent, "images/animations/", "gardener.json", "idle_normal_01", 30, 40);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->group->x, 30);
  EXPECT_EQ(record->group->y, 40);
  EXPECT_EQ(record->group->parent(), parent.get());
  engine.advance(500);
  const double shown = record->state->trackTime(0);
  EXPECT_NEAR(shown, 0.5, 0.05);
  record->group->isVisible = false;
  engine.advance(2000);
  EXPECT_EQ(record->state->trackTime(0), shown);
  record->group->isVisible = true;
  engine.advance(500);
  EXPECT_NEAR(record->state->trackTime(0), shown + 0.5, 0.05);

  auto origin = helper.load(*parent, "images/animations/", "gardener.json", "idle_normal_01");
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin->group->x, 0);
  EXPECT_EQ(origin->group->y, 0);
  helper.cleanUp(*record);
  EXPECT_FALSE(record->group);
  EXPECT_EQ(parent->numChildren(), 1u);
  EXPECT_FALSE(helper.load(*parent, "images/animations/", "none.json", "idle"));
}

}  // namespace
}  // namespace TrunelLib
