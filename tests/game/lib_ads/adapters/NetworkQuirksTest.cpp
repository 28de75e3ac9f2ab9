// What sets single networks apart: AdColony's zones and test mode, Vungle's check timers, Huawei's test
// slots and banners, Mintegral's ids and screen-wide banner, OneMobile's start-up, Mobvista's rewarded
// show and Appodeal's immediate load answers.
#include <gtest/gtest.h>

#include "AdapterHarness.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/adapters/lib_ads_adcolony.h"
#include "game/lib_ads/adapters/lib_ads_appodeal.h"
#include "game/lib_ads/adapters/lib_ads_huawei.h"
#include "game/lib_ads/adapters/lib_ads_mintegral.h"
#include "game/lib_ads/adapters/lib_ads_mobvista.h"
#include "game/lib_ads/adapters/lib_ads_onemobile.h"
#include "game/lib_ads/adapters/lib_ads_vungle.h"

namespace adapters_test {
namespace {

using namespace lib_ads::adapters;

TEST(AdcolonyAdapter, ZoneTextsBecomeListsOfTheirNonEmptyPieces) {
  const std::vector<std::pair<json, json>> cases = {
      {"a,,b", json::array({"a", "b"})},
      {" a, b,", json::array({" a", " b"})},
      {",", json::array()},
      {json::array({"x", "y"}), json::array({"x", "y"})},
  };
  for (const auto& [given, zones] : cases) EXPECT_EQ(LibAdsAdcolony::zone_list(given), zones) << given;
}

// On "itunes" the test mode is set only when the plugin reports its start; elsewhere at init too.
TEST(AdcolonyAdapter, TestModeFollowsThePluginsStartOnItunes) {
  for (const std::string edition : {"itunes", "play"}) {
    NetworkRun<LibAdsAdcolony> a({"init", "set_test_mode"},
                                 {edition, edition == "itunes" ? "ios" : "android"});
    a.module->init({{"pid", "app"}, {"sid", {"z"}}});
    EXPECT_EQ(a.plugin->calls_of("set_test_mode").size(), edition == "itunes" ? 0u : 1u) << edition;
    a.run.plugin_event("AdColonyEvent", "adcolony", "init", "success");
    EXPECT_EQ(a.plugin->calls_of("set_test_mode").size(), edition == "itunes" ? 1u : 2u) << edition;
    EXPECT_TRUE(a.run.raised.empty());
  }
}

// Without a zone the loads do nothing, not even log; the interstitial show still reaches the plugin.
TEST(AdcolonyAdapter, HookWithoutZone) {
  NetworkRun<LibAdsAdcolony> a(
      {"init", "load_interstitial", "load_video", "show_interstitial", "show_video"});
  a.module->load_interstitial({{"pid", "app"}});
  a.module->load_rewarded_video({{"pid", "app"}});
  a.module->show_interstitial({{"pid", "app"}});
  EXPECT_EQ(a.plugin->ops_called(), std::vector<std::string>{"show_interstitial"});
  EXPECT_EQ(a.run.logged, std::vector<std::string>{"interstitial_show"});
}

const std::vector<std::string> kVungleOps = {"init", "load_interstitial", "is_interstitial_loaded",
                                             "load_video", "is_video_loaded"};

struct VungleItunes : NetworkRun<LibAdsVungle> {
  VungleItunes() : NetworkRun(kVungleOps, {"itunes", "ios"}) {
    module->init({{"pid", "app"}, {"sid", {"p"}}});
    run.clear();
  }
};

// A silent plugin is answered for 15 s after the load from its own loaded query, once.
TEST(VungleAdapter, SilentLoadIsAnsweredBy15SecondCheck) {
  VungleItunes a;
  a.plugin->script("is_video_loaded", {true});
  a.module->load_rewarded_video({{"sid", "p"}});
  a.run.harness().wait(14900);
  EXPECT_TRUE(a.run.raised.empty());
  a.run.harness().wait(200);
  ASSERT_EQ(a.run.raised.size(), 1u);
  EXPECT_EQ(
      a.run.raised[0],
      json({{"name", "video_event"}, {"provider", "vungle"}, {"action", "preload"}, {"success", true}}));
  EXPECT_EQ(a.plugin->calls_of("is_video_loaded").back().args, json::array({"p"}));
  a.run.harness().wait(30000);
  EXPECT_EQ(a.run.raised.size(), 1u);
  EXPECT_EQ(a.adapter->pending_checks(), 0u);
}

// The plugin's own answer stops the check; a second load restarts it from its own time.
TEST(VungleAdapter, AnswersAndNewLoadsEndTheCheck) {
  VungleItunes a;
  a.module->load_interstitial({{"sid", "p"}});
  a.run.harness().wait(5000);
  a.run.plugin_event("VungleEvent", "vungle", "interstitial", "loaded");
  a.run.harness().wait(20000);
  EXPECT_EQ(a.run.raised.size(), 1u);

  a.run.clear();
  a.module->load_interstitial({{"sid", "p"}});
  a.run.harness().wait(5000);
  a.module->load_interstitial({{"sid", "p"}});
  EXPECT_EQ(a.adapter->pending_checks(), 1u);
  a.run.harness().wait(14000);
  EXPECT_TRUE(a.run.raised.empty());
  a.run.harness().wait(1100);
  ASSERT_EQ(a.run.raised.size(), 1u);
  EXPECT_EQ(a.run.raised[0]["success"], false);
}

TEST(VungleAdapter, ExitCancelsEveryCheckAndOtherEditionsStartNone) {
  VungleItunes a;
  a.module->load_interstitial({{"sid", "p"}});
  a.module->load_rewarded_video({{"sid", "p"}});
  EXPECT_EQ(a.adapter->pending_checks(), 2u);
  a.module->onSystemEvent({{"type", "applicationSuspend"}});
  EXPECT_EQ(a.adapter->pending_checks(), 2u);
  a.module->onSystemEvent({{"type", "applicationExit"}});
  a.run.harness().wait(20000);
  EXPECT_TRUE(a.run.raised.empty());

  NetworkRun<LibAdsVungle> play(kVungleOps);
  play.module->init({{"pid", "app"}, {"sid", {"p"}}});
  play.module->load_interstitial({{"sid", "p"}});
  EXPECT_EQ(play.adapter->pending_checks(), 0u);
  play.run.harness().wait(20000);
  EXPECT_TRUE(play.run.raised.empty());
}

// The restrict flag is the params' own when given, else the ad utilities' (true).
TEST(VungleAdapter, RestrictFlagOfInit) {
  for (const auto& [params, flag] : std::vector<std::pair<json, bool>>{
           {{{"pid", "a"}, {"sid", {"p"}}}, true},
           {{{"pid", "a"}, {"sid", {"p"}}, {"restrict_device_id", false}}, false}}) {
    NetworkRun<LibAdsVungle> a(kVungleOps);
    a.module->init(params);
    EXPECT_EQ(a.plugin->calls_of("init")[0].args[4], flag);
  }
}

const std::vector<std::string> kHuaweiOps = {
    "init", "load_interstitial", "load_video", "load_banner", "show_banner", "hide_banner", "destroy_banner"};

// With test ids on, interstitial loads take the two interstitial test slots in turn, rewarded and banner
// loads theirs; a hook without a pid still loads nothing.
TEST(HuaweiAdapter, TestSlotsReplaceTheHooksIds) {
  NetworkRun<LibAdsHuawei> a(kHuaweiOps, {}, {{"huawei_ads_test_ids", true}, {"banners_disabled", false}});
  for (int i = 0; i < 3; ++i) a.module->load_interstitial({{"pid", "mine"}});
  a.module->load_interstitial(json::object());
  a.module->load_rewarded_video({{"pid", "mine"}});
  a.module->load_banner({{"pid", "mine"}});
  const auto& slots = LibAdsHuawei::kTestSlots;
  json loads = json::array();
  for (const auto& c : a.plugin->calls()) loads.push_back(c.args[0]);
  EXPECT_EQ(loads, json::array({slots[0], slots[1], slots[0], slots[2], slots[3]}));
  for (const char* slot : slots) EXPECT_EQ(std::string(slot).size(), 14u);

  NetworkRun<LibAdsHuawei> b(kHuaweiOps);
  b.module->load_interstitial({{"pid", "mine"}});
  EXPECT_EQ(b.plugin->calls_of("load_interstitial")[0].args, json::array({"mine"}));
}

const json kBannersOn = {{"banners_disabled", false}};

TEST(HuaweiAdapter, BannerSizesAndPositions) {
  NetworkRun<LibAdsHuawei> a(kHuaweiOps, {}, kBannersOn);
  a.module->load_banner({{"pid", "b"}});
  a.module->load_banner({{"pid", "b"},
                         {"yAlign", "bottom"},
                         {"banner_size", "CUSTOM"},
                         {"banner_width", "468"},
                         {"banner_height", "60"}});
  a.module->load_banner(nullptr);
  ASSERT_EQ(a.plugin->calls_of("load_banner").size(), 2u);
  EXPECT_EQ(a.plugin->calls_of("load_banner")[0].args, json::array({"b", "top", "BANNER", 320, 50}));
  EXPECT_EQ(a.plugin->calls_of("load_banner")[1].args, json::array({"b", "bottom", "CUSTOM", 468, 60}));
}

// Banners switched off when the module loads stay off for the run, panel rows included.
TEST(HuaweiAdapter, BannersDisabledAtLoadStayDisabled) {
  NetworkRun<LibAdsHuawei> a(kHuaweiOps, {}, {{"banners_disabled", true}});
  a.run.settings()["banners_disabled"] = false;
  a.module->load_banner({{"pid", "b"}});
  a.module->hide_banner(nullptr);
  a.module->destroy_banner(nullptr);
  a.adapter->show_banner();
  EXPECT_TRUE(a.plugin->calls().empty());
  EXPECT_TRUE(a.run.logged.empty());
  auto panel = a.adapter->test();
  ASSERT_TRUE(panel);
  NetworkRun<LibAdsHuawei> b(kHuaweiOps, {}, kBannersOn);
  auto full = b.adapter->test();
  EXPECT_EQ(full->numChildren() - panel->numChildren(), 10u);
}

const std::vector<std::string> kMintegralOps = {"init",       "load_interstitial", "load_video",
                                                "show_video", "is_video_loaded",   "load_banner"};

// "CALCULATED" is as wide as the visible screen and 50 high, whatever the hook says.
TEST(MintegralAdapter, CalculatedBannerSpansTheVisibleScreen) {
  NetworkRun<LibAdsMintegral> a(kMintegralOps);
  const auto& screen = a.run.engine().screen();
  a.module->load_banner({{"sid", "s"},
                         {"tid", "t"},
                         {"banner_size", "CALCULATED"},
                         {"banner_width", 728},
                         {"banner_height", 90},
                         {"yAlign", "bottom"}});
  a.module->load_banner({{"sid", "s"}, {"tid", "t"}});
  const auto loads = a.plugin->calls_of("load_banner");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].args, json::array({"s", "t", "bottom", "CALCULATED", screen.actualContentWidth(), 50}));
  EXPECT_EQ(loads[1].args, json::array({"s", "t", "top", "BANNER", 320, 50}));
}

