// The networks whose plugins serve interstitials (and most also rewarded videos) by the usual calls, as
// one table: start-up calls and their argument order, readiness, the translation of their plugin events
// and one interstitial served end to end against a recording fake.
#include <gtest/gtest.h>

#include <functional>

#include "AdapterHarness.h"
#include "game/lib_ads/adapters/lib_ads_adcolony.h"
#include "game/lib_ads/adapters/lib_ads_huawei.h"
#include "game/lib_ads/adapters/lib_ads_mintegral.h"
#include "game/lib_ads/adapters/lib_ads_mobvista.h"
#include "game/lib_ads/adapters/lib_ads_onemobile.h"
#include "game/lib_ads/adapters/lib_ads_vungle.h"
#include "game/lib_ads/lib_ads_utils.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::NetworkAdapter;

// One row of the table, used by each test below as its parameter. networks() fills it by position,
// so a field added in the middle shifts the later values of all rows. The parameters for init and
// the hook for an ad are kept apart because the same key can mean different things in them.
struct Network {
  // The provider names the plugin to install, is matched against incoming events and becomes the
  // suffix of the test name.
  std::string provider, event_name;
  // Builds the adapter for a given game, so that each test gets a new one.
  std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> make;
  std::vector<std::string> ops;
  json init_params;
  json start_calls;  // what the plugin receives from loading the module and its init
  json hook;         // an interstitial hook
  json load_call, show_calls;
  std::string opened = "opened";  // the plugin's word for an interstitial on screen
  json ready_call = nullptr;      // the rewarded readiness query for the hook; null: no rewarded video
  std::vector<Translated> translations;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Network& n, std::ostream* os) { *os << n.provider; }

// Hides the concrete adapter class behind the common base, so that different networks fit into one
// table. The lambda captures nothing and may be kept and called at any time.
template <class N>
std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> maker() {
  return [](game::Game& g) { return std::make_shared<N>(g); };
}

// The rows every network here shares.
std::vector<Translated> interstitial_rows(const std::string& opened) {
  // Besides the usual rows, this expects the other word for an ad on screen to be ignored. With
  // "opened" passed in, "displayed" must do nothing, and for Huawei, which passes "displayed", it
  // is the reverse. The "panel" row covers a type that no adapter here handles.
  return rows(
      {usual_interstitial_rows(opened),
       {
           {"interstitial", opened == "opened" ? "displayed" : "opened", "", "", nullptr, nullptr, ""},
           {"panel", "loaded", "", "", nullptr, nullptr, ""},
       }});
}

// The two parameters are the plugin's status for a video broken off and the log name it leads to.
// Huawei passes "show_video_cancelled" and "rewarded_cancelled"; the others with rewarded videos
// share the "aborted" pair.
std::vector<Translated> rewarded_rows(const std::string& aborted, const std::string& aborted_log) {
  return rows({usual_rewarded_rows(aborted, aborted_log),
               {
                   {"rewardedVideo", "clicked", "", "", nullptr, nullptr, "rewarded_clicked"},
                   {"rewardedVideo", "closed", "", "", nullptr, nullptr, ""},
               }});
}

// For networks without banners: a banner status must raise and log nothing, even under the right
// event name and provider.
const std::vector<Translated> kNoBannerRows = {{"banner", "loaded", "", "", nullptr, nullptr, ""}};
// The same for rewarded videos, used by the one network here that has none.
const std::vector<Translated> kNoRewardedRows = {{"rewardedVideo", "loaded", "", "", nullptr, nullptr, ""}};

// The second init argument expected of Mintegral and Mobvista. Their init parameters hold only a
// "pid", so the adapter has to supply this value itself.
const char* kAppKey = "9a6ec7b84988b69b651d89f841cff8f7";

