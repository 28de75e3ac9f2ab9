// The image helper: images keep their design size on dense screens, and sprites get the frames and
// sequences of the sheet-data modules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "engine/StageHarness.h"
#include "engine/particles/Particles.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/PngHelper.h"
#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib {
namespace {

// Checks image, sprite, dim-layer, colour and emitter creation by comparing the objects built with
// the data modules or files they come from. The fixture supplies a test stage, its log and the
// screen geometry, and the sprite tests pass module names to the helper and compare the frames
// shown with the sheet found by data::find_sheet. Playback is stepped by hand through advance, so
// the tests never wait on real time. The colour and emitter tests do without the fixture, because
// they call static functions; the emitter test builds its own engine and writes its own
// description files.
class GraphicsHelperTest : public ::testing::Test {
 protected:
  StageHarness harness;
  ScreenGeometry geometry = screen_geometry(harness.screen);
  // The declaration order matters: geometry is computed from the harness's screen, and the helper
  // is built from both, so each member needs the ones above it to be constructed first.
  GraphicsHelper graphics{harness.stage, harness.log, geometry};
};

// Looks the expected rectangle up in the data module rather than repeating its numbers here. The
// module must name a sheet, since the lookup result is dereferenced at once. A failed ASSERT
// leaves this function but not the calling test, which goes on with its next step.
void expectSheetFrame(const engine::Sprite& sprite, const std::string& module, int sheetFrame) {
  const data::Frame* expected = data::find_sheet(module)->sheet.frame(sheetFrame);
  ASSERT_NE(expected, nullptr);
  const engine::SheetFrame* shown = sprite.currentFrame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->x, expected->x);
  EXPECT_EQ(shown->y, expected->y);
  EXPECT_EQ(shown->width, expected->width);
  EXPECT_EQ(shown->height, expected->height);
}

TEST_F(GraphicsHelperTest, SpritesTakeTheSequencesOfTheirSequenceModules) {
  struct Case {
    std::string sheetModule, sequenceModule, image;
    std::string sequence;
    std::vector<int> sheetFrames;  // the sheet frames the sequence shows, in play order
    // The time one step of the sequence lasts, which makes a single advance move the sprite by
    // exactly one step. The jet's four steps of 60 ms, for example, take 240 ms a round.
    double msPerFrame;
  };
  const std::vector<Case> cases = {
      {"images.sprites_.crow_.crow_UntitledSheet",
       "images.sprites_.crow_.crow_fly",
       "images/sprites_/crow_/crow_UntitledSheet.png",
       "crow_fly",
       {4, 6, 1, 2, 3, 5},
       100},
      {"images.sprites_.buterfly_.buterfly__UntitledSheet",
       "images.sprites_.buterfly_.buterfly_fly_1",
       "images/sprites_/buterfly_/buterfly__UntitledSheet.png",
       "buterfly_fly_1",
       {1, 2},
       100},
      {"images.sprites_.coin_.coin_UntitledSheet",
       "images.sprites_.coin_.coin_roll",
       "images/sprites_/coin_/coin_UntitledSheet.png",
       "coin_roll",
       {1, 2, 3, 4},
       100},
      {"images.sprites_.mouse_.mouse_1_1",
       "images.sprites_.mouse_.mouse_1",
       "images/sprites_/mouse_/mouse_1_1.png",
       "mouse_1",
       {2, 1, 2, 3},
       100},
      {"images.sprites_.spider_.spider_UntitledSheet",
       "images.sprites_.spider_.spider_eyeroll",
       "images/sprites_/spider_/spider_UntitledSheet.png",
       "spider_eyeroll",
       {7, 2, 6, 1, 5},
       200},
      {"images.sprites_.jet.jet_jet",
       "images.sprites_.jet.jet",
       "images/sprites_/jet/jet_jet.png",
       "jet",
       {1, 2, 3, 2},
       60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequenceModule);
    const auto sprite = graphics.newSpriteHelperAnimation(c.sheetModule, c.sequenceModule, c.image);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->currentSheet()->path, c.image);
    EXPECT_EQ(sprite->sequence(), c.sequence);
    // Counts the steps of the sequence, not the different pictures in it: the mouse plays 2, 1, 2,
    // 3 and so has four frames from three sheet frames.
    EXPECT_EQ(sprite->numFrames(), static_cast<int>(c.sheetFrames.size()));
    // A new sprite stands still on its first frame, so without the play() below the advances would
    // not be expected to change the picture.
    EXPECT_FALSE(sprite->isPlaying());
    sprite->play();
    // The frame is checked before time moves on, so the first pass sees the starting frame. For
    // the crow the six passes check 4, 6, 1, 2, 3, 5 and add up to 600 ms, after which frame 4 is
    // due again.
    for (const int sheetFrame : c.sheetFrames) {
      expectSheetFrame(*sprite, c.sheetModule, sheetFrame);
      sprite->advance(c.msPerFrame, 1000.0 / 60);
    }
    expectSheetFrame(*sprite, c.sheetModule, c.sheetFrames.front());  // and round again, for ever
  }
}

