/*
 * Drives the simulated ad networks through the adapters the game loads and checks the events they
 * raise. The fixture registers the fakes on a debug game and keeps the events of four kinds,
 * tagged with the name each was raised under. The tests load or show an ad, move engine time on
 * with harness.wait, then read that list or the adapter's readiness. The last two tests cover the
 * override mode, in which the core itself uses the fakes; it can be switched on only once the core
 * is loaded.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/lib_ads/simulated_ads.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

class SimulatedAdsTest : public ::testing::Test {
 protected:
  SimulatedAdsTest() : harness(options()) {
    game = std::make_unique<game::Game>(harness.engine(), "play");
    for (const char* name : {"interstitial_event", "video_event", "rewarded_video_event", "banner_event"})
      harness.engine().events().addEventListener(name, [this, name](const json& e) {
        events.push_back(e);
        // One load can raise the same action under two names, as "preload" does for video_event
        // and rewarded_video_event, so the name is kept to tell them apart.
        events.back()["_raised"] = name;
      });
    lib_ads::define_simulated_modules(*game);
  }
  static testing_support::EngineOptions options() {
    testing_support::EngineOptions o;
    o.debug = true;
    return o;
  }
  std::shared_ptr<lib_ads::Adapter> fake(const std::string& provider) {
    return game->lib_ads_modules.load(lib_ads::AdapterModules::module_name(provider));
  }
  // Counts from the start of the test, since nothing clears the list: after a second show the
  // expected value is 2, not 1.
  int count(const std::string& raised, const std::string& action) const {
    int n = 0;
    for (const auto& e : events) n += e["_raised"] == raised && e.value("action", "") == action;
    return n;
  }

  // Declared before game because the game is built on this harness's engine; destruction runs the
  // other way, so the engine outlives the game.
  testing_support::EngineHarness harness;
  std::unique_ptr<game::Game> game;
  std::vector<json> events;
};

TEST_F(SimulatedAdsTest, HouseAdsStayRealOtherNetworksAreFaked) {
  ASSERT_TRUE(game->zelmor_settings.value("force_simulated_ads", false));
  auto iron = fake("ironsource");
  ASSERT_TRUE(iron);
  EXPECT_TRUE(iron->load_rewarded_video);
  auto house = fake("zelmor");
  ASSERT_TRUE(house);
  EXPECT_FALSE(house->load_rewarded_video);  // the house-ads module serves interstitials only
}

TEST_F(SimulatedAdsTest, InterstitialLoadsAnswerAfterTwoSecondsAndSometimesFail) {
  auto iron = fake("ironsource");
  iron->load_interstitial({});
  harness.wait(1900);
  EXPECT_EQ(count("interstitial_event", "preload"), 0);
  harness.wait(200);
  ASSERT_EQ(count("interstitial_event", "preload"), 1);
  EXPECT_EQ(events.back()["provider"], "ironsource");
  // With the first load this makes 300 answers, and the bounds accept 11 to 59 failures, roughly 4
  // to 20 percent, since the outcome varies from load to load.
  for (int i = 0; i < 299; ++i) iron->load_interstitial({});
  harness.wait(2100);
  int failed = 0;
  for (const auto& e : events) failed += e.value("action", "") == "preload" && e["success"] == false;
  EXPECT_GT(failed, 10);
  EXPECT_LT(failed, 60);
}

TEST_F(SimulatedAdsTest, RewardedVideoEndsByItselfOrByX) {
  auto iron = fake("ironsource");
  iron->load_rewarded_video({});
  harness.wait(2100);
  EXPECT_EQ(count("video_event", "preload"), 1);
  EXPECT_EQ(count("rewarded_video_event", "preload"), 1);
  EXPECT_TRUE(iron->is_rewarded_video_ready({}));
  iron->show_rewarded_video({});
  EXPECT_TRUE(game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(iron->is_rewarded_video_ready({}));
  harness.wait(3100);
  ASSERT_EQ(count("video_event", "playback_ended"), 1);
  EXPECT_EQ(events.back()["success"], true);
  EXPECT_FALSE(game->KEY_EVENT_BLOCKED);

  // No load comes between the two shows, so the fake plays even when nothing is ready. The tap
  // after 500 ms falls well inside the three seconds of playback.
  iron->show_rewarded_video({});
  harness.wait(500);
  // "X" stands 20 in from the top right of the visible area (480 x 320 before the letterbox is set).
  harness.tap(460, 20);
  ASSERT_EQ(count("video_event", "playback_ended"), 2);
  EXPECT_EQ(events.back()["success"], false);
}

TEST_F(SimulatedAdsTest, OneBannerAtATimeAndSharedReadiness) {
  auto iron = fake("ironsource");
  auto other = fake("admob");
  iron->load_banner({});
  iron->load_banner({});
  EXPECT_EQ(count("banner_event", "show"), 1);
  // Hiding frees the place, so three loads give two shows.
  iron->hide_banner({});
  iron->load_banner({});
  EXPECT_EQ(count("banner_event", "show"), 2);

  iron->load_rewarded_video({});
  harness.wait(2100);
  // Readiness is shared by both fakes: a load through one makes the other ready, and a show
  // through one uses it up for both.
  EXPECT_TRUE(other->is_rewarded_video_ready({}));
  iron->show_rewarded_video({});
  EXPECT_FALSE(other->is_rewarded_video_ready({}));
}

}  // namespace

namespace {

TEST_F(SimulatedAdsTest, TheOverrideModeStandsInForTheCoresRewardedVideoAndComesOff) {
  auto& network = *lib_ads::define_simulated_modules(*game);
  EXPECT_FALSE(network.load_simulated_ads());  // the core is not loaded yet
  auto& core = game->load_lib_ads();
  auto& live = *game->simulated_ads;
  EXPECT_FALSE(core.is_video_ready().ready);
  EXPECT_FALSE(core.ad_unit_enabled("banner"));

  ASSERT_TRUE(live.load_simulated_ads());
  EXPECT_TRUE(live.loaded);
  EXPECT_TRUE(core.ad_unit_enabled("banner"));
  EXPECT_FALSE(core.is_video_ready().ready);
  harness.wait(2100);
  EXPECT_TRUE(core.is_video_ready().ready);
  core.show_video();
  EXPECT_TRUE(game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(core.is_video_ready().ready);
  harness.wait(3100);
  ASSERT_EQ(count("rewarded_video_event", "playback_ended"), 1);
  EXPECT_EQ(count("video_event", "playback_ended"), 0);
  harness.wait(2100);  // a new fake video was asked for
  EXPECT_TRUE(core.is_video_ready().ready);

  // A fake interstitial closed in this mode raises the core's close itself too.
  int closes = 0;
  harness.engine().events().addEventListener("interstitialClose", [&](const json&) { ++closes; });
  // Gives the closes raised by one interstitial alone, because the total keeps growing.
  const auto closeOne = [&] {
    const int before = closes;
    fake("ironsource")->show_interstitial({});
    harness.tap(460, 20);
    return closes - before;
  };
  const int inOverride = closeOne();
  ASSERT_TRUE(live.load_simulated_ads(false, false));
  // If a close in override mode raised 2 events, one in plain mode must raise 1.
  EXPECT_EQ(closeOne(), inOverride - 1);
  ASSERT_TRUE(live.load_simulated_ads());

  ASSERT_TRUE(live.load_simulated_ads(false, false));
  EXPECT_FALSE(live.loaded);
  EXPECT_FALSE(core.is_video_ready().ready);
  EXPECT_FALSE(core.ad_unit_enabled("banner"));
}

TEST_F(SimulatedAdsTest, TheOverrideModeIsRefusedOutsideDebugBuilds) {
  game->load_lib_ads();
  // Cleared only after the core is loaded, so the refusal comes from this setting and not from the
  // core being absent.
  game->zelmor_settings["debug"] = false;
  std::vector<std::string> printed;
  harness.engine().log().setMuted(false);
  harness.engine().log().setTap([&](std::string_view line) { printed.emplace_back(line); });
  EXPECT_FALSE(game->simulated_ads->load_simulated_ads(true));
  EXPECT_EQ(printed, std::vector<std::string>{"SIMULATED ADS NOT ALLOWED IN PRODUCTION MODE"});
}

}  // namespace