// A hook lacking either id loads, shows and asks nothing; a rewarded show logs only when it shows.
TEST(MintegralAdapter, BothIdsOrNothing) {
  NetworkRun<LibAdsMintegral> a(kMintegralOps);
  a.module->load_interstitial({{"sid", "s"}});
  a.module->load_rewarded_video({{"tid", "t"}});
  a.module->load_banner({{"sid", "s"}});
  EXPECT_FALSE(a.module->is_rewarded_video_ready({{"sid", "s"}}));
  a.module->show_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  EXPECT_EQ(a.plugin->ops_called(), std::vector<std::string>{"is_video_loaded"});
  EXPECT_TRUE(a.run.logged.empty());
  a.plugin->script("is_video_loaded", {true});
  a.module->show_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  EXPECT_EQ(a.run.logged, std::vector<std::string>{"rewarded_show"});
}

// Without an app id the start counts as done, starts nothing and still listens.
TEST(MintegralAdapter, InitWithoutAppId) {
  NetworkRun<LibAdsMintegral> a(kMintegralOps);
  a.module->init(json::object());
  a.module->init({{"pid", "app"}});
  EXPECT_TRUE(a.plugin->calls_of("init").empty());
  a.run.plugin_event("MintegralEvent", "mintegral", "banner", "loaded");
  EXPECT_EQ(a.run.raised.size(), 1u);
}