std::vector<Network> networks() {
  // The operations of a plugin with interstitials and rewarded videos. Mintegral spells out its
  // own list because its debug call is "set_debug_mode", and Onemobile because it has banners but
  // no rewarded videos.
  const std::vector<std::string> usual = {
      "SetDebugMode",           "init",       "load_interstitial", "show_interstitial",
      "is_interstitial_loaded", "load_video", "show_video",        "is_video_loaded"};
  // Takes its argument by value so that the copy can be extended and returned. The reference to
  // the shared list is good only while networks() runs, which is the only place the lambda is
  // called.
  auto with = [&usual](std::vector<std::string> more) {
    more.insert(more.end(), usual.begin(), usual.end());
    return more;
  };
  const auto standard_rewarded = rewarded_rows("show_video_aborted", "rewarded_aborted");
  // AdColony's "sid" shows how a list of zones is read: "zone-i,,zone-v" is split at the commas
  // and the empty middle part is dropped, giving two zones. Vungle gets its placements as an array
  // and passes them on as they are. Huawei alone asks "is_interstitial_loaded" before a show, so
  // its show_calls hold two entries. Mobvista's readiness query carries the "sid" of the hook and
  // not its "tid".
  return {
      {"adcolony",
       "AdColonyEvent",
       maker<lib_ads::adapters::LibAdsAdcolony>(),
       with({"set_test_mode"}),
       {{"pid", "app"}, {"sid", "zone-i,,zone-v"}},
       json::array({{{"SetDebugMode", {true}}},
                    {{"init", {"app", {"zone-i", "zone-v"}, true, false}}},
                    {{"set_test_mode", {false}}}}),
       {{"pid", "app"}, {"sid", "zone-i"}},
       {{"load_interstitial", {"zone-i", "app"}}},
       json::array({{{"show_interstitial", json::array()}}}),
       "opened",
       {{"is_video_loaded", json::array()}},
       rows({interstitial_rows("opened"), standard_rewarded, kNoBannerRows})},
      {"vungle",
       "VungleEvent",
       maker<lib_ads::adapters::LibAdsVungle>(),
       usual,
       {{"pid", "app"}, {"sid", {"p-i", "p-v"}}},
       json::array(
           {{{"SetDebugMode", {true}}}, {{"init", {"app", {"p-i", "p-v"}, true, false, true, true}}}}),
       {{"pid", "app"}, {"sid", "p-i"}},
       {{"load_interstitial", {"p-i"}}},
       json::array({{{"show_interstitial", {"p-i"}}}}),
       "opened",
       {{"is_video_loaded", {"p-i"}}},
       rows({interstitial_rows("opened"), standard_rewarded, kNoBannerRows})},
      {"huawei",
       "HuaweiAdsEvent",
       maker<lib_ads::adapters::LibAdsHuawei>(),
       with({"set_auto_banner_sticker", "get_auto_banner_sticker"}),
       json::object(),
       json::array({{{"SetDebugMode", {true}}},
                    {{"init", {true, false}}},
                    {{"set_auto_banner_sticker", {true, 2}}},
                    {{"get_auto_banner_sticker", json::array()}}}),
       {{"pid", "slot-i"}},
       {{"load_interstitial", {"slot-i"}}},
       json::array({{{"is_interstitial_loaded", json::array()}}, {{"show_interstitial", json::array()}}}),
       "displayed",
       {{"is_video_loaded", json::array()}},
       rows({interstitial_rows("displayed"),
             rewarded_rows("show_video_cancelled", "rewarded_cancelled"),
             {{"rewardedVideo", "show_video_aborted", "", "", nullptr, nullptr, ""}},
             usual_banner_rows()})},
      {"mintegral",
       "MintegralEvent",
       maker<lib_ads::adapters::LibAdsMintegral>(),
       {"set_debug_mode", "init", "set_auto_banner_sticker", "get_auto_banner_sticker", "load_interstitial",
        "show_interstitial", "is_interstitial_loaded", "load_video", "show_video", "is_video_loaded"},
       {{"pid", "app"}},
       // Consent comes from consent management, which has no plugin here: both false.
       json::array({{{"set_debug_mode", {true}}},
                    {{"init", {"app", kAppKey, false, false}}},
                    {{"set_auto_banner_sticker", {true, 2}}},
                    {{"get_auto_banner_sticker", json::array()}}}),
       {{"sid", "placement"}, {"tid", "unit"}},
       {{"load_interstitial", {"placement", "unit"}}},
       json::array({{{"show_interstitial", {"placement", "unit"}}}}),
       "opened",
       {{"is_video_loaded", {"placement", "unit"}}},
       rows({interstitial_rows("opened"), standard_rewarded, usual_banner_rows()})},
      {"mobvista",
       "MobvistaEvent",
       maker<lib_ads::adapters::LibAdsMobvista>(),
       usual,
       {{"pid", "app"}},
       json::array({{{"SetDebugMode", {true}}}, {{"init", {"app", kAppKey, true, false}}}}),
       {{"sid", "unit"}, {"tid", "reward"}},
       {{"load_interstitial", {"unit"}}},
       json::array({{{"show_interstitial", json::array()}}}),
       "opened",
       {{"is_video_loaded", {"unit"}}},
       rows({interstitial_rows("opened"),
             standard_rewarded,
             {{"rewardedVideo", "show_video_cancelled", "", "", nullptr, nullptr, ""}},
             kNoBannerRows})},
      {"onemobile",
       "OnemobileEvent",
       maker<lib_ads::adapters::LibAdsOnemobile>(),
       {"SetDebugMode", "init", "load_interstitial", "show_interstitial", "load_banner", "show_banner",
        "hide_banner"},
       {{"pid", "site"}},
       json::array({{{"SetDebugMode", {true}}}, {{"init", {"site"}}}}),
       {{"pid", "site"}, {"sid", "spot"}},
       {{"load_interstitial", {"site", "spot"}}},
       json::array({{{"show_interstitial", json::array()}}}),
       "opened",
       nullptr,
       rows({interstitial_rows("opened"), usual_banner_rows(), kNoRewardedRows})},
  };
}

