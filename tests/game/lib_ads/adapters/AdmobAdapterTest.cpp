/*
 * Drives the adapter through its module and checks three outlets: the calls recorded by a fake
 * plugin, the ad events collected in run.raised and the names in run.logged. Two back-ends are
 * covered: a plugin with one operation per call, and a Windows support library that gets commands
 * through a single operation. Tests install the back-end and build the adapter before they call
 * init or the module's members. Plugin events sent by hand stand in for the network's replies,
 * since the fakes are told what to answer.
 */
#include <gtest/gtest.h>

#include "AdapterHarness.h"
#include "game/lib_ads/adapters/lib_ads_admob.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/lib_overlay.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::LibAdsAdmob;

// The operations the fake plugin is set up with. The mediation plugin gets the same list, so a
// test can swap one for the other without changing what it expects of the calls.
const std::vector<std::string> kAdmobOps = {"SetDebugMode",
                                            "init",
                                            "set_test_devices",
                                            "set_test_mode",
                                            "set_auto_banner_sticker",
                                            "get_auto_banner_sticker",
                                            "load_interstitial",
                                            "is_interstitial_loaded",
                                            "show_interstitial",
                                            "load_banner",
                                            "show_banner",
                                            "hide_banner",
                                            "load_video",
                                            "is_video_loaded",
                                            "show_video"};

// Puts the settings first, ahead of the run options, because the tests here vary the settings
// alone. The base takes them in the other order.
struct AdmobRun : NetworkRun<LibAdsAdmob> {
  explicit AdmobRun(const json& settings = json::object(), RunOptions o = {})
      : NetworkRun(kAdmobOps, o, settings) {}
};

// init without an app id still counts as the one start-up: test devices, test mode and the sticker go
// to the plugin after where its init would be, the listener is registered, and a later init with good
// ids changes nothing.
TEST(AdmobAdapter, InitOnceEvenWithoutAnAppId) {
  // The sticker setting of 0 is what turns up below as the pair false and 0 in
  // set_auto_banner_sticker.
  AdmobRun a(json{{"banner_sticker", 0}});
  // The app id is read from "sid", so a "pid" alone leaves init without one. The next call does
  // carry it, yet no "init" appears in the expected calls, because the first call has used up the
  // start-up.
  a.module->init({{"pid", "unit"}});
  a.module->init({{"pid", "unit"}, {"sid", "app"}});
  EXPECT_EQ(calls_of(*a.plugin), json::array({
                                     {{"SetDebugMode", {true}}},
                                     {{"set_test_devices", {json::array()}}},
                                     {{"set_test_mode", {false}}},
                                     {{"set_auto_banner_sticker", {false, 0}}},
                                     {{"get_auto_banner_sticker", json::array()}},
                                 }));
  EXPECT_EQ(a.run.logged, std::vector<std::string>{"init"});
  // Exactly one raised event shows that the second init did not register the listener again; a
  // double registration would raise two.
  a.run.plugin_event("AdmobEvent", "admob", "interstitial", "loaded");
  EXPECT_EQ(a.run.raised.size(), 1u);
}

