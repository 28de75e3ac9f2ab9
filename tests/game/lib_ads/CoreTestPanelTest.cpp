// The core's debug test panel: every button on the visible screen, every label on its plate, and the
// video button's show under no hook name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "support/EngineFixture.h"
#include "support/TestPaths.h"

namespace {

TEST(CoreTestPanel, EveryButtonFitsTheVisibleScreenAndAnswersATap) {
  for (const std::string device : {"simulator", "android", "ios"}) {
    SCOPED_TRACE(device);
    testing_support::EngineHarness harness({.device = device, .debug = true});
    game::Game game(harness.engine(), "play");
    auto& core = game.load_lib_ads();
    std::vector<std::string> shown;
    core.stand_ins.is_video_ready = [](const std::string&) { return true; };
    core.stand_ins.show_video = [&](const std::string& name) { shown.push_back(name); };
    auto panel = core.test();
    harness.wait(20);
    if (device == "simulator") {
      ASSERT_TRUE(harness.screenshot(std::filesystem::path(PLANTIVO_BINARY_DIR) / "core_test_panel.png"));
    }

    const auto& screen = harness.engine().screen();
    // The edges come from the origin plus the actual content size, so the visible area need not
    // start at 0,0.
    const double left = screen.screenOriginX(), top = screen.screenOriginY();
    const double right = left + screen.actualContentWidth(), bottom = top + screen.actualContentHeight();
    const auto& buttons = panel->children();
    // Stops here on a different count, before the casts below, which rely on each child being a
    // PushButton.
    ASSERT_EQ(buttons.size(), 20u);
    for (const auto& child : buttons) {
      auto& button = static_cast<engine::PushButton&>(*child);
      const std::string label = button.label()->text();
      SCOPED_TRACE(label);
      const auto plate = button.plate()->contentBounds();
      EXPECT_GE(plate.xMin, left);
      EXPECT_LE(plate.xMax, right);
      EXPECT_GE(plate.yMin, top);
      EXPECT_LE(plate.yMax, bottom);
      const auto text = button.label()->contentBounds();
      EXPECT_GE(text.xMin, plate.xMin);
      EXPECT_LE(text.xMax, plate.xMax);
      for (const auto& other : buttons) {
        if (other == child) continue;
        const auto b = static_cast<engine::PushButton&>(*other).plate()->contentBounds();
        // Strict comparisons let plates share an edge: spans 0 to 40 and 40 to 80 don't overlap,
        // as 40 < 40 is false.
        EXPECT_FALSE(b.xMin < plate.xMax && plate.xMin < b.xMax && b.yMin < plate.yMax && plate.yMin < b.yMax)
            << "overlaps " << static_cast<engine::PushButton&>(*other).label()->text();
      }
      if (label == "Video not available") {
        harness.tap((plate.xMin + plate.xMax) / 2, (plate.yMin + plate.yMax) / 2);
        // The list must hold exactly one empty name, so a second call would fail too.
        EXPECT_EQ(shown, std::vector<std::string>{""}) << "the video is shown under no hook name";
      }
    }
  }
}

}  // namespace
