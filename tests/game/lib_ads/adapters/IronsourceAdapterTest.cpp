/*
 * Checks the ironSource adapter by running it against a fake plugin and comparing the plugin
 * calls, log names and raised events it leaves behind. The fixture merges a test's settings into
 * the run, registers the fake and builds the adapter last, because the adapter takes its modes
 * from the settings as it is built. Calls go in through the module's members and come out as
 * operations recorded by the fake. Plugin events travel the other way, need an init first, and end
 * up in the run's raised and logged lists.
 */
#include <gtest/gtest.h>

#include "AdapterHarness.h"
#include "engine/widgets/Button.h"
#include "game/lib_ads/adapters/lib_ads_ironsource.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::LibAdsIronsource;

const std::vector<std::string> kIronsourceOps = {"SetDebugMode",
                                                 "init",
                                                 "set_rv_manual_mode",
                                                 "set_level_play_listeners",
                                                 "set_banners_enabled",
                                                 "enable_impression_listener",
                                                 "set_auto_banner_sticker",
                                                 "get_auto_banner_sticker",
                                                 "check_integration",
                                                 "load_interstitial",
                                                 "is_interstitial_loaded",
                                                 "show_interstitial",
                                                 "load_video",
                                                 "is_video_loaded",
                                                 "show_video",
                                                 "load_banner",
                                                 "hide_banner",
                                                 "destroy_banner",
                                                 "show_banner"};

class IronsourceAdapter : public ::testing::Test {
 protected:
  // Building the adapter already reaches the plugin: SetDebugMode is recorded before any init,
  // which is why the expected call lists below start with it. The fake therefore has to be
  // registered before the adapter is constructed.
  std::shared_ptr<LibAdsIronsource> make(const json& settings = json::object()) {
    run.settings().update(settings);
    plugin = run.plugin("ironsource", kIronsourceOps);
    adapter = std::make_shared<LibAdsIronsource>(*run.game);
    module = adapter->module();
    return adapter;
  }

  // Declared before the pointers so that it is destroyed after them: the adapter is built on a
  // reference to run.game.
  AdapterRun run;
  std::shared_ptr<FakePlugin> plugin;
  std::shared_ptr<LibAdsIronsource> adapter;
  std::shared_ptr<lib_ads::Adapter> module;
};

// In mediation mode with every optional switch the start passes its switches, then the SDK's
// seven-argument init, the sticker and the integration check, in that order; a second init is a no-op
// and the listener is registered once.
TEST_F(IronsourceAdapter, InitPassesItsSwitchesThenTheSevenArgumentInitOnce) {
  make({{"ironsource_mediation", true},
        {"banners_disabled", false},
        {"ironsource_rv_manual_mode", true},
        {"ironsource_impressions_log_firebase", true},
        {"ironsource_disable_dff", true}});
  run.game->lib_ads_utils.gdpr_request = true;
  module->init({{"pid", "app-key"}, {"sid", "x"}});
  // An operation without arguments needs json::array(), since empty braces would give null.
  // SetDebugMode stems from make(), not from init. In the init arguments the fourth, true, is
  // mediation and the sixth, false, is demand-only, which mediation switches off.
  const json expected = json::array({
      {{"SetDebugMode", {true, false}}},
      {{"set_rv_manual_mode", {true}}},
      {{"set_banners_enabled", {true}}},
      {{"enable_impression_listener", {true}}},
      {{"init", {"app-key", false, true, true, true, false, true}}},
      {{"set_auto_banner_sticker", {true, 2}}},
      {{"get_auto_banner_sticker", json::array()}},
      {{"check_integration", json::array()}},
  });
  EXPECT_EQ(calls_of(*plugin), expected);
  EXPECT_TRUE(adapter->initialized);
  EXPECT_EQ(run.logged, std::vector<std::string>{"init"});

  run.clear();
  module->init({{"pid", "other"}});
  // run.clear() leaves the fake's recorded calls alone, so this compares the history of both
  // inits: one repeated call would make it longer than expected.
  EXPECT_EQ(calls_of(*plugin), expected);
  EXPECT_TRUE(run.logged.empty());
  run.plugin_event("IronsourceEvent", "ironsource", "interstitial", "loaded");
  EXPECT_EQ(run.raised.size(), 1u);
}

