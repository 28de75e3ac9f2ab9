// A flower order of each of the five flowers, played headless by the driver from one committed script:
// sowing, watering, cutting, caterpillars, picking, a decoration bought with coins and the finished
// popup's coin.
#include <gtest/gtest.h>

#include <fstream>

#include "FlowerHarness.h"
#include "support/TestPaths.h"

namespace {

using flower_test::FlowerRun;

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(FlowerOrder, DriverScriptPlaysEveryFlowerFromSowingToTheBouquetsDone) {
  for (const char* item : {"rose", "violet", "orchid", "daisy", "tulips"}) {
    SCOPED_TRACE(item);
    FlowerRun run(item);
    testing_support::TempDir out;
    ASSERT_EQ(run.game->global.score, 5);
    const auto error = run.script(testing_support::fixture_script("flower/flower_order.script", out.path()));
    ASSERT_FALSE(error) << *error;

    // The sold paper decoration sat on the bouquet of the order.
    const auto decorated = read_json(out.path() / "decorated.json");
    const auto bouquet = scripts::flower_shop::FlowerBouquetView::bouquetPicture(item);
    EXPECT_FALSE(testing_support::shown_nodes(decorated["root"], "image", bouquet).empty());
    EXPECT_FALSE(
        testing_support::shown_nodes(decorated["root"], "image", "images/scene_4_2/paper_decor_05.png")
            .empty());
    EXPECT_FALSE(
        testing_support::shown_nodes(decorated["root"], "name", "button_done").empty() &&
        testing_support::shown_nodes(decorated["root"], "image", "images/UI/button_done.png").empty());
    EXPECT_FALSE(testing_support::shown_nodes(read_json(out.path() / "finished.json")["root"], "name",
                                              "popup_finished")
                     .empty());
    // Five coins for the decoration, one paid by the popup.
    EXPECT_EQ(run.game->global.score, 1);
  }
}

}  // namespace
