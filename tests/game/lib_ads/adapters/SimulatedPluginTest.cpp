/*
 * Drives the simulated ad plugin by its string-named calls and checks the events it sends back. A
 * test boots a run, finds the plugin by provider, loads an ad, waits past the answer delay, then
 * shows it and acts on the view. The listener in SimulatedRun turns each event into a line of
 * text, so one list comparison covers both content and order. The last test goes through the
 * ironSource adapter and its module instead, and reads the run's analytics.
 */
#include <gtest/gtest.h>

#include "AdapterHarness.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/adapters/lib_ads_ironsource.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::SimulatedPlugin;

// When the provider's plugin is absent or of another type, plugin stays null and no listener is
// added. The listener captures this, so the object must stay where it was built.
struct SimulatedRun {
  explicit SimulatedRun(const std::string& provider, RunOptions o = {}) : run(o) {
    plugin = std::dynamic_pointer_cast<SimulatedPlugin>(
        run.game->plugins.find(engine::plugin_names::ad_network(provider)));
    if (!plugin) return;
    const auto& name = plugin->spec().event_name;
    run.engine().events().addEventListener(name, [this](const json& e) {
      // A missing type or status becomes an empty string, and info is added only when present, as
      // in "interstitial noads (no fill)". An info that is not a string would throw here.
      events.push_back(e.value("type", "") + " " + e.value("status", "") +
                       (e.contains("info") ? " (" + e["info"].get<std::string>() + ")" : ""));
    });
  }
  void wait(double ms) { run.harness().wait(ms); }
  AdapterRun run;
  std::shared_ptr<SimulatedPlugin> plugin;
  std::vector<std::string> events;
};

TEST(SimulatedPlugin, InstalledOnlyInDebugRunsOnAPhoneProfile) {
  struct Case {
    RunOptions options;
    bool installed;
  };
  // The third row differs from the first only in the debug flag and the fourth only in the device,
  // so each condition is seen to matter on its own.
  const Case cases[] = {{{"play", "android", true}, true},
                        {{"itunes", "ios", true}, true},
                        {{"play", "android", false}, false},
                        {{"play", "simulator", true}, false},
                        {{"windows", "windows", true}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.device + (c.options.debug ? " debug" : ""));
    SimulatedRun s("admob", c.options);
    EXPECT_EQ(s.plugin != nullptr, c.installed);
  }
}

// Loads answer after the delay, filled unless told otherwise; the ad reports itself opened, a tap on
// it clicked and its X closed, with the game's keys given back before the close is heard.
TEST(SimulatedPlugin, InterstitialLoadsShowsClicksAndCloses) {
  SimulatedRun s("ironsource");
  ASSERT_TRUE(s.plugin);
  s.plugin->call("load_interstitial", json::array({"Main"}));
  // Silence at 900 ms and an answer by 900 + 200 = 1100 ms pin the load delay between the two.
  s.wait(900);
  EXPECT_TRUE(s.events.empty());
  s.wait(200);
  EXPECT_TRUE(s.plugin->call("is_interstitial_loaded", json::array({"Main"})).get<bool>());
  s.plugin->call("show_interstitial", json::array({"Main"}));
  ASSERT_TRUE(s.plugin->ad_view());
  EXPECT_TRUE(s.run.game->KEY_EVENT_BLOCKED);
  s.plugin->click();
  // Starts as true so that the check below also fails when no closed event arrives.
  bool blocked_at_close = true;
  // The flag is read inside the event, because after close() returns it could no longer tell which
  // came first.
  s.run.engine().events().addEventListener("IronsourceEvent", [&](const json& e) {
    if (e["status"] == "closed") blocked_at_close = s.run.game->KEY_EVENT_BLOCKED;
  });
  s.plugin->close();
  EXPECT_FALSE(blocked_at_close);
  EXPECT_FALSE(s.plugin->ad_view());
  s.plugin->set_fill("interstitial", false);
  s.plugin->call("load_interstitial", json::array({"Main"}));
  s.wait(1100);
  s.plugin->call("show_interstitial", json::array({"Main"}));  // nothing loaded: nothing shown
  EXPECT_FALSE(s.plugin->ad_view());
  EXPECT_EQ(s.events,
            (std::vector<std::string>{"interstitial loaded", "interstitial opened", "interstitial clicked",
                                      "interstitial closed", "interstitial noads (no fill)"}));
}