// GoogleTest builds a new fixture for each test and each network, so calls, events and logs start
// empty. A test calls make() first and then init(), because init() works on the module that make()
// sets up.
class FullScreenNetwork : public ::testing::TestWithParam<Network> {
 protected:
  // The plugin is installed or removed before the adapter is built, so the adapter meets the game
  // in its final state. With false, the network's plugin is uninstalled by name and the plugin
  // member stays null, so such a test must not use it.
  void make(bool with_plugin = true) {
    const Network& n = GetParam();
    if (with_plugin)
      plugin = run.plugin(n.provider, n.ops);
    else
      run.game->plugins.uninstall(engine::plugin_names::ad_network(n.provider));
    adapter = n.make(*run.game);
    module = adapter->module();
  }
  // Consent is set before the module's init because the start-up call carries it: AdColony's
  // expected arguments, for example, have true after the zones.
  void init() {
    // The consent flags of the ad utilities, where a network reads them.
    run.game->lib_ads_utils.gdpr_consent = true;
    module->init(GetParam().init_params);
  }

  // Declared first and so destroyed last, after the module and the adapter, which is built from a
  // reference to this run's game.
  AdapterRun run;
  std::shared_ptr<FakePlugin> plugin;
  std::shared_ptr<NetworkAdapter> adapter;
  std::shared_ptr<lib_ads::Adapter> module;
};

// The start-up reaches the plugin with its arguments in order, once: a second init changes nothing and
// the listener is on the plugin event once.
TEST_P(FullScreenNetwork, StartsThePluginOnceWithItsArgumentsInOrder) {
  const Network& n = GetParam();
  make();
  init();
  module->init(n.init_params);
  // The full list is compared, including the debug call made when the module is loaded, so one
  // extra call from the second init would fail.
  EXPECT_EQ(calls_of(*plugin), n.start_calls);
  EXPECT_EQ(run.logged, std::vector<std::string>{"init"});
  EXPECT_TRUE(adapter->initialized);
  // Sent after both inits: a listener registered twice would raise two events.
  run.plugin_event(n.event_name, n.provider, "interstitial", "loaded");
  EXPECT_EQ(run.raised.size(), 1u);
}

TEST_P(FullScreenNetwork, TranslatesItsPluginEventsAndIgnoresOthers) {
  const Network& n = GetParam();
  make();
  init();
  expect_translations(run, n.event_name, n.provider, n.translations);
  // Another provider under the network's event name, or the network's provider under another name.
  run.clear();
  // The right event name with a foreign provider; the next line turns this round.
  run.plugin_event(n.event_name, "someone_else", "interstitial", "loaded");
  run.plugin_event("OtherEvent", n.provider, "interstitial", "loaded");
  // Dispatched by hand so that the channel and the name inside the event can differ. The event
  // reaches the adapter's listener, which must still refuse it because its "name" field is not the
  // network's.
  run.engine().events().dispatchEvent(
      n.event_name,
      {{"name", "OtherEvent"}, {"provider", n.provider}, {"type", "interstitial"}, {"status", "loaded"}});
  EXPECT_TRUE(run.raised.empty());
  EXPECT_TRUE(run.logged.empty());
}