TEST_F(GraphicsHelperTest, TheCrowShowsTheTopOfItsSheetFirst) {
  const auto crow = graphics.newSpriteHelperAnimation("images.sprites_.crow_.crow_UntitledSheet",
                                                      "images.sprites_.crow_.crow_fly",
                                                      "images/sprites_/crow_/crow_UntitledSheet.png");
  ASSERT_NE(crow, nullptr);
  // The flying sequence starts with sheet frame 4, so these fixed numbers belong to that frame and
  // not to the sheet's first entry. They also catch a mistake in the data itself, which a
  // comparison with the module would miss.
  const engine::SheetFrame* first = crow->currentFrame();
  EXPECT_EQ(first->x, 2);
  EXPECT_EQ(first->y, 2);
  EXPECT_EQ(first->width, 49);
  EXPECT_EQ(first->height, 43);
  EXPECT_EQ(crow->currentSheet()->sheetContentWidth, 51);
  EXPECT_EQ(crow->currentSheet()->sheetContentHeight, 280);
}

TEST_F(GraphicsHelperTest, IndexedSheetsTakeTheCallersSequences) {
  const auto pump = graphics.newAnimation("images.sprites_.pump", "images/sprites_/pump.png",
                                          {{.name = "pump", .frames = {2, 1}, .time = 400, .loopCount = 1}});
  ASSERT_NE(pump, nullptr);
  // The whole sheet is converted, whatever the sequence uses: the caller names frames 2 and 1, yet
  // the count must equal that of the data module.
  EXPECT_EQ(pump->currentSheet()->frames.size(),
            data::find_sheet("images.sprites_.pump")->sheet.frames.size());
  EXPECT_EQ(pump->sequence(), "pump");
  // The caller's order decides the starting picture, so {2, 1} shows sheet frame 2 before anything
  // plays.
  expectSheetFrame(*pump, "images.sprites_.pump", 2);
  EXPECT_FALSE(pump->isPlaying());

  const auto single =
      graphics.newSingleAnimation("images.sprites_.spray", "images/sprites_/spray.png", 2, 500, 0);
  ASSERT_NE(single, nullptr);
  // This variant takes no sequence name from the caller, and its single sequence carries the empty
  // name.
  EXPECT_EQ(single->sequence(), "");
  EXPECT_EQ(single->numFrames(), 2);
}

TEST_F(GraphicsHelperTest, TrimmedFramesKeepTheirSourceRectangles) {
  const auto ducks =
      graphics.newAnimation("images.sprites_.farm.animations", "images/sprites_/farm/animations.png",
                            {{.name = "ducks", .frames = {3, 4}, .time = 1000}});
  ASSERT_NE(ducks, nullptr);
  const engine::SheetFrame& turning = ducks->currentSheet()->frames.at(3);
  EXPECT_TRUE(turning.trimmed);
  // The source values describe the picture before its transparent border was cut away: its full
  // size is 97 by 59, and the kept part starts 2 down from the top. Losing them would make the
  // sprite jump between trimmed and untrimmed frames.
  EXPECT_EQ(turning.sourceY, 2);
  EXPECT_EQ(turning.sourceWidth, 97);
  EXPECT_EQ(turning.sourceHeight, 59);
}

TEST_F(GraphicsHelperTest, UnknownModulesGiveNoSpriteAndALogLine) {
  EXPECT_EQ(graphics.newAnimation("images.nothing", "images/nothing.png", {}), nullptr);
  // A sequence module has no sheet, a sheet module no sequences.
  EXPECT_EQ(graphics.newAnimation("images.sprites_.crow_.crow_fly", "images/x.png", {}), nullptr);
  // The sheet argument is valid here, so the failure has to come from the second name, which has
  // no sequences.
  EXPECT_EQ(graphics.newSpriteHelperAnimation("images.sprites_.crow_.crow_UntitledSheet",
                                              "images.sprites_.crow_.crow_UntitledSheet", "images/x.png"),
            nullptr);
  // Three failing calls must leave three lines in total, so a call that logged twice or a fixture
  // that logged during set-up would also show up here.
  EXPECT_EQ(harness.lines.size(), 3u);
}