// A rewarded video pays once its countdown has run; closed before, it is aborted.
TEST(SimulatedPlugin, RewardedVideoFinishesOrIsAborted) {
  SimulatedRun s("ironsource");
  // Both passes share one run, so the second also shows that a video can be loaded again after a
  // close.
  for (bool watch : {true, false}) {
    s.events.clear();
    s.plugin->call("load_video", json::array({"RV"}));
    s.wait(1100);
    s.plugin->call("show_video", json::array({"RV"}));
    // 3100 ms outlasts the countdown, while 1000 ms leaves it running when the ad is closed.
    s.wait(watch ? 3100 : 1000);
    s.plugin->close();
    if (watch)
      EXPECT_EQ(s.events,
                (std::vector<std::string>{"rewardedVideo loaded", "rewardedVideo opened",
                                          "rewardedVideo show_video_finished", "rewardedVideo closed"}));
    else
      EXPECT_EQ(s.events,
                (std::vector<std::string>{"rewardedVideo loaded", "rewardedVideo opened",
                                          "rewardedVideo show_video_aborted", "rewardedVideo closed"}));
  }
}

// Fyber's shows are not checked by its adapter: with nothing loaded the plugin answers with its error.
TEST(SimulatedPlugin, FyberAnswersAShowOfNothingWithItsError) {
  SimulatedRun s("fyber");
  ASSERT_TRUE(s.plugin);
  s.plugin->call("show_interstitial");
  s.plugin->call("show_video");
  // No wait comes before this check, so both errors must be sent during the calls themselves.
  EXPECT_EQ(s.events, (std::vector<std::string>{"interstitial show_interstitial_error",
                                                "rewardedVideo show_video_error"}));
}

TEST(SimulatedPlugin, BannerShowsAtTheAskedEdgeAndGoesOnDestroy) {
  SimulatedRun s("fyber");
  s.plugin->call("load_banner", json::array({"bottom", "landscape"}));
  s.wait(1100);
  ASSERT_TRUE(s.plugin->banner());
  auto& screen = s.run.engine().screen();
  // Half the content height plus half the actual height is the bottom edge of a centred screen,
  // and the banner's y lies 25 above it. With heights of 480 and 570 that is 240 + 285 - 25 = 500.
  EXPECT_DOUBLE_EQ(s.plugin->banner()->y, screen.contentHeight() / 2 + screen.actualContentHeight() / 2 - 25);
  s.plugin->call("hide_banner");
  EXPECT_FALSE(s.plugin->banner()->isVisible);
  s.plugin->call("destroy_banner");
  EXPECT_FALSE(s.plugin->banner());
  // Hiding and destroying add no event of their own.
  EXPECT_EQ(s.events, std::vector<std::string>{"banner loaded"});
}

// The ironSource simulation reports each shown ad's impression once the adapter enables the listener;
// the adapter turns it into the analytics event "ad_impression".
TEST(SimulatedPlugin, IronsourceImpressionsReachAnalyticsThroughTheAdapter) {
  SimulatedRun s("ironsource");
  s.run.settings()["ironsource_impressions_log_firebase"] = true;
  auto adapter = std::make_shared<lib_ads::adapters::LibAdsIronsource>(*s.run.game);
  // The adapter must hold the very instance watched here.
  ASSERT_EQ(adapter->plugin(), s.plugin);
  auto module = adapter->module();
  module->init({{"pid", "app"}});
  const json hook = {{"sid", "DefaultInterstitial"}};
  module->load_interstitial(hook);
  s.wait(1100);
  module->show_interstitial(hook);
  std::vector<json> impressions;
  // Other events may be logged too, so only the impressions are kept, and one show must give
  // exactly one.
  for (const auto& e : s.run.analytics)
    if (e["log_name"] == "ad_impression") impressions.push_back(e["log_params"]);
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]["ad_format"]["value"], "interstitial");
  EXPECT_EQ(impressions[0]["value"], (json{{"value", 0.01}, {"kind", "double"}}));
}

}  // namespace
}  // namespace adapters_test
