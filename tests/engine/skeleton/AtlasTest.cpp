// The text atlas: pages and their regions, with their defaults; a malformed atlas is refused whole; and
// the attachment loader over it shows each region where its trimming and turning put it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/skeleton/Atlas.h"
#include "support/TestPaths.h"

namespace {

using engine::Atlas;

const char* kAtlas = R"(
garden.png
size: 128, 64
format: RGBA8888
filter: Linear, Linear
repeat: none
leaf
  rotate: false
  xy: 2, 4
  size: 30, 20
  orig: 40, 30
  offset: 6, 2
stem
  rotate: true
  xy: 40, 2
  size: 10, 50

extra.png
size: 32, 32
seed
xy: 0, 0
size: 8, 8
)";

TEST(Atlas, ReadsPagesAndRegionsWithTheirDefaults) {
  std::string error;
  const auto atlas = Atlas::parse(kAtlas, error);
  ASSERT_TRUE(atlas) << error;
  ASSERT_EQ(atlas->pages.size(), 2u);
  EXPECT_EQ(atlas->pages[0].name, "garden.png");
  EXPECT_EQ(atlas->pages[0].width, 128);
  EXPECT_EQ(atlas->pages[1].height, 32);
  const auto* leaf = atlas->findRegion("leaf");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->page, 0u);
  EXPECT_EQ(std::tie(leaf->x, leaf->y, leaf->width, leaf->height), std::make_tuple(2, 4, 30, 20));
  EXPECT_EQ(std::tie(leaf->origWidth, leaf->origHeight, leaf->offsetX, leaf->offsetY),
            std::make_tuple(40, 30, 6, 2));
  const auto* stem = atlas->findRegion("stem");
  ASSERT_TRUE(stem);
  EXPECT_TRUE(stem->rotated);
  EXPECT_EQ(std::tie(stem->origWidth, stem->origHeight), std::make_tuple(10, 50));  // orig: the size
  const auto* seed = atlas->findRegion("seed");
  ASSERT_TRUE(seed);
  EXPECT_EQ(seed->page, 1u);
  EXPECT_FALSE(seed->rotated);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST(Atlas, AMalformedAtlasIsRefusedWhole) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no pages"},
      {"size: 4, 4\n", "line 1: a field outside any page"},
      {"../up.png\n", "line 1: page name is not a plain file name"},
      {"p.png\nsize: 4\n", "line 2: bad page size"},
      {"p.png\na\n  xy: 1, x\n  size: 1, 1\n", "line 3: bad xy"},
      {"p.png\na\n  xy: 0, 0\n  size: 1.5, 1\n", "line 4: bad size"},
      {"p.png\na\n  xy: 0, 0\n  size: 99999999, 1\n", "line 4: bad size"},
      {"p.png\na\n  xy: 0, 0\n  size: 1, 1\n  rotate: sideways\n", "line 5: bad rotate"},
      {"p.png\na\n  size: 1, 1\nb\n  xy: 0, 0\n  size: 1, 1\n", "region a lacks xy or size"},
      {"p.png\nsize: 16, 16\na\n  xy: 10, 0\n  size: 4, 8\n  rotate: true\n",
       "region a lies outside its page"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Atlas::parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Atlas, AttachmentsShowTheirRegionsWhereTrimmingAndTurningPutThem) {
  testing_support::TempDir docs;
  engine::Engine engine(engine::EngineConfig{.headless = true, .documents = docs.path()});
  std::vector<std::string> lines;
  engine.log().setTap([&](std::string_view l) { lines.emplace_back(l); });
  std::string error;
  auto atlas = std::make_shared<const Atlas>(*Atlas::parse(kAtlas, error));
  auto factory = engine::atlas_attachment_factory(engine.stage(), atlas, "art/", false, engine.log());

  // The leaf drawn at twice its size: its packed pixels sit 6 px from the left and 2 from the bottom
  // of the 40 x 30 image, so their centre is 1 px right of and 3 px below the image's.
  auto leaf = std::dynamic_pointer_cast<engine::Group>(factory({"leaf", "leaf", 0, 0, 0, 80, 60}));
  ASSERT_TRUE(leaf);
  auto* sprite = dynamic_cast<engine::Sprite*>(leaf->child(0).get());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->currentSheet()->path, "art/garden.png");
  const auto* frame = sprite->currentFrame();
  EXPECT_EQ(std::tie(frame->x, frame->y, frame->width, frame->height), std::make_tuple(2, 4, 30, 20));
  EXPECT_NEAR(sprite->x, 2, 1e-9);
  EXPECT_NEAR(sprite->y, 6, 1e-9);
  EXPECT_NEAR(sprite->xScale, 2, 1e-9);
  EXPECT_NEAR(sprite->yScale, 2, 1e-9);

  // The stem is stored turned clockwise: its page rectangle is 50 x 10, turned back by -90 degrees.
  auto stem = std::dynamic_pointer_cast<engine::Group>(factory({"stem", "stem", 0, 0, 0, 10, 100}));
  auto* turned = dynamic_cast<engine::Sprite*>(stem->child(0).get());
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->currentFrame()->width, 50);
  EXPECT_EQ(turned->currentFrame()->height, 10);
  EXPECT_EQ(turned->rotation, -90);
  EXPECT_NEAR(turned->xScale, 2, 1e-9);  // along the image's height
  EXPECT_NEAR(turned->yScale, 1, 1e-9);
  const auto b = stem->contentBounds();
  EXPECT_NEAR(b.xMax - b.xMin, 10, 1e-6);
  EXPECT_NEAR(b.yMax - b.yMin, 100, 1e-6);

  auto mirrored = engine::atlas_attachment_factory(engine.stage(), atlas, "art/", true, engine.log());
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Group>(mirrored({"seed", "seed", 0, 0, 0, 8, 8}))->yScale, -1);

  lines.clear();
  EXPECT_EQ(factory({"acorn", "acorn", 0, 0, 0, 8, 8}), nullptr);
  factory({"acorn", "acorn", 0, 0, 0, 8, 8});
  EXPECT_EQ(lines, std::vector<std::string>{"atlas: no region acorn for attachment acorn"});
}

}  // namespace