// A rewarded show needs both ids and logs on every call; the skippable video has its own calls.
TEST(MobvistaAdapter, RewardedShowAndSkippableVideo) {
  NetworkRun<LibAdsMobvista> a(
      {"load_skippable_video", "show_skippable_video", "is_video_loaded", "show_video"});
  a.plugin->script("is_video_loaded", {true});
  a.module->show_rewarded_video({{"sid", "s"}});
  a.module->show_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  a.module->load_video({{"sid", "v"}});
  a.module->load_video(json::object());
  EXPECT_TRUE(a.adapter->show_video());
  EXPECT_EQ(calls_of(*a.plugin), json::array({{{"is_video_loaded", {"s"}}},
                                              {{"show_video", {"t", "s"}}},
                                              {{"load_skippable_video", {"v"}}},
                                              {{"show_skippable_video", json::array()}}}));
  EXPECT_EQ(a.run.logged,
            (std::vector<std::string>{"rewarded_show", "rewarded_show", "video_load", "video_show"}));
}

// Only an init with an app id counts: before it the adapter is deaf, and the next init logs again.
TEST(OnemobileAdapter, InitCountsOnlyWithAnAppId) {
  NetworkRun<LibAdsOnemobile> a({"init", "load_banner"});
  a.module->init(json::object());
  EXPECT_FALSE(a.adapter->initialized);
  a.run.plugin_event("OnemobileEvent", "onemobile", "banner", "loaded");
  EXPECT_TRUE(a.run.raised.empty());
  a.module->init({{"pid", "site"}});
  a.module->init({{"pid", "site"}});
  EXPECT_EQ(a.run.logged, (std::vector<std::string>{"init", "init"}));
  EXPECT_EQ(a.plugin->calls_of("init").size(), 1u);
  a.run.plugin_event("OnemobileEvent", "onemobile", "banner", "loaded");
  EXPECT_EQ(a.run.raised.size(), 1u);
  // The banner's size is its hook's `size`, "small" without one; `banner_size` is not read.
  a.module->load_banner({{"pid", "site"}, {"sid", "b"}, {"banner_size", "LARGE"}});
  a.module->load_banner({{"pid", "site"}, {"sid", "b"}, {"size", "large"}, {"yAlign", "bottom"}});
  a.module->load_banner({{"pid", "site"}});
  const auto loads = a.plugin->calls_of("load_banner");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].args, json::array({"site", "b", "top", "small"}));
  EXPECT_EQ(loads[1].args, json::array({"site", "b", "bottom", "large"}));
}