// The modes are fixed at load from three settings; init hands mediation (4th) and demand-only (6th).
TEST_F(IronsourceAdapter, ModesFollowMediationBannersAndDemandOnly) {
  struct Case {
    json settings;
    bool demand_only, banners;
  };
  // With mediation on, demand-only is off and banners follow banners_disabled, a missing key
  // counting as not disabled. With mediation off, banners stay off even when banners_disabled is
  // false, and demand-only is on unless ironsource_demandOnly is set to false, as the last two
  // rows show.
  const Case cases[] = {
      {{{"ironsource_mediation", true}, {"banners_disabled", true}}, false, false},
      {{{"ironsource_mediation", true}}, false, true},
      {{{"ironsource_demandOnly", false}, {"banners_disabled", false}}, false, false},
      {json::object(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    AdapterRun fresh;
    // The second and fourth rows need banners_disabled to be absent, so whatever value the harness
    // starts with is taken out first.
    fresh.settings().erase("banners_disabled");
    fresh.settings().update(c.settings);
    auto fake = fresh.plugin("ironsource", kIronsourceOps);
    auto a = std::make_shared<LibAdsIronsource>(*fresh.game);
    EXPECT_EQ(a->demand_only, c.demand_only);
    EXPECT_EQ(a->banners_enabled, c.banners);
    a->init({{"pid", "k"}});
    const auto init = fake->calls_of("init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args[3], shell::is_true(c.settings, "ironsource_mediation"));
    EXPECT_EQ(init[0].args[5], c.demand_only);
    EXPECT_EQ(fake->calls_of("set_banners_enabled")[0].args, json::array({c.banners}));
  }
}

// Without an app key the start does not count: nothing reaches the plugin and the next init logs again.
TEST_F(IronsourceAdapter, InitWithoutAnAppKeyStaysUnstarted) {
  make();
  // A record without pid and no record at all are two ways the key can be missing. Neither sets
  // initialized, so the second call is not stopped as a repeat.
  module->init({{"sid", "x"}});
  module->init(nullptr);
  EXPECT_FALSE(adapter->initialized);
  EXPECT_EQ(plugin->ops_called(), std::vector<std::string>{"SetDebugMode"});
  EXPECT_EQ(run.logged, (std::vector<std::string>{"init", "init"}));
}

TEST_F(IronsourceAdapter, TranslatesItsPluginEvents) {
  make();
  module->init({{"pid", "k"}});
  const std::string v = "video_event";
  // Each row gives the plugin's type and status, then the name, action and success of the event
  // expected from the adapter, and at the end the name it logs. For example rewardedVideo with
  // noads must raise video_event with action preload and success false, and log rewarded_noads.
  // Empty texts mark what must not happen: a click is logged without an event, while
  // show_video_started and native_ad give neither.
  expect_translations(
      run, "IronsourceEvent", "ironsource",
      rows({usual_interstitial_rows(),
            usual_banner_rows(),
            {
                {"rewardedVideo", "loaded", v, "preload", true, nullptr, "rewarded_loaded"},
                {"rewardedVideo", "noads", v, "preload", false, nullptr, "rewarded_noads"},
                {"rewardedVideo", "show_video_finished", v, "playback_ended", true, nullptr,
                 "rewarded_finished"},
                {"rewardedVideo", "show_video_error", v, "playback_ended", false, nullptr, "rewarded_error"},
                {"rewardedVideo", "show_video_aborted", v, "playback_ended", false, nullptr,
                 "rewarded_aborted"},
                {"rewardedVideo", "opened", v, "displayed", nullptr, nullptr, "rewarded_displayed"},
                {"rewardedVideo", "closed", v, "closed", nullptr, nullptr, "rewarded_closed"},
                {"rewardedVideo", "clicked", "", "", nullptr, nullptr, "rewarded_clicked"},
                {"rewardedVideo", "show_video_started", "", "", nullptr, nullptr, ""},
                {"native_ad", "loaded", "", "", nullptr, nullptr, ""},
            }}));
  // Events of another network, or under another name, are not this adapter's.
  run.clear();
  run.plugin_event("IronsourceEvent", "admob", "interstitial", "loaded");
  // Sent straight to the dispatcher because here the name inside the record has to differ from the
  // event it arrives on.
  run.engine().events().dispatchEvent(
      "IronsourceEvent",
      {{"name", "AdmobEvent"}, {"provider", "ironsource"}, {"type", "interstitial"}, {"status", "loaded"}});
  EXPECT_TRUE(run.raised.empty());
  EXPECT_TRUE(run.logged.empty());
}

TEST_F(IronsourceAdapter, MembersPassTheHookSidAndShowOnlyWhatIsLoaded) {
  make({{"ironsource_mediation", true}, {"banners_disabled", false}});
  const json hook = {{"pid", "k"}, {"sid", "Main"}};
  module->load_interstitial(hook);
  module->load_interstitial(nullptr);  // no hook: nothing
  module->show_interstitial(hook);     // the fake answers null: not loaded
  plugin->script("is_interstitial_loaded", {true});
  module->show_interstitial(hook);
  module->load_rewarded_video(hook);
  EXPECT_FALSE(module->is_rewarded_video_ready(hook));
  module->show_rewarded_video(hook);
  plugin->script("is_video_loaded", {true});
  module->show_rewarded_video(hook);
  // is_video_loaded appears three times: for the direct readiness question, for the refused show
  // and for the show that went through. The load with a null hook has left no trace.
  EXPECT_EQ(calls_of(*plugin), json::array({
                                   {{"SetDebugMode", {true, false}}},
                                   {{"load_interstitial", {"Main"}}},
                                   {{"is_interstitial_loaded", {"Main"}}},
                                   {{"is_interstitial_loaded", {"Main"}}},
                                   {{"show_interstitial", {"Main"}}},
                                   {{"load_video", {"Main"}}},
                                   {{"is_video_loaded", {"Main"}}},
                                   {{"is_video_loaded", {"Main"}}},
                                   {{"is_video_loaded", {"Main"}}},
                                   {{"show_video", {"Main"}}},
                               }));
  // Log names count attempts, not successes: the refused shows are logged too, while the direct
  // readiness question adds no name.
  EXPECT_EQ(run.logged,
            (std::vector<std::string>{"interstitial_load", "interstitial_show", "interstitial_show",
                                      "rewarded_load", "rewarded_show", "rewarded_show"}));
}

TEST_F(IronsourceAdapter, BannerLoadsWithPositionSizeAndItsFallbacks) {
  make({{"ironsource_mediation", true}, {"banners_disabled", false}});
  module->load_banner({{"sid", "B"}});
  // Width comes as text and height as a number; both must reach the plugin as numbers, 400 and 40.
  module->load_banner({{"sid", "B"},
                       {"yAlign", "bottom"},
                       {"banner_size", "LARGE"},
                       {"banner_width", "400"},
                       {"banner_height", 40}});
  module->load_banner({{"sid", "B"}, {"banner_width", "wide"}});
  // A record without sid loads nothing, which is why four calls give three loads.
  module->load_banner({{"pid", "no sid"}});
  module->hide_banner(nullptr);
  module->destroy_banner(nullptr);
  const auto loads = plugin->calls_of("load_banner");
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].args, json::array({"B", "top", "BANNER", 320, 50}));
  EXPECT_EQ(loads[1].args, json::array({"B", "bottom", "LARGE", 400, 40}));
  EXPECT_EQ(loads[2].args, json::array({"B", "top", "BANNER", 320, 50}));
  EXPECT_EQ(plugin->calls_of("hide_banner").size(), 1u);
  EXPECT_EQ(plugin->calls_of("destroy_banner").size(), 1u);
}

TEST_F(IronsourceAdapter, BannersDisabledInMediationLoadNothing) {
  make({{"ironsource_mediation", true}, {"banners_disabled", true}});
  // Mediation is on, so banners_disabled alone is what stops these calls. They end before the log
  // as well as before the plugin.
  module->load_banner({{"sid", "B"}});
  module->hide_banner(nullptr);
  adapter->show_banner();
  EXPECT_EQ(plugin->ops_called(), std::vector<std::string>{"SetDebugMode"});
  EXPECT_TRUE(run.logged.empty());
}

TEST_F(IronsourceAdapter, ImpressionsReachAnalyticsAsTypedParameters) {
  make({{"ironsource_impressions_log_firebase", true}});
  module->init({{"pid", "k"}});
  // The impression arrives as JSON text inside the event rather than as an object, so the adapter
  // has to parse it; text that fails to parse, or null, is dropped.
  auto impression = [&](const json& data) {
    run.engine().events().dispatchEvent(LibAdsIronsource::kImpressionEvent, {{"impressionData", data}});
  };
  impression(R"({"adNetwork": "net", "adUnit": "interstitial", "instanceName": "Main", "revenue": 0.5})");
  impression("{not json");
  impression(nullptr);
  std::vector<json> logged;
  for (const auto& e : run.analytics)
    if (e["log_name"] == "ad_impression") logged.push_back(e["log_params"]);
  ASSERT_EQ(logged.size(), 1u);
  // Each parameter carries its value together with a kind. ad_format comes from adUnit,
  // ad_unit_name from instanceName and value from revenue; ad_platform and the currency USD are
  // set by the adapter, as the data names neither. The extra parentheses keep the commas inside
  // the braces from splitting the macro's arguments.
  EXPECT_EQ(logged[0]["ad_platform"], (json{{"value", "ironSource"}, {"kind", "string"}}));
  EXPECT_EQ(logged[0]["ad_format"], (json{{"value", "interstitial"}, {"kind", "string"}}));
  EXPECT_EQ(logged[0]["ad_unit_name"]["value"], "Main");
  EXPECT_EQ(logged[0]["currency"]["value"], "USD");
  EXPECT_EQ(logged[0]["value"], (json{{"value", 0.5}, {"kind", "double"}}));
}

// A build without native plugins runs every member as a logged no-op; readiness answers false.
TEST(IronsourceWithoutPlugin, MembersOnlyLog) {
  AdapterRun run;
  run.settings()["nativeBuild"] = false;
  // The fake is registered all the same, so the null plugin below is due to nativeBuild being
  // false and not to a missing registration.
  run.plugin("ironsource", kIronsourceOps);
  auto adapter = std::make_shared<LibAdsIronsource>(*run.game);
  EXPECT_FALSE(adapter->plugin());
  auto module = adapter->module();
  module->init({{"pid", "k"}});
  module->load_interstitial({{"sid", "s"}});
  module->show_interstitial({{"sid", "s"}});
  EXPECT_FALSE(module->is_rewarded_video_ready({{"sid", "s"}}));
  EXPECT_TRUE(run.raised.empty());
  EXPECT_EQ(run.logged, (std::vector<std::string>{"init", "interstitial_load", "interstitial_show"}));
}

}  // namespace
}  // namespace adapters_test

