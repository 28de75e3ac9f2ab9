// A garden visit of each of the five crops, played headless by the driver from one committed script:
// raking, sowing, watering, a scarecrow dressed with a piece bought with coins and a free one, the harvest
// and the finished popup's coin.
#include <gtest/gtest.h>

#include <fstream>

#include "GardenHarness.h"
#include "support/TestPaths.h"

namespace {

using garden_test::GardenRun;

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(GardenOrder, DriverScriptPlaysEveryCropFromTheRakeToTheHarvestsCoin) {
  for (const char* item : {"strawberry", "lettuce", "pumpkin", "cauliflower", "cabbage"}) {
    SCOPED_TRACE(item);
    GardenRun run(item);
    testing_support::TempDir out;
    ASSERT_EQ(run.game->global.score, 5);
    const auto error = run.script(testing_support::fixture_script("garden/garden_order.script", out.path()));
    ASSERT_FALSE(error) << *error;

    // The sold shirt and the free overalls over it both sat on the scarecrow, and its dressing counted.
    const auto dressed = read_json(out.path() / "dressed.json");
    for (const char* piece : {"images/scene_2_2/clothes_3.png", "images/scene_2_2/clothes_6.png"})
      EXPECT_FALSE(testing_support::shown_nodes(dressed["root"], "image", piece).empty()) << piece;
    EXPECT_EQ(run.game->global.scarecrowItems, (std::vector<int>{2, 5}));
    EXPECT_FALSE(testing_support::shown_nodes(read_json(out.path() / "finished.json")["root"], "name",
                                              "popup_finished")
                     .empty());
    // Five coins for the shirt, one paid by the popup, and the profile holds what is left.
    EXPECT_EQ(run.game->global.score, 1);
    EXPECT_EQ(run.profile_file()["M.score"], 1);
  }
}

}  // namespace