// Checks the plugin chosen at construction and the four init arguments. The last argument has
// three outcomes: true, false or null.
TEST(AdmobAdapter, InitHandsTheAppIdConsentAndTheMediationFlag) {
  struct Case {
    std::string edition;
    json settings;
    json mediation;
    const char* plugin_name;
  };
  // On "play" the setting gives true and the mediation plugin. Without the setting the argument is
  // null, not false. On "amazon" the setting is present but yields false and the plain plugin, so
  // the edition counts as well as the setting.
  const Case cases[] = {
      {"play", {{"admob_mediation", true}}, true, LibAdsAdmob::kMediationPlugin},
      {"play", json::object(), nullptr, "ads.admob"},
      {"amazon", {{"admob_mediation", true}}, false, "ads.admob"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition + " " + c.settings.dump());
    AdapterRun run({c.edition});
    // The settings must be merged before the adapter is built, because its plugin is compared
    // right after construction, before init.
    run.settings().update(c.settings);
    // Both plugins are installed in each case, so the choice has to come from the edition and the
    // setting, not from which plugin happens to be there.
    auto plain = run.plugin("admob", kAdmobOps);
    auto mediation = run.plugin("admob", kAdmobOps, LibAdsAdmob::kMediationPlugin);
    run.game->lib_ads_utils.gdpr_consent = true;
    auto adapter = std::make_shared<LibAdsAdmob>(*run.game);
    // One side is made a std::string so that the text is compared; two const char pointers would
    // be compared by address.
    EXPECT_EQ(adapter->plugin(), c.plugin_name == std::string("ads.admob") ? plain : mediation);
    adapter->init({{"sid", "app~1"}});
    const auto& used = c.plugin_name == std::string("ads.admob") ? *plain : *mediation;
    ASSERT_EQ(used.calls_of("init").size(), 1u);
    EXPECT_EQ(used.calls_of("init")[0].args, json::array({"app~1", true, false, c.mediation}));
  }
}

// The ten-argument banner call: pid, the three flags as the settings stand, position, orientation,
// size, width, height and the top inset in pixels; the full visible width and 50 when the hook gives none.
TEST(AdmobAdapter, BannerCallCarriesTenArguments) {
  AdmobRun a;
  // Set after the adapter is built and before the loads, so the test mode flag has to be read at
  // the time of the call.
  a.run.settings()["ads_test_mode"] = true;
  auto& screen = a.run.engine().screen();
  // The expected inset is worked out for this scale: 8 times 1.125 is 9. If the harness screen
  // changes, the test stops here instead of failing later on the tenth argument.
  ASSERT_DOUBLE_EQ(screen.contentScale(), 1.125);
  screen.setSafeInsets({8, 0, 0, 0});
  const double inset = 9;  // 8 units at 1.125 px a unit, rounded up
  a.module->load_banner({{"pid", "banner-unit"}});
  // The hook carries width and height as strings, while the plugin must receive the numbers 300
  // and 40.
  a.module->load_banner({{"pid", "banner-unit"},
                         {"yAlign", "bottom"},
                         {"banner_size", "CUSTOM"},
                         {"banner_width", "300"},
                         {"banner_height", "40"}});
  // A width that is not a number is treated like a missing one, so the eighth argument falls back
  // to the full visible width.
  a.module->load_banner({{"pid", "banner-unit"}, {"banner_width", "abc"}});
  // Without a "pid" the load is dropped before it is logged: four calls here give three plugin
  // loads and three "banner_load" entries.
  a.module->load_banner({{"sid", "no pid"}});
  const auto loads = a.plugin->calls_of("load_banner");
  ASSERT_EQ(loads.size(), 3u);
  // The visible width is the content width less the horizontal origin on both sides.
  const double visible = screen.contentWidth() - 2 * a.run.game->screen_origin.x;
  EXPECT_EQ(loads[0].args, json::array({"banner-unit", true, true, false, "top", "landscape", "BANNER",
                                        visible, 50, inset}));
  EXPECT_EQ(loads[1].args,
            json::array({"banner-unit", true, true, false, "bottom", "landscape", "CUSTOM", 300, 40, inset}));
  EXPECT_EQ(loads[2].args[7], visible);
  EXPECT_EQ(a.run.logged, (std::vector<std::string>{"banner_load", "banner_load", "banner_load"}));
}