namespace adapters_test {
namespace {

// The debug panel exists in debug runs only; its buttons call the members with the test placements.
TEST(IronsourcePanel, DebugRunsOnlyAndButtonsUseTheTestPlacements) {
  {
    AdapterRun release({"play", "android", false});
    EXPECT_FALSE(std::make_shared<LibAdsIronsource>(*release.game)->test());
  }
  AdapterRun run;
  auto plugin = run.plugin("ironsource", kIronsourceOps);
  auto adapter = std::make_shared<LibAdsIronsource>(*run.game);
  auto panel = adapter->test(0, 0);
  ASSERT_TRUE(panel);
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < panel->numChildren(); ++i)
    if (auto* b = dynamic_cast<engine::PushButton*>(panel->child(i).get()))
      labels.push_back(b->label()->text());
  EXPECT_EQ(
      std::vector<std::string>(labels.begin(), labels.begin() + 8),
      (std::vector<std::string>{"Init", "Load interstitial", "Show interstitial", "Interstitial Ready",
                                "Load Rewarded", "Show Rewarded", "Rewarded Ready", "Check integration"}));
  // Rows are 25 apart, starting at y 15. Init takes row 0 and the blank step row 1, so the button
  // is in row 2 at y 65. This counts on the panel being placed at 0, 0.
  run.harness().tap(75, 15 + 2 * 25);  // "Load interstitial", after the blank step
  ASSERT_EQ(plugin->calls_of("load_interstitial").size(), 1u);
  EXPECT_EQ(plugin->calls_of("load_interstitial")[0].args, json::array({"DefaultInterstitial"}));
}

}  // namespace
}  // namespace adapters_test
