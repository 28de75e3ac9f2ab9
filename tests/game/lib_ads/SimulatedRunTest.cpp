// A debug run on the desktop simulator, where the simulated networks stand in for every ad network, with
// settings that clear `banners_disabled`: the banner comes on top of the screen and the scenes' top row
// moves down below it, and rewarded videos follow their own hooks and caps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/lib_ads/lib_ads_v2.h"
#include "game/lib_ads/simulated_ads.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"
#include "support/TestPaths.h"
#include "tests/game/scripts/GameHarness.h"

namespace {

using nlohmann::json;
using testing_support::find_node;
using testing_support::shown_nodes;

constexpr double kEpoch = 1'700'000'000;

json hook(const std::string& ty, double pr, json extra = json::object()) {
  json h = {{"p", "ironsource"}, {"pid", "iron_" + ty},
            {"sid", ""},         {"tid", ""},
            {"ty", ty},          {"pr", pr},
            {"cap", "10"},       {"mid", 0},
            {"fpe", 0},          {"s", 0},
            {"v", "5"},          {"par", ""}};
  for (const auto& [k, v] : extra.items()) h[k] = v;
  return h;
}

class SimulatedRun : public ::testing::Test {
 protected:
  SimulatedRun() : run(options()) {
    auto& game = *run.game;
    game.zelmor_settings.erase("banners_disabled");
    const json caps = {{"garden_help", {{"shows_per_day", 2}}}, {"shop_help", {{"shows_per_hour", 1}}}};
    const json settings = {
        {"a", "verdigo"},
        {"uh", "6"},
        {"tba", "60"},
        {"eu", "0"},
        {"h", "minigame_finished,minigame_exit"},
        {"s", {{"itunes", {hook("banner", 1), hook("rewarded_video", 2, {{"par", caps.dump()}})}}}}};
    game.utils.saveTable(settings, lib_ads::LibAdsV2::kSettingsFile);
    game.utils.saveTable({{"last_update", kEpoch}}, lib_ads::LibAdsV2::kDataFile);
    run.engine().events().addEventListener("rewarded_video_event", [this](const json& e) {
      if (e.value("action", "") == "playback_ended") rewards.push_back(e.value("success", false));
    });
    run.boot();
  }
  static scripts_test::GameOptions options() {
    scripts_test::GameOptions o;
    o.engine.debug = true;
    o.engine.epoch = kEpoch;
    o.edition = "itunes";
    return o;
  }
  lib_ads::LibAdsV2& core() { return run.game->load_lib_ads(); }
  json node(const std::string& name) { return find_node(run.dump()["root"], "name", name); }
  // Plays the ready simulated video to its end (three seconds of counting down), then waits while the
  // core asks for the next one and the simulated network answers.
  void watch(const std::string& name) {
    core().show_video(name);
    run.wait(3200);
    run.wait(kNextVideoMs);
  }
  static constexpr double kNextVideoMs = 6000;

  scripts_test::GameHarness run;
  std::vector<bool> rewards;
};

TEST_F(SimulatedRun, TheBannerSitsOnTopAndTheHubsTopRowMovesBelowIt) {
  ASSERT_TRUE(run.game->global.hasAds());
  EXPECT_EQ(run.game->global.adsOffset(), 60);
  run.wait(20'000);  // past the banner unit's first request
  run.tapShown("play");
  run.wait(2000);
  ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  run.tapShown("day_1");  // the day's bonus, collected
  run.wait(4000);
  const auto banner = shown_nodes(run.dump()["root"], "name", "simulated_banner");
  ASSERT_EQ(banner.size(), 1u);
  const auto& b = banner.front()["bounds"];
  EXPECT_NEAR((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, 240, 1) << "centred";
  const double top = run.game->screen_origin.y;
  EXPECT_NEAR(b["yMin"].get<double>(), top, 1);
  EXPECT_NEAR(b["yMax"].get<double>(), top + 50, 1);
  // The hub's top row (home and the coin counter) lies under the banner, not beneath it.
  for (const char* name : {"home", "coinUi"}) {
    const auto n = node(name);
    ASSERT_FALSE(n.is_null()) << name;
    EXPECT_GE(n["bounds"]["yMin"].get<double>(), b["yMax"].get<double>() - 1) << name;
  }
  if (const char* out = std::getenv("ADS_SHOTS"))
    run.screenshot(std::filesystem::path(out) / "banner-hub.png");
}

TEST_F(SimulatedRun, RewardedVideosFollowTheirHooksAndCaps) {
  run.wait(20'000);  // past the video unit's first preload and the simulated network's answer
  auto& c = core();
  ASSERT_TRUE(c.is_video_ready("garden_help").ready);
  watch("garden_help");
  ASSERT_EQ(rewards, std::vector<bool>{true}) << "a video watched to its end pays";
  ASSERT_TRUE(c.is_video_ready("garden_help").ready);
  watch("garden_help");
  EXPECT_EQ(c.is_video_ready("garden_help").reason, "day_cap_reached");
  EXPECT_TRUE(c.is_video_ready("shop_help").ready) << "every name keeps its own cap";
  watch("shop_help");
  EXPECT_EQ(c.is_video_ready("shop_help").reason, "hour_cap_reached");

  // A video closed with its X before the end pays nothing.
  run.suspend();
  run.resume(3601);
  run.wait(16'000);  // back after an hour the core starts again: the video unit's first preload is 12 s on
  ASSERT_TRUE(c.is_video_ready("shop_help").ready);
  c.show_video("shop_help");
  run.wait(1000);
  const auto x = shown_nodes(run.dump()["root"], "text", "X");
  ASSERT_FALSE(x.empty());
  const auto [cx, cy] = testing_support::centre_of(x.front());
  run.tap(cx, cy);
  run.wait(500);
  EXPECT_EQ(rewards, (std::vector<bool>{true, true, true, false}));
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
}

}  // namespace
