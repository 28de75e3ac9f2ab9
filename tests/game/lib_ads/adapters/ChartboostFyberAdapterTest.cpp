/*
 * Checks two adapters that differ in how they learn whether an ad is ready. Chartboost asks its
 * back-end before showing an interstitial and answers rewarded loads itself with a failed preload,
 * while Fyber shows interstitials without asking and keeps its own record for rewarded videos.
 * Each is run against a recording plugin and against the support library, where the network's name
 * is the operation and the command is the first argument. Ad events come up only after init has
 * registered the listener, so the tests call init before they send plugin events.
 */
#include <gtest/gtest.h>

#include "AdapterHarness.h"
#include "game/lib_ads/adapters/lib_ads_chartboost.h"
#include "game/lib_ads/adapters/lib_ads_fyber.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::LibAdsChartboost;
using lib_ads::adapters::LibAdsFyber;

// There is no operation for rewarded videos, which is why the adapter has to answer a rewarded
// load by itself.
const std::vector<std::string> kChartboostOps = {"SetDebugMode", "init", "load", "isLoaded", "show"};
// The list has no readiness query, so for Fyber neither a show nor a readiness check can rest on
// an answer from the plugin.
const std::vector<std::string> kFyberOps = {
    "SetDebugMode", "init",        "load_interstitial", "show_interstitial", "load_banner",
    "show_banner",  "hide_banner", "destroy_banner",    "load_video",        "show_video"};

// Chartboost starts with app id and signature, once; with a pid alone it counts as started and listens,
// without starting the plugin.
TEST(ChartboostAdapter, InitOnceWithBothIds) {
  NetworkRun<LibAdsChartboost> a(kChartboostOps);
  a.module->init({{"pid", "app"}});
  // Both ids are present now, but the first call already counted as the start, so the plugin still
  // gets nothing beyond "SetDebugMode".
  a.module->init({{"pid", "app"}, {"sid", "sig"}});
  EXPECT_TRUE(a.adapter->initialized);
  EXPECT_EQ(a.plugin->ops_called(), std::vector<std::string>{"SetDebugMode"});
  // One event means the listener was registered by the first init and not a second time by the
  // next.
  a.run.plugin_event("ChartboostEvent", "chartboost", "interstitial", "loaded");
  EXPECT_EQ(a.run.raised.size(), 1u);

  // A fresh adapter is needed to see a full start, because the one above has spent its single
  // init.
  NetworkRun<LibAdsChartboost> b(kChartboostOps);
  b.module->init({{"pid", "app"}, {"sid", "sig"}});
  EXPECT_EQ(b.plugin->calls_of("init")[0].args, json::array({"app", "sig"}));
  EXPECT_EQ(b.run.logged, std::vector<std::string>{"init"});
}

// Without a rewarded plugin call the load answers "noads" inside the call itself: the core's walk sees
// the failed preload before load_rewarded_video returns. Before init nobody hears it.
TEST(ChartboostAdapter, RewardedLoadIsAnsweredNoFillWithinTheCall) {
  NetworkRun<LibAdsChartboost> a(kChartboostOps);
  // No listener is registered yet, so the answer is lost rather than kept: the count of one after
  // the second load would otherwise be two.
  a.module->load_rewarded_video(nullptr);
  EXPECT_TRUE(a.run.raised.empty());
  a.module->init({{"pid", "app"}, {"sid", "sig"}});
  std::vector<json> during;
  // Listens on the engine's own dispatcher, where the core would hear the event, and collects what
  // arrives while the load is running.
  a.run.engine().events().addEventListener("video_event", [&](const json& e) { during.push_back(e); });
  a.module->load_rewarded_video(nullptr);
  // Checked straight after the load with nothing run in between, so an answer put off until later
  // would fail here.
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0]["action"], "preload");
  EXPECT_EQ(during[0]["success"], false);
  EXPECT_EQ(during[0]["provider"], "chartboost");
  EXPECT_FALSE(a.module->is_rewarded_video_ready(nullptr));
}

TEST(ChartboostAdapter, ShowsAnInterstitialOnlyWhenLoaded) {
  NetworkRun<LibAdsChartboost> a(kChartboostOps);
  // With nothing scripted "isLoaded" counts as false, so this attempt ends after the question. It
  // calls the adapter directly because the test needs the returned flag.
  EXPECT_FALSE(a.adapter->show_interstitial());
  a.plugin->script("isLoaded", {true});
  EXPECT_TRUE(a.adapter->show_interstitial());
  EXPECT_EQ(a.plugin->ops_called(),
            (std::vector<std::string>{"SetDebugMode", "isLoaded", "isLoaded", "show"}));
  // The attempt is logged before its outcome is known: two entries stand against one real "show".
  EXPECT_EQ(a.run.logged, (std::vector<std::string>{"interstitial_show", "interstitial_show"}));
}

