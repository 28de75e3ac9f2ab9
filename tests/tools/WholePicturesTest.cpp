// Pictures that must show whole: nothing of them reaches the outermost pixels of their image or sheet
// frame, where the game would cut it off, and pictures laid side by side meet without a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/TrunelLib/data/ArtData.h"
#include "tests/tools/PackFiles.h"

namespace {

using pack_test::hasInk;

// Whether anything is drawn on the outermost ring of pixels of the rectangle.
bool inkOnEdge(SDL_Surface* s, int x, int y, int w, int h) {
  return hasInk(s, x, y, w, 1) || hasInk(s, x, y + h - 1, w, 1) || hasInk(s, x, y, 1, h) ||
         hasInk(s, x + w - 1, y, 1, h);
}

const unsigned char* pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 4;
}

}  // namespace

TEST(WholePictures, ToolsAndStickersAreNotCutByTheirImage) {
  for (const char* path : {"images/scene_3_1/shovel.png", "images/scene_5_1/shovel.png",
                           "images/scene_7/silhouette_rooster.png"})
    for (const std::string& file : {std::string(path), pack_test::hdPath(path)}) {
      auto image = pack_test::loadRgba(testing_support::pack_dir() / file);
      ASSERT_TRUE(image) << file;
      EXPECT_FALSE(inkOnEdge(image.get(), 0, 0, image->w, image->h)) << file;
    }
}

TEST(WholePictures, TheAnimatedStickersAreNotCutByTheirFrames) {
  const auto& modules = TrunelLib::data::all_sheets();
  const auto farm = std::find_if(modules.begin(), modules.end(), [](const auto& m) {
    return m.image == "images/sprites_/farm/animations.png" && !m.name.ends_with("-hd");
  });
  ASSERT_NE(farm, modules.end());
  // The rooster, both poses; the other animals' frames fit as tightly as the sheet data cuts them.
  for (int frame : {7, 8})
    for (int factor : {1, 2}) {
      const std::string path = factor == 1 ? farm->image : pack_test::hdPath(farm->image);
      auto image = pack_test::loadRgba(testing_support::pack_dir() / path);
      ASSERT_TRUE(image) << path;
      const auto f = TrunelLib::data::scaled_sheet(farm->sheet, factor).frames[frame - 1];
      EXPECT_FALSE(inkOnEdge(image.get(), f.x, f.y, f.width, f.height)) << path << " frame " << frame;
    }
}

TEST(WholePictures, TheAlbumsLandscapeHalvesMeetWithoutAStep) {
  for (const std::string suffix : {".png", "-hd.png"}) {
    auto left = pack_test::loadRgba(testing_support::pack_dir() / ("images/scene_7/landscape_1" + suffix));
    auto right = pack_test::loadRgba(testing_support::pack_dir() / ("images/scene_7/landscape_2" + suffix));
    ASSERT_TRUE(left && right) << suffix;
    ASSERT_EQ(left->h, right->h);
    // Across the join, the last column of the left half and the first of the right one: an edge of the
    // hill line or the path may fall a pixel apart, a step or a notch is several rows.
    int apart = 0;
    for (int y = 0; y < left->h; ++y) {
      const unsigned char* a = pixel(left.get(), left->w - 1, y);
      const unsigned char* b = pixel(right.get(), 0, y);
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
      if (worst > 48) ++apart;
    }
    EXPECT_LE(apart, 2) << suffix;
  }
}