const std::vector<std::string> kAppodealOps = {"init", "isLoaded", "show", "hide"};

// The plugin starts with the app key and the types the flags name, in the order banner, interstitial,
// rewarded; other flags or none leave the types absent.
TEST(AppodealAdapter, StartsWithTheFlaggedTypes) {
  const std::vector<std::pair<json, json>> cases = {
      {{{"pid", "key"}, {"rewarded_video", true}, {"banner", true}},
       json::array({"banner", "rewardedVideo"})},
      {{{"pid", "key"}, {"interstitial_video", true}, {"panel", true}}, nullptr},
  };
  for (const auto& [params, types] : cases) {
    NetworkRun<LibAdsAppodeal> a(kAppodealOps);
    a.module->init(params);
    a.module->init(params);
    ASSERT_EQ(a.plugin->calls().size(), 1u);
    EXPECT_EQ(
        a.plugin->calls()[0].args,
        json::array(
            {{{"appKey", "key"}, {"testMode", false}, {"autoCache", true}, {"supportedAdTypes", types}}}));
  }
  NetworkRun<LibAdsAppodeal> none(kAppodealOps);
  none.module->init(json::object());
  none.module->init({{"pid", "key"}});
  EXPECT_TRUE(none.plugin->calls().empty());
  EXPECT_TRUE(none.adapter->initialized);
}

// Loads are answered within the call from the plugin's cache; no load ever reaches the plugin.
TEST(AppodealAdapter, LoadsAnswerAtOnceFromTheCache) {
  NetworkRun<LibAdsAppodeal> a(kAppodealOps);
  std::vector<json> during;
  for (const char* name : {"interstitial_event", "video_event", "banner_event"})
    a.run.engine().events().addEventListener(name, [&](const json& e) { during.push_back(e); });
  a.module->load_interstitial(nullptr);
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0], json({{"name", "interstitial_event"},
                             {"provider", "appodeal"},
                             {"action", "preload"},
                             {"success", false}}));
  a.plugin->script("isLoaded", {true});
  a.module->load_rewarded_video(nullptr);
  a.module->load_banner({{"yAlign", "bottom"}});
  ASSERT_EQ(during.size(), 3u);
  EXPECT_EQ(during[1]["success"], true);
  EXPECT_EQ(
      during[2],
      json({{"name", "banner_event"}, {"provider", "appodeal"}, {"action", "show"}, {"success", true}}));
  EXPECT_EQ(calls_of(*a.plugin), json::array({{{"isLoaded", {"interstitial"}}},
                                              {{"isLoaded", {"rewardedVideo"}}},
                                              {{"isLoaded", {"banner", {{"yAlign", "bottom"}}}}},
                                              {{"isLoaded", {"banner"}}},
                                              {{"show", {"banner", {{"yAlign", "bottom"}}}}}}));
  EXPECT_EQ(a.run.logged, (std::vector<std::string>{"interstitial_load", "rewarded_load", "banner_load"}));
}