// On "windows" the library answers "isLoaded" at once; rewarded loads get the synthetic answer; system
// events go to the library.
TEST(ChartboostAdapter, WindowsLibrary) {
  AdapterRun run({"windows", "windows"});
  // The fake library is set up under the network's name, so a scripted answer below is keyed
  // "Chartboost" and not "isLoaded".
  auto library = run.plugin("", {"Chartboost"}, std::string(game::kWindowsSupportPlugin));
  auto adapter = std::make_shared<LibAdsChartboost>(*run.game);
  auto module = adapter->module();
  module->init({{"pid", "app"}, {"sid", "sig"}});
  module->load_interstitial(nullptr);
  // The library has no scripted answer yet, so this show stops at the first "isLoaded". After the
  // script line the next one gets true and goes on to "show".
  module->show_interstitial(nullptr);
  library->script("Chartboost", {true});
  module->show_interstitial(nullptr);
  module->load_rewarded_video(nullptr);
  // The two system events become "on_pause" and "destroy", in that order at the end of the list.
  module->onSystemEvent({{"type", "applicationSuspend"}});
  module->onSystemEvent({{"type", "applicationExit"}});
  json commands = json::array();
  for (const auto& c : library->calls()) commands.push_back(c.args);
  EXPECT_EQ(commands,
            json::array({{"load"}, {"isLoaded"}, {"isLoaded"}, {"show"}, {"on_pause"}, {"destroy"}}));
  // The one event is the synthetic answer to the rewarded load, for which the library received no
  // command.
  ASSERT_EQ(run.raised.size(), 1u);
  EXPECT_EQ(run.raised[0]["action"], "preload");
  EXPECT_EQ(run.raised[0]["success"], false);
}

// The interstitial rows are written out here; "noads" expects null as its error text, where
// Fyber's row expects the text itself. A banner status is ignored, as the last row shows.
TEST(ChartboostAdapter, TranslatesItsPluginEvents) {
  NetworkRun<LibAdsChartboost> a(kChartboostOps);
  a.module->init({{"pid", "app"}, {"sid", "sig"}});
  const std::string i = "interstitial_event";
  expect_translations(
      a.run, "ChartboostEvent", "chartboost",
      rows({{
                {"interstitial", "loaded", i, "preload", true, nullptr, "interstitial_loaded"},
                {"interstitial", "noads", i, "preload", false, nullptr, "interstitial_noads"},
                {"interstitial", "opened", i, "displayed", nullptr, nullptr, "interstitial_displayed"},
                {"interstitial", "closed", i, "closed", nullptr, nullptr, "interstitial_closed"},
                {"interstitial", "clicked", "", "", nullptr, nullptr, "interstitial_clicked"},
            },
            usual_rewarded_rows(),
            {
                {"rewardedVideo", "clicked", "", "", nullptr, nullptr, "rewarded_clicked"},
                {"rewardedVideo", "closed", "", "", nullptr, nullptr, ""},
                {"banner", "loaded", "", "", nullptr, nullptr, ""},
            }}));
}

// Fyber registers its listener before it looks at the ids, and starts with app id and token once.
TEST(FyberAdapter, InitListensFirstThenStartsOnce) {
  NetworkRun<LibAdsFyber> a(kFyberOps);
  // The token is missing, so the plugin is not started, but the listener is already in place. The
  // complete ids in the next call come too late to start it.
  a.module->init({{"pid", "12345"}});
  a.module->init({{"pid", "12345"}, {"sid", "token"}});
  EXPECT_EQ(a.plugin->ops_called(), std::vector<std::string>{"SetDebugMode"});
  // Fyber reports an interstitial on screen as "displayed". A single raised event also rules out a
  // second listener from the repeated init.
  a.run.plugin_event("FyberEvent", "fyber", "interstitial", "displayed");
  ASSERT_EQ(a.run.raised.size(), 1u);

  NetworkRun<LibAdsFyber> b(kFyberOps);
  b.module->init({{"pid", "12345"}, {"sid", "token"}});
  // Each call is compared as an object of operation and arguments, so this checks the order of the
  // calls as well as their contents.
  EXPECT_EQ(calls_of(*b.plugin), json::array({{{"SetDebugMode", {true}}}, {{"init", {"12345", "token"}}}}));
}

