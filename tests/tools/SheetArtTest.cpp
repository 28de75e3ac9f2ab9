// Sprite-sheet images match the sheet data the game cuts them by: the image has the data's size (and its
// "-hd" twin twice that), and every frame lies inside the image and shows something.
#include <gtest/gtest.h>

#include "game/TrunelLib/data/ArtData.h"
#include "tests/tools/PackFiles.h"

namespace fs = std::filesystem;

TEST(SheetArt, EveryFrameOfEverySheetIsInsideItsImageAndNotEmpty) {
  int sheets = 0;
  for (const auto& module : TrunelLib::data::all_sheets()) {
    // Modules named "-hd" are skipped because the factor loop below derives the twin from the base
    // module; a module with no image name has no file to load.
    if (module.image.empty() || module.name.ends_with("-hd")) continue;
    ++sheets;
    // Factor 2 pairs the "-hd" file with sheet data scaled by two, so "a/b.png" is checked again
    // as "a/b-hd.png".
    for (int factor : {1, 2}) {
      const std::string path = factor == 1 ? module.image : pack_test::hdPath(module.image);
      auto image = pack_test::loadRgba(testing_support::pack_dir() / path);
      ASSERT_TRUE(image) << module.name << ": cannot read " << path;
      const TrunelLib::data::Sheet sheet = TrunelLib::data::scaled_sheet(module.sheet, factor);
      EXPECT_EQ(image->w, sheet.sheetContentWidth) << path;
      EXPECT_EQ(image->h, sheet.sheetContentHeight) << path;
      int number = 0;
      for (const auto& f : sheet.frames) {
        ++number;
        SCOPED_TRACE(module.name + " frame " + std::to_string(number) + " of " + path);
        // These bounds are asserted, not just expected, because hasInk reads pixel memory without
        // range checks: a frame outside the image must end the test before it is scanned.
        ASSERT_GE(f.x, 0);
        ASSERT_GE(f.y, 0);
        ASSERT_LE(f.x + f.width, image->w);
        ASSERT_LE(f.y + f.height, image->h);
        EXPECT_TRUE(pack_test::hasInk(image.get(), f.x, f.y, f.width, f.height));
      }
    }
  }
  // Guards against passing without checking anything, as the loop would if the sheet list came
  // back empty or all its entries were skipped.
  EXPECT_GE(sheets, 10);
}

TEST(SheetArt, ShedToolImagesHaveTheSizeTheirBodiesOutline) {
  for (const auto& tool : TrunelLib::data::shed_tools()) {
    for (const char* kind : {"tool_", "tool_shadow_", "tool_silhouette_"}) {
      const std::string path = std::string("images/scene_6/") + kind + std::to_string(tool.number) + ".png";
      // Reads the PNG header alone, so the pixels are not decoded here.
      auto size = pack_test::pngSize(testing_support::pack_dir() / path);
      ASSERT_TRUE(size) << path;
      EXPECT_EQ(size->w, tool.width) << path;
      EXPECT_EQ(size->h, tool.height) << path;
    }
  }
}