// A row gives the type and status the plugin sends, then the expected event name, action, success,
// error text and log name. An empty event name with a log name, as for "clicked", means the status
// is logged without an ad event.
TEST(AdmobAdapter, TranslatesItsPluginEventsWithNativeAds) {
  AdmobRun a;
  a.module->init({{"sid", "app"}});
  const std::string n = "native_ad_event";
  expect_translations(a.run, "AdmobEvent", "admob",
                      rows({usual_interstitial_rows(),
                            usual_banner_rows(),
                            usual_rewarded_rows(),
                            {
                                {"rewardedVideo", "clicked", "", "", nullptr, nullptr, "rewarded_clicked"},
                                {"rewardedVideo", "closed", "", "", nullptr, nullptr, ""},
                                {"native_ad", "loaded", n, "preload", true, nullptr, ""},
                                {"native_ad", "noads", n, "preload", false, "no fill here", ""},
                                {"native_ad", "closed", n, "closed", nullptr, nullptr, ""},
                                {"native_ad", "opened", n, "displayed", nullptr, nullptr, ""},
                            }}));
  a.run.clear();
  // The event name is right but the provider is another network's, so the adapter must filter on
  // the provider too.
  a.run.plugin_event("AdmobEvent", "ironsource", "interstitial", "loaded");
  EXPECT_TRUE(a.run.raised.empty());
}

// Over the Windows support library: commands of "Admob" with mode and flags; the show asks "isLoaded"
// and shows only on a true answer; the rewarded readiness is the adapter's own record, which a "noads"
// clears; a resume sends "on_resume" and then "isVideoLoaded".
TEST(AdmobAdapter, WindowsLibraryCommands) {
  AdapterRun run({"windows", "windows"});
  // The library takes all commands through the one operation "Admob". The command word is
  // therefore the first argument of each recorded call.
  auto library = run.plugin("", {"Admob"}, std::string(game::kWindowsSupportPlugin));
  auto adapter = std::make_shared<LibAdsAdmob>(*run.game);
  auto module = adapter->module();
  EXPECT_FALSE(adapter->plugin());
  // Init sends the library no command: the expected list begins with the interstitial load.
  module->init({{"sid", "app"}});
  module->load_interstitial({{"pid", "unit"}});
  module->show_interstitial(nullptr);
  // The 1 is the place of "isLoaded" among the library's calls, after "load_interstitial" at 0.
  // The false answer must not lead to a show and the true one must, which is why the list holds a
  // single "show_interstitial".
  ASSERT_TRUE(library->answer(1, false));
  library->answer(1, true);
  module->load_banner({{"pid", "b"}});
  run.plugin_event("AdmobEvent", "admob", "rewardedVideo", "loaded");
  EXPECT_TRUE(module->is_rewarded_video_ready(nullptr));
  run.plugin_event("AdmobEvent", "admob", "rewardedVideo", "noads");
  EXPECT_FALSE(module->is_rewarded_video_ready(nullptr));
  module->destroy_banner(nullptr);  // nothing with the library
  module->onSystemEvent({{"type", "applicationResume"}});
  json commands = json::array();
  for (const auto& c : library->calls()) commands.push_back(c.args);
  // Whole argument arrays are compared, so the nulls count: a command sent without its trailing
  // nulls would not match.
  EXPECT_EQ(commands, json::array({
                          {"load_interstitial", "unit", "production", "child_directed", nullptr},
                          {"isLoaded", nullptr, nullptr, nullptr, nullptr},
                          {"show_interstitial"},
                          {"load_banner", "b", "production", "child_directed", nullptr, nullptr, "top"},
                          {"on_resume"},
                          {"isVideoLoaded", nullptr, nullptr, nullptr, nullptr},
                      }));
}

TEST(AdmobAdapter, ResumeWithAPluginRefreshesTheRewardedRecordOnly) {
  AdmobRun a;
  // The answer has to be scripted before the resume, which asks the plugin within the call and
  // keeps the result in rewarded_video_preloaded. The suspend leaves no call at all.
  a.plugin->script("is_video_loaded", {true});
  a.module->onSystemEvent({{"type", "applicationSuspend"}});
  a.module->onSystemEvent({{"type", "applicationResume"}});
  EXPECT_EQ(a.plugin->ops_called(), (std::vector<std::string>{"SetDebugMode", "is_video_loaded"}));
  EXPECT_TRUE(a.adapter->rewarded_video_preloaded);
}

}  // namespace
}  // namespace adapters_test