// An interstitial served end to end: the load's answer, the show, then the plugin's events reach the
// listener handed to its start, whatever their name, and become the core's events.
TEST(AppodealAdapter, ServesAnInterstitialThroughItsListener) {
  NetworkRun<LibAdsAppodeal> a(kAppodealOps);
  a.module->init({{"pid", "key"}, {"interstitial", true}});
  a.plugin->script("isLoaded", {true});
  a.module->load_interstitial(nullptr);
  a.module->show_interstitial(nullptr);
  EXPECT_EQ(a.plugin->calls_of("show").at(0).args, json::array({"interstitial"}));
  for (const char* phase : {"init", "loaded", "displayed", "clicked", "closed"})
    a.plugin->answer(0, {{"type", "interstitial"}, {"phase", phase}});
  a.plugin->answer(0, {{"type", "rewardedVideo"}, {"phase", "closed"}});
  a.plugin->answer(0, {{"type", "rewardedVideo"}, {"phase", "playbackEnded"}, {"data", {{"amount", 1}}}});
  ASSERT_EQ(a.run.raised.size(), 4u);
  EXPECT_EQ(a.run.raised[0]["action"], "preload");
  EXPECT_EQ(a.run.raised[1]["action"], "displayed");
  EXPECT_EQ(a.run.raised[2]["action"], "closed");
  EXPECT_EQ(a.run.raised[3]["name"], "video_event");
  EXPECT_EQ(a.run.raised[3]["action"], "playback_ended");
  EXPECT_EQ(a.run.raised[3]["success"], true);
  EXPECT_EQ(a.run.raised[3]["data"], json({{"amount", 1}}));
  EXPECT_EQ(a.run.logged,
            (std::vector<std::string>{"init", "interstitial_load", "interstitial_show", "interstitial_loaded",
                                      "interstitial_displayed", "interstitial_clicked", "interstitial_closed",
                                      "rewarded_finished"}));
  EXPECT_FALSE(a.module->onSystemEvent);
  EXPECT_FALSE(a.module->destroy_banner);
}

// In a debug run the simulated plugin stands in: it caches the started types by itself, so a load is
// answered true once its cache is filled, and a shown ad is cached again after its close.
TEST(AppodealAdapter, ServedByItsSimulatedPlugin) {
  AdapterRun run;
  auto simulated = std::dynamic_pointer_cast<SimulatedPlugin>(
      run.game->plugins.find(engine::plugin_names::ad_network("appodeal")));
  ASSERT_TRUE(simulated);
  auto adapter = std::make_shared<LibAdsAppodeal>(*run.game);
  auto module = adapter->module();
  module->init({{"pid", "key"}, {"interstitial", true}, {"banner", true}});
  module->load_interstitial(nullptr);
  run.harness().wait(1100);
  module->load_interstitial(nullptr);
  module->load_rewarded_video(nullptr);
  ASSERT_EQ(run.raised.size(), 3u);
  EXPECT_EQ(run.raised[0]["success"], false);
  EXPECT_EQ(run.raised[1]["success"], true);
  EXPECT_EQ(run.raised[2]["success"], false);  // not a started type
  run.clear();
  module->show_interstitial(nullptr);
  ASSERT_TRUE(simulated->ad_view());
  simulated->close();
  ASSERT_EQ(run.raised.size(), 2u);
  EXPECT_EQ(run.raised[0]["action"], "displayed");
  EXPECT_EQ(run.raised[1]["action"], "closed");
  EXPECT_FALSE(simulated->loaded("interstitial"));
  run.harness().wait(1100);
  EXPECT_TRUE(simulated->loaded("interstitial"));
  run.clear();
  module->load_banner({{"yAlign", "bottom"}});
  ASSERT_TRUE(simulated->banner());
  EXPECT_GT(simulated->banner()->y, run.engine().screen().contentHeight() / 2);
  EXPECT_EQ(run.raised.at(0)["success"], true);
  module->hide_banner(nullptr);
  EXPECT_FALSE(simulated->banner()->isVisible);
}

}  // namespace
}  // namespace adapters_test
