// The skeleton loaders: placed where asked (the origin by default), looping their animation while shown,
// and standing still while hidden, going on from the same point afterwards; the atlas loader's demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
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

class AtlasSkeletons : public ::testing::Test {
 protected:
  explicit AtlasSkeletons(const std::filesystem::path& resources = testing_support::pack_dir())
      : engine(engine::EngineConfig{.headless = true, .documents = docs.path(), .resources = resources}) {
    engine.log().setTap([this](std::string_view l) { lines.emplace_back(l); });
  }
  // The lines logged since the last call.
  std::vector<std::string> logged() { return std::exchange(lines, {}); }
  bool logged(const std::string& line) const { return std::ranges::find(lines, line) != lines.end(); }

  testing_support::TempDir docs;
  engine::Engine engine;
  SkeletonHelper helper{engine};
  std::vector<std::string> lines;
};

// The demo skeleton walks, jumps 3 s later and runs after the jump, each change mixed over 0.4 s; every
// notification and key-frame event is logged.
TEST_F(AtlasSkeletons, TheDemoWalksJumpsAndRuns) {
  auto record = helper.loadSkeleton(SkeletonHelper::kDemoAtlas, "sprout.json", 120, 200, 0.5, "idle");
  ASSERT_TRUE(record);
  const auto& group = record->skeleton->group();
  EXPECT_FALSE(group->isVisible);
  EXPECT_EQ(group->name, "sprout.json");
  EXPECT_EQ(group->parent(), &engine.stage().root());
  EXPECT_EQ(std::tie(group->x, group->y), std::make_tuple(120.0, 200.0));
  EXPECT_LT(group->yScale, 0) << "flipped on the y axis";
  EXPECT_EQ(logged(), std::vector<std::string>{"0 start: walk"});
  engine.advance(1000);
  EXPECT_EQ(record->state->trackTime(0), 0) << "hidden: still";

  group->isVisible = true;
  engine.advance(1100);
  EXPECT_EQ(logged(),
            (std::vector<std::string>{"0 event: walk, footstep, 1, 0.5, 'left'",
                                      "0 event: walk, footstep, 2, 0.5, 'right'", "0 complete: walk",
                                      "0 event: walk, footstep, 1, 0.5, 'left'"}));
  engine.advance(2050);  // 3 s of walking: the jump comes
  EXPECT_EQ(logged(),
            (std::vector<std::string>{"0 event: walk, footstep, 2, 0.5, 'right'", "0 complete: walk",
                                      "0 event: walk, footstep, 1, 0.5, 'left'",
                                      "0 event: walk, footstep, 2, 0.5, 'right'", "0 complete: walk",
                                      "0 interrupt: walk", "0 end: walk", "0 start: jump"}));
  EXPECT_EQ(record->state->mixingFrom(0), "walk");
  engine.advance(400);
  EXPECT_EQ(logged(), (std::vector<std::string>{"0 event: jump, takeoff, 0, 1, ''", "0 dispose: walk"}));
  engine.advance(800);
  EXPECT_EQ(logged(), (std::vector<std::string>{"0 event: jump, landing, 3, 0.75, 'soft'", "0 complete: jump",
                                                "0 end: jump", "0 start: run"}));
  EXPECT_EQ(record->state->current(0), "run");
  EXPECT_EQ(record->state->mixingFrom(0), "jump");
  if (const char* out = std::getenv("SKELETON_SHOTS")) {
    auto renderer = engine::Renderer::offscreen(engine.screen(), engine.files(), engine.log());
    renderer->draw(engine.stage());
    renderer->savePng(std::filesystem::path(out) / "sprout.png");
  }
}

// Any other atlas loops the animation asked for, mixes 0.2 s by default, wears the skin asked for, and
// stands still while hidden; it is driven while its group is on the display and let go once it leaves.
// A resources folder with the demo's files and its atlas under another name; a base, so that it exists
// before the engine that reads it.
struct OtherAtlasFiles {
  OtherAtlasFiles() {
    std::filesystem::create_directories(dir.path() / "data");
    for (const char* name : {"sprout.png", "sprout-hd.png", "sprout.json"})
      std::filesystem::copy_file(testing_support::pack_dir() / "data" / name, dir.path() / "data" / name);
    std::filesystem::copy_file(testing_support::pack_dir() / "data/sprout.atlas",
                               dir.path() / "data/seedling.atlas");
  }
  testing_support::TempDir dir;
};

class OtherAtlas : private OtherAtlasFiles, public AtlasSkeletons {
 protected:
  OtherAtlas() : AtlasSkeletons(dir.path()) {}
};

TEST_F(OtherAtlas, LoopsItsAnimationAndMixesByDefault) {
  auto record = helper.loadSkeleton("seedling.atlas", "sprout.json", 0, 0, 1, "run", "default");
  ASSERT_TRUE(record);
  auto& group = *record->skeleton->group();
  EXPECT_EQ(logged(), std::vector<std::string>{"0 start: run"});
  EXPECT_EQ(record->skeleton->skin().name(), "default");
  group.isVisible = true;
  engine.advance(500);
  const double shown = record->state->trackTime(0);
  group.isVisible = false;
  engine.advance(2000);
  EXPECT_EQ(record->state->trackTime(0), shown) << "hidden for two seconds: it stood still";
  group.isVisible = true;
  engine.advance(500);
  EXPECT_NEAR(record->state->trackTime(0), shown + 0.5, 0.05);
  EXPECT_EQ(record->state->current(0), "run");

  record->state->setAnimation(0, "walk", true);
  EXPECT_EQ(record->state->mixingFrom(0), "run");
  engine.advance(250);
  EXPECT_EQ(record->state->mixingFrom(0), std::nullopt);

  std::weak_ptr<engine::Skeleton> skeleton = record->skeleton;
  record.reset();
  engine.advance(100);
  EXPECT_FALSE(skeleton.expired()) << "driven while on the display";
  skeleton.lock()->group()->removeSelf();
  engine.advance(100);
  EXPECT_TRUE(skeleton.expired());
}

TEST_F(OtherAtlas, FilesThatCannotBeReadGiveNothing) {
  EXPECT_FALSE(helper.loadSkeleton("none.atlas", "sprout.json", 0, 0, 1, "run"));
  EXPECT_FALSE(helper.loadSkeleton("seedling.atlas", "none.json", 0, 0, 1, "run"));
  auto bare = helper.loadSkeleton("seedling.atlas", "sprout.json", 0, 0, 1, "fly", "festive");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->state->current(0), std::nullopt);
  EXPECT_TRUE(logged("SkeletonHelper: no skin festive in sprout.json"));
  EXPECT_TRUE(logged("SkeletonHelper: no animation fly in sprout.json"));
}

}  // namespace
}  // namespace TrunelLib