// Fyber shows without asking; its rewarded readiness is its record of the last load, which a show clears;
// a banner without a hook goes to the top; only the exit reaches the back-end.
TEST(FyberAdapter, MembersAndSystemEvents) {
  NetworkRun<LibAdsFyber> a(kFyberOps);
  a.module->init({{"pid", "1"}, {"sid", "t"}});
  // The record is set by the plugin's "loaded" event and not by a query, so the event must come
  // before the readiness check.
  a.run.plugin_event("FyberEvent", "fyber", "rewardedVideo", "loaded");
  EXPECT_TRUE(a.module->is_rewarded_video_ready(nullptr));
  // A shown video is used up. Clearing the record here keeps the core from offering it again
  // before another load has succeeded.
  a.module->show_rewarded_video(nullptr);
  EXPECT_FALSE(a.module->is_rewarded_video_ready(nullptr));
  a.module->show_interstitial(nullptr);
  a.module->load_banner(nullptr);
  a.module->load_banner({{"yAlign", "bottom"}});
  // Suspend and resume leave no trace in the calls below; the closing "destroy_banner" comes from
  // the exit.
  a.module->onSystemEvent({{"type", "applicationSuspend"}});
  a.module->onSystemEvent({{"type", "applicationResume"}});
  a.module->onSystemEvent({{"type", "applicationExit"}});
  EXPECT_EQ(calls_of(*a.plugin), json::array({
                                     {{"SetDebugMode", {true}}},
                                     {{"init", {"1", "t"}}},
                                     {{"show_video", json::array()}},
                                     {{"show_interstitial", json::array()}},
                                     {{"load_banner", {"top", "landscape"}}},
                                     {{"load_banner", {"bottom", "landscape"}}},
                                     {{"destroy_banner", json::array()}},
                                 }));
}

// A failed show is raised as "closed", like a normal end, and can be told apart only by its log
// name "interstitial_error". The word "opened", which Chartboost uses for an ad on screen, means
// nothing to this adapter.
TEST(FyberAdapter, TranslatesItsPluginEvents) {
  NetworkRun<LibAdsFyber> a(kFyberOps);
  a.module->init({{"pid", "1"}, {"sid", "t"}});
  const std::string i = "interstitial_event";
  expect_translations(
      a.run, "FyberEvent", "fyber",
      rows({{
                {"interstitial", "loaded", i, "preload", true, nullptr, "interstitial_loaded"},
                {"interstitial", "noads", i, "preload", false, "no fill here", "interstitial_noads"},
                {"interstitial", "displayed", i, "displayed", nullptr, nullptr, "interstitial_displayed"},
                {"interstitial", "show_interstitial_closed", i, "closed", nullptr, nullptr,
                 "interstitial_closed"},
                {"interstitial", "show_interstitial_error", i, "closed", nullptr, nullptr,
                 "interstitial_error"},
                {"interstitial", "show_interstitial_clicked", "", "", nullptr, nullptr,
                 "interstitial_clicked"},
                {"interstitial", "opened", "", "", nullptr, nullptr, ""},
            },
            usual_banner_rows(),
            usual_rewarded_rows(),
            {{"rewardedVideo", "clicked", "", "", nullptr, nullptr, ""}}}));
}

// On "itunes" Fyber's back-end is the support library: "init" with its ids, "create_banner".
TEST(FyberAdapter, SupportLibraryOnItunes) {
  AdapterRun run({"itunes", "ios"});
  // The network's own plugin is installed as well, yet the adapter must not take it: on this
  // edition the library wins even when both are there.
  run.plugin("fyber", kFyberOps);
  auto library = run.plugin("", {"Fyber"}, std::string(game::kWindowsSupportPlugin));
  auto adapter = std::make_shared<LibAdsFyber>(*run.game);
  EXPECT_FALSE(adapter->plugin());
  auto module = adapter->module();
  // Unlike Chartboost on Windows, the start is sent to the library, with app id and token after
  // the command word.
  module->init({{"pid", "1"}, {"sid", "t"}});
  module->load_banner(nullptr);
  module->load_rewarded_video(nullptr);
  json commands = json::array();
  for (const auto& c : library->calls()) commands.push_back(c.args);
  EXPECT_EQ(commands,
            json::array({{"init", "1", "t"}, {"create_banner", "top", "landscape"}, {"load_video"}}));
}

}  // namespace
}  // namespace adapters_test
