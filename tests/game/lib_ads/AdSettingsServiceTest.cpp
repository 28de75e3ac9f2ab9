/*
 * Starts a whole game against a local server and checks how the answer to the ad settings request
 * reaches the saved files and the live settings. The fixture's start runs the game to its
 * automatic request and returns once the core has announced that settings are applied. The tests
 * then compare the server's request list, the settings file, the file with the time stamp and the
 * core's fields. Engine time is virtual but the answer travels in real time, so the two have to
 * advance side by side.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/utils.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::json;
using testing_support::StandinServer;

constexpr double kEpoch = 1'700'000'000;

// The core's settings request against the service stand-in on loopback, on an Android device.
class AdSettingsService : public ::testing::Test {
 protected:
  void start(StandinServer& server) {
    engine::EngineConfig config;
    config.environment = {};  // the machine's locale stays out of the tests
    config.headless = true;
    config.documents = docs_.path();
    config.device = "android";
    config.epoch = kEpoch;
    config.services = server.url();
    engine_ = std::make_unique<engine::Engine>(config);
    game_ = std::make_unique<game::Game>(*engine_, "play");
    // Added before the core is loaded, so that the first announcement cannot be missed.
    engine_->events().addEventListener("lib_ads_v2_event", [this](const json& e) {
      if (e.value("result", "") == "initialized") ++applied_;
    });
    game_->load_lib_ads();
    engine_->advance(1000);
    // The answer comes over the real network: frames until the settings are applied (bounded).
    for (int i = 0; i < 2000 && applied_ == 0; ++i) {
      engine_->advance(16);
      // Gives the server real time to answer while the engine's clock moves 16 ms. The bound is
      // 2000 rounds, at least 4 s of real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(applied_, 1);
  }
  lib_ads::LibAdsV2& core() { return game_->load_lib_ads(); }
  std::optional<json> file(const char* name) { return game_->utils.loadTable(name); }
  std::string expected_request() const {
    const auto& d = engine_->system().info();
    return "GET "
           "/ads/get_settings_v3.php?app=verdigo&store=play&version=17&app_version=1.36&app_version_string=" +
           d.appVersionString + "&build=" + d.build + "&api=" + std::to_string(d.androidApiLevel) + "&as=0";
  }

  // The game is built on the engine, and the engine works in the directory. Destruction runs from
  // the last member up, so each goes before what it uses.
  testing_support::TempDir docs_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Game> game_;
  int applied_ = 0;
};

TEST_F(AdSettingsService, AValidAnswerIsCachedAndApplied) {
  StandinServer server;
  start(server);
  EXPECT_EQ(server.requests(), std::vector<std::string>{expected_request()});
  const auto cached = file("lib_ads_settings.json");
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->at("h"), "minigame_finished,minigame_exit");
  EXPECT_EQ(cached->at("s")["play"][1]["pr"], 3);            // stored as validated: numbers
  EXPECT_EQ(cached->at("s")["play"][0]["p"], "chartboost");  // not the parse's remapped id
  EXPECT_EQ(file("lib_ads_data.json")->at("last_update"), kEpoch + 1);
  EXPECT_EQ(core().hook_names, (std::set<std::string>{"minigame_finished", "minigame_exit"}));
  EXPECT_EQ(core().road_map["interstitial"]["hooks"][0]["pid"], "21");

  // The next start within `uh` hours uses the cache without asking.
  core().restart_ads();
  EXPECT_EQ(server.requests().size(), 1u);
  // No frame runs between the restart and this check, so the cached settings were applied inside
  // restart_ads itself.
  EXPECT_EQ(applied_, 2);
  EXPECT_EQ(core().hook_names.count("minigame_finished"), 1u);
}

TEST_F(AdSettingsService, ABadDocumentIsStampedAndIgnored) {
  StandinServer server(testing_support::fixtures_dir() / "standin_ads_bad");
  start(server);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(file("lib_ads_settings.json"));
  // The stamp is written although nothing is cached, so a bad answer also counts for the refresh
  // interval.
  EXPECT_EQ(file("lib_ads_data.json")->at("last_update"), kEpoch + 1);
  EXPECT_EQ(core().hook_names, (std::set<std::string>{"new_customer", "play_button"}));
  EXPECT_EQ(core().get_min_time_between_ads(), 60);
}

TEST_F(AdSettingsService, AnErrorStatusIsStampedAndIgnored) {
  StandinServer server;
  server.fail("/ads/get_settings_v3.php", "status", 500);
  start(server);
  EXPECT_FALSE(file("lib_ads_settings.json"));
  EXPECT_EQ(file("lib_ads_data.json")->at("last_update"), kEpoch + 1);
  EXPECT_EQ(core().hook_names, (std::set<std::string>{"new_customer", "play_button"}));
}

TEST_F(AdSettingsService, ANetworkErrorAppliesTheStartUpDocumentWithoutAStamp) {
  StandinServer server;
  server.fail("/ads/get_settings_v3.php", "drop");
  start(server);
  EXPECT_FALSE(file("lib_ads_settings.json"));
  // Without a stamp the next start asks again, unlike after an answer with a bad document or an
  // error status.
  EXPECT_FALSE(file("lib_ads_data.json"));
  EXPECT_EQ(core().hook_names, (std::set<std::string>{"new_customer", "play_button"}));
  EXPECT_EQ(core().road_map["interstitial"]["hooks"].size(), 2u);
}

}  // namespace