// Load, the plugin's fill, show, on screen, closed: the core hears preload, displayed and closed of this
// provider, and the plugin got the network's load and show calls.
TEST_P(FullScreenNetwork, ServesAnInterstitialEndToEnd) {
  const Network& n = GetParam();
  make();
  init();
  // Needed by networks that ask before a show; for the others the scripted answer is never fetched
  // and does no harm.
  plugin->script("is_interstitial_loaded", {true});
  // Marks where the start-up calls end, so that the comparison below covers only the load and the
  // show.
  const std::size_t before = plugin->calls().size();
  module->load_interstitial(n.hook);
  // The fake records calls but sends no events of its own, so the test plays the plugin's part
  // here and after the show.
  run.plugin_event(n.event_name, n.provider, "interstitial", "loaded");
  module->show_interstitial(n.hook);
  // Uses the network's own word for an ad on screen: "displayed" for Huawei, "opened" for the
  // others.
  run.plugin_event(n.event_name, n.provider, "interstitial", n.opened);
  run.plugin_event(n.event_name, n.provider, "interstitial", "closed");
  json made = json::array();
  for (std::size_t i = before; i < plugin->calls().size(); ++i)
    made.push_back({{plugin->calls()[i].op, plugin->calls()[i].args}});
  // The load comes first, followed by the show calls. For Huawei that makes three:
  // "load_interstitial", "is_interstitial_loaded" and "show_interstitial".
  json expected = json::array({n.load_call});
  for (const auto& c : n.show_calls) expected.push_back(c);
  EXPECT_EQ(made, expected);
  // Stops the test when the count is wrong, since the loop below indexes three events.
  ASSERT_EQ(run.raised.size(), 3u);
  const char* actions[] = {"preload", "displayed", "closed"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run.raised[i]["name"], "interstitial_event");
    EXPECT_EQ(run.raised[i]["provider"], n.provider);
    EXPECT_EQ(run.raised[i]["action"], actions[i]);
  }
  EXPECT_EQ(run.raised[0]["success"], true);
  // The log was not cleared after the start, so "init" leads the list. Requests and the plugin's
  // replies alternate, which fixes when each entry is written.
  EXPECT_EQ(run.logged,
            (std::vector<std::string>{"init", "interstitial_load", "interstitial_loaded", "interstitial_show",
                                      "interstitial_displayed", "interstitial_closed"}));
}

// Readiness is the plugin's answer to the network's query for the hook; a show asks it first and shows
// only a ready video.
TEST_P(FullScreenNetwork, RewardedReadinessIsThePluginsAnswer) {
  const Network& n = GetParam();
  // Onemobile has a null query, and taking the first key of it below would not work, so the skip
  // has to come first.
  if (n.ready_call.is_null()) GTEST_SKIP() << "no rewarded video";
  make();
  init();
  // The table keeps the query as an object with one key: the key is the operation to script, the
  // value its expected arguments.
  const std::string query = n.ready_call.begin().key();
  // An unscripted query counts as not ready, so the show that follows must end without
  // "show_video".
  EXPECT_FALSE(module->is_rewarded_video_ready(n.hook));
  module->show_rewarded_video(n.hook);
  EXPECT_TRUE(plugin->calls_of("show_video").empty());
  plugin->script(query, {true});
  EXPECT_TRUE(module->is_rewarded_video_ready(n.hook));
  // The latest call must be the query with the arguments taken from the hook, such as "placement"
  // and "unit" for Mintegral. This has to be checked before the next show adds more calls.
  EXPECT_EQ(calls_of(*plugin).back(), n.ready_call);
  module->show_rewarded_video(n.hook);
  // One call in total: the earlier show, made while the video was not ready, added none.
  EXPECT_EQ(plugin->calls_of("show_video").size(), 1u);
}

// Without the plugin nothing is called, readiness is false and no ad event comes.
TEST_P(FullScreenNetwork, WithoutThePluginMembersOnlyLog) {
  const Network& n = GetParam();
  make(false);
  init();
  module->load_interstitial(n.hook);
  module->show_interstitial(n.hook);
  // These members can be unset, as for a network without rewarded videos, so they are tested
  // before being called.
  if (module->load_rewarded_video) module->load_rewarded_video(n.hook);
  if (module->is_rewarded_video_ready) {
    EXPECT_FALSE(module->is_rewarded_video_ready(n.hook));
  }
  EXPECT_TRUE(run.raised.empty());
  // Init counts as done even with no plugin to start.
  EXPECT_TRUE(adapter->initialized);
  EXPECT_FALSE(adapter->plugin());
}

// Runs each test once per row and names it after the provider. GoogleTest needs these names to be
// unique and made of letters, digits and underscores, so a new row's provider must fit that.
INSTANTIATE_TEST_SUITE_P(Networks, FullScreenNetwork, ::testing::ValuesIn(networks()),
                         [](const ::testing::TestParamInfo<Network>& info) { return info.param.provider; });

}  // namespace
}  // namespace adapters_test