TEST_F(GraphicsHelperTest, ImagesKeepTheirDesignSizeOnDenseScreens) {
  // The -hd file is exactly twice the plain one, so a picture drawn at its file size would measure
  // 80 by 60 and fail the size checks below.
  harness.write_png("images/scene_6/tool_1.png", 40, 30);
  harness.write_png("images/scene_6/tool_1-hd.png", 80, 60);
  struct Case {
    int pixelWidth, pixelHeight;
    std::string drawn;
  };
  const std::vector<Case> cases = {{480, 320, "images/scene_6/tool_1.png"},
                                   {960, 640, "images/scene_6/tool_1-hd.png"}};
  for (const auto& c : cases) {
    // The pixel size has to be set before the image is made, because the choice between the two
    // files is expected to follow the screen of that moment.
    harness.screen.setPixelSize(c.pixelWidth, c.pixelHeight);
    const auto image = graphics.newImage("images/scene_6/tool_1.png");
    EXPECT_EQ(image->width(), 40) << c.drawn;
    EXPECT_EQ(image->height(), 30) << c.drawn;
    // The plain name is not contained in the -hd name, so neither case can pass with the other
    // case's file.
    EXPECT_NE(image->resolved.find(c.drawn), std::string::npos) << image->resolved;
    EXPECT_EQ(image->anchorX, 0.5);
  }
  // The screen is still at 960 by 640 from the last case, yet the size reported is that of the
  // named file, 40 by 30, and not that of its -hd partner.
  const PngHelper::PngInfo info = PngHelper::getPngInfo(harness.stage, "images/scene_6/tool_1.png");
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 30);
}

TEST_F(GraphicsHelperTest, DimLayerCoversTheVisibleScreen) {
  const auto layer = graphics.newDimLayer(0.6);
  EXPECT_EQ(layer->x, 240);
  EXPECT_EQ(layer->y, 160);
  EXPECT_EQ(layer->width(), geometry.screenWidth);
  EXPECT_EQ(layer->height(), geometry.screenHeight);
  EXPECT_EQ(layer->alpha, 0.6);
  // The requested 0.6 sits in the layer's alpha alone while the black fill stays opaque. With it
  // in both places the two would multiply to 0.36.
  EXPECT_EQ(layer->fillColor(), (engine::Color{0, 0, 0, 1}));
}

TEST(GraphicsHelperColours, BytesBecomeFractionsOfTheFirstThreeEntries) {
  std::vector<double> colour = {255, 51, 0, 128};
  // Converts in place and hands back the same vector, so the caller's bytes are gone afterwards.
  // Here 51 / 255 gives 0.2.
  auto& same = GraphicsHelper::byte2Float(colour);
  EXPECT_EQ(&same, &colour);
  EXPECT_EQ(colour, (std::vector<double>{1, 0.2, 0, 128}));  // the alpha entry stays
  EXPECT_EQ(GraphicsHelper::unpackColor({255, 102, 51, 7}), (std::array<double, 3>{1, 0.4, 0.2}));
  // Missing entries count as 0, and a fourth entry, like the 7 above, is dropped.
  EXPECT_EQ(GraphicsHelper::unpackColor({255}), (std::array<double, 3>{1, 0, 0}));
  std::vector<double> empty;
  EXPECT_TRUE(GraphicsHelper::byte2Float(empty).empty());
}

TEST(GraphicsHelperEmitter, AnEmitterFromItsDescriptionFileEmitsWhereItIsPlaced) {
  testing::ToolkitHarness h;
  engine::ParticleLibrary particles(h.engine);
  // The unnamed stream closes at the end of the statement, so the description is completely on
  // disk before newEmitter reads it.
  std::ofstream(h.res.path() / "sparks.json")
      << R"({"direction": 90, "types": [{"name": "spark", "rate": 60, "duration": 1000,
            "properties": {"lifeTime": 500, "velocityStart": 10, "images": ["spark.png"], "colorStart": [1, 0.5, 0]}}]})";
  std::ofstream(h.res.path() / "nothing.json") << R"({"types": []})";
  const auto handle = GraphicsHelper::newEmitter(particles, "sparks.json", 30, 40);
  auto* emitter = handle.get("test");
  ASSERT_NE(emitter, nullptr);
  EXPECT_TRUE(emitter->running());
  EXPECT_EQ(emitter->node->x, 30);
  EXPECT_EQ(emitter->node->y, 40);
  EXPECT_EQ(emitter->direction, 90);
  particles.advance(200);
  EXPECT_GT(emitter->liveParticles(), 0u);
  // A second emitter of the same file is its own; files describing nothing make none.
  const auto second = GraphicsHelper::newEmitter(particles, "sparks.json");
  ASSERT_TRUE(second);
  EXPECT_NE(second, handle);
  EXPECT_TRUE(emitter->running());
  EXPECT_FALSE(GraphicsHelper::newEmitter(particles, "nothing.json"));
  EXPECT_FALSE(GraphicsHelper::newEmitter(particles, "missing.json"));
  // The empty type list and the missing file each give an empty handle and one line, hence two.
  EXPECT_EQ(h.printedCount("PARTICLES: no emitter described in"), 2);
}

}  // namespace
}  // namespace TrunelLib
