// The house banner in a whole run against the service stand-in, zelmor_banner_disabled cleared: the hub
// shows the banner the stand-in's record names, drawn from the image it serves, and a tap through the
// parental gate opens the record's store page; a debug run asks for the record every time, the image
// once. Set ADS_SHOTS to a folder to keep a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ZelmorHarness.h"
#include "game/lib_ads/lib_ads_house_banner.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "support/StandinServer.h"
#include "tests/game/scripts/GameHarness.h"
#include "tests/game/services/GateDriver.h"

namespace {

using nlohmann::json;

constexpr double kEpoch = 1'700'000'000;

TEST(HouseBannerStandin, TheHubShowsTheBannerOfTheStandinsRecord) {
  testing_support::StandinServer server;
  scripts_test::GameOptions options;
  options.engine.services = server.url();
  options.engine.epoch = kEpoch;
  options.engine.debug = true;  // the simulated networks serve the ads
  options.edition = "itunes";
  scripts_test::GameHarness run(options);
  auto& game = *run.game;
  game.zelmor_settings.erase("banners_disabled");
  game.zelmor_settings["parental_gate"] = true;
  game.parental_gate = std::make_unique<services::ParentalGate>(game);
  const json banner_hook = {{"p", "ironsource"}, {"pid", "iron_banner"},
                            {"sid", ""},         {"tid", ""},
                            {"ty", "banner"},    {"pr", 1},
                            {"cap", "10"},       {"mid", 0},
                            {"fpe", 0},          {"s", 0},
                            {"v", "5"},          {"par", ""}};
  game.utils.saveTable({{"a", "verdigo"},
                        {"uh", "6"},
                        {"tba", "60"},
                        {"eu", "0"},
                        {"h", "minigame_finished"},
                        {"s", {{"itunes", {banner_hook}}}}},
                       lib_ads::LibAdsV2::kSettingsFile);
  game.utils.saveTable({{"last_update", kEpoch}}, lib_ads::LibAdsV2::kDataFile);
  run.boot();
  game.load_lib_ads().get_remote_settings_disabled = true;  // the settings above stay
  run.wait(3000);
  run.tapShown("play");
  run.wait(2000);
  ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  run.tapShown("day_1");  // the day's bonus, collected
  run.wait(4000);

  auto& core = game.load_lib_ads();
  core.hide_banner(true, true);  // the simulated network's banner, taken down by the core itself
  core.zelmor_banner_disabled = false;
  core.show_zelmor_banner(true);
  run.wait(500);
  const auto asked = server.requests_to("/lumeno_games/banners.php");
  ASSERT_EQ(asked.size(), 1u);
  for (const auto& [key, value] :
       {std::pair{"app", "verdigo"}, {"store", "itunes"}, {"orientation", "landscape"}, {"suffix", ""}})
    EXPECT_EQ(zelmor_test::query_value(asked[0], key), value) << key;
  EXPECT_EQ(server.requests_to("/lumeno_games/banners/berry_farm_landscape.png").size(), 1u);

  const auto shown = testing_support::shown_nodes(run.dump()["root"], "name", "house_banner");
  ASSERT_EQ(shown.size(), 1u);
  const auto& b = shown.front()["bounds"];
  EXPECT_NEAR(b["xMin"].get<double>(), 240 - 285, 0.5);
  EXPECT_NEAR(b["xMax"].get<double>(), 240 + 285, 0.5);
  EXPECT_NEAR(b["yMin"].get<double>(), game.screen_origin.y, 0.5);
  EXPECT_NEAR(b["yMax"].get<double>(), game.screen_origin.y + 42, 0.5);
  EXPECT_FALSE(core.house_banner()->banner()->missing());
  if (const char* out = std::getenv("ADS_SHOTS"))
    run.screenshot(std::filesystem::path(out) / "house-banner-hub.png");

  run.tap(240, game.screen_origin.y + 21);
  ASSERT_TRUE(game.parental_gate->is_open());
  EXPECT_TRUE(run.engine().system().openedUrls().empty());
  services_test::answer_gate(run, *game.parental_gate->dialog(),
                             std::to_string(game.parental_gate->dialog()->question().sum));
  run.wait(1100);
  EXPECT_EQ(run.engine().system().openedUrls(),
            std::vector<std::string>{"https://store.lumeno.invalid/apps/berry_farm"});

  // Shown again, a debug run asks for the record again, but the image is kept.
  core.show_zelmor_banner(true);
  run.wait(500);
  EXPECT_EQ(server.requests_to("/lumeno_games/banners.php").size(), 2u);
  EXPECT_EQ(server.requests_to("/lumeno_games/banners/berry_farm_landscape.png").size(), 1u);
  EXPECT_EQ(testing_support::shown_nodes(run.dump()["root"], "name", "house_banner").size(), 1u);
}

}  // namespace
