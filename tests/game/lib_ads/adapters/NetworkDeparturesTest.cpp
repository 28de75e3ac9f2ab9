// Where single networks depart from the shared shape: start-up rules, readiness answers of their own,
// banner members a plugin may lack, debug panels, and their simulated plugins.
#include <gtest/gtest.h>

#include <type_traits>

#include "AdapterHarness.h"
#include "engine/widgets/Button.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/adapters/lib_ads_applovin.h"
#include "game/lib_ads/adapters/lib_ads_avocarrot.h"
#include "game/lib_ads/adapters/lib_ads_inmobi.h"
#include "game/lib_ads/adapters/lib_ads_kidoz.h"
#include "game/lib_ads/adapters/lib_ads_mytarget.h"
#include "game/lib_ads/adapters/lib_ads_smaato.h"
#include "game/lib_ads/adapters/lib_ads_startapp.h"
#include "game/lib_ads/adapters/lib_ads_superawesome.h"
#include "game/lib_ads/adapters/lib_ads_unityads.h"
#include "game/lib_ads/lib_ads_utils.h"

namespace adapters_test {
namespace {

using namespace lib_ads::adapters;

// Matches a part of a line, so the tests can name the telling words and leave out whatever prefix
// is printed before them.
bool printed(const AdapterRun& run, const std::string& text) {
  for (const auto& l : run.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Gives each network a builder of one and the same signature, returning the shared base type. That
// lets the readiness table keep plain function pointers such as &made<LibAdsKidoz> in its rows.
template <class Network>
std::shared_ptr<NetworkAdapter> made(game::Game& game) {
  return std::make_shared<Network>(game);
}

// Networks that need an id to start: Unity Ads and Smaato stay unstarted without one (a later record
// with the id starts them, and before that no listener hears their plugin); StartApp and Kidoz count as
// started all the same and listen, but a later record cannot start their SDK any more.
TEST(NetworkStartUp, WithoutTheIdsItNeeds) {
  // started_later splits the rows in two: true means the first record leaves the adapter unstarted
  // and the second starts it, false means the first one already counts. The expectations on the
  // listener and on the number of init calls are derived from this flag.
  struct Case {
    std::string provider, event;
    std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> make;
    json without, with;
    bool started_later;
    std::vector<std::string> logged;  // over both calls
  };
  // Kidoz needs both ids, so its first record has a pid and still lacks the sid. The logs differ
  // as well: Unity Ads logs init just for the call that starts it, Smaato for both, StartApp for
  // the first call although its SDK gets nothing, and Kidoz for neither.
  const Case cases[] = {
      {"unityads",
       "UnityAdsEvent",
       [](game::Game& g) { return std::make_shared<LibAdsUnityads>(g); },
       {{"sid", "x"}},
       {{"pid", "g"}},
       true,
       {"init"}},
      {"smaato",
       "SmaatoEvent",
       [](game::Game& g) { return std::make_shared<LibAdsSmaato>(g); },
       {{"sid", "x"}},
       {{"pid", "p"}},
       true,
       {"init", "init"}},
      {"startapp",
       "StartAppEvent",
       [](game::Game& g) { return std::make_shared<LibAdsStartapp>(g); },
       {{"sid", "x"}},
       {{"pid", "p"}},
       false,
       {"init"}},
      {"kidoz",
       "KidozEvent",
       [](game::Game& g) { return std::make_shared<LibAdsKidoz>(g); },
       {{"pid", "x"}},
       {{"pid", "x"}, {"sid", "y"}},
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    AdapterRun run;
    auto plugin = run.plugin(c.provider, {"SetDebugMode", "init"});
    auto adapter = c.make(*run.game);
    auto module = adapter->module();
    module->init(c.without);
    EXPECT_EQ(adapter->initialized, !c.started_later);
    // A trial event shows whether the first init registered a listener: Unity Ads and Smaato must
    // raise nothing yet, StartApp and Kidoz one event.
    run.plugin_event(c.event, c.provider, "interstitial", "loaded");
    EXPECT_EQ(run.raised.size(), c.started_later ? 0u : 1u);
    // A listening adapter has logged the trial event by now. That name is removed so that
    // run.logged can be compared with the init names alone.
    std::erase(run.logged, "interstitial_loaded");
    module->init(c.with);
    // Counted over both calls. For StartApp and Kidoz it stays at zero: the first call set
    // initialized without reaching the SDK, so the second, complete record is treated as a repeat.
    EXPECT_EQ(plugin->calls_of("init").size(), c.started_later ? 1u : 0u);
    EXPECT_TRUE(adapter->initialized);
    EXPECT_EQ(run.logged, c.logged);
  }
}

// Unity Ads listens only with its plugin; SuperAwesome listens (and translates) without one too.
TEST(NetworkStartUp, ListenersWithoutAPlugin) {
  AdapterRun run;
  run.settings()["nativeBuild"] = false;
  auto unity = std::make_shared<LibAdsUnityads>(*run.game);
  auto superawesome = std::make_shared<LibAdsSuperawesome>(*run.game);
  // Unity Ads gets the id it needs, so the missing plugin is what keeps it from listening.
  // SuperAwesome starts without a record.
  unity->module()->init({{"pid", "g"}});
  superawesome->module()->init(nullptr);
  run.plugin_event("UnityAdsEvent", "unityads", "interstitial", "loaded");
  EXPECT_TRUE(run.raised.empty());
  run.plugin_event("SuperawesomeEvent", "superawesome", "interstitial", "loaded");
  ASSERT_EQ(run.raised.size(), 1u);
  EXPECT_EQ(run.raised[0]["provider"], "superawesome");
}

// The parental gate switch is set only when the settings ask for it, and only once.
TEST(SuperawesomeAdapter, ParentalGateModeFollowsTheSetting) {
  for (const bool gate : {false, true}) {
    SCOPED_TRACE(gate);
    AdapterRun run;
    if (gate) run.settings()["parental_gate"] = true;
    run.settings()["ads_test_mode"] = true;
    auto plugin =
        run.plugin("superawesome", {"SetDebugMode", "init", "set_test_mode", "set_parental_gate_mode"});
    auto module = std::make_shared<LibAdsSuperawesome>(*run.game)->module();
    module->init({{"pid", "p"}});
    module->init({{"pid", "p"}});
    // The pid given above is not passed on: init takes no arguments here. ads_test_mode is on in
    // both rounds, so set_test_mode is expected in both, and the gate call is appended because it
    // comes last. Comparing the whole list also shows that the second init added nothing.
    json expected = {{{"SetDebugMode", {true}}}, {{"init", json::array()}}, {{"set_test_mode", {true}}}};
    if (gate) expected.push_back({{"set_parental_gate_mode", {true}}});
    EXPECT_EQ(calls_of(*plugin), expected);
  }
}

// Unity Ads answers its rewarded show; Kidoz answers true whenever it has a plugin, played or not.
TEST(NetworkShows, RewardedShowAnswers) {
  NetworkRun<LibAdsUnityads> unity(
      {"SetDebugMode", "is_video_loaded", "show_video", "is_skippable_video_loaded", "show_skippable_video"});
  // The fake answers null to an unscripted question, which counts as not loaded. Both Unity Ads
  // shows are refused that way; once is_video_loaded is scripted to true, the rewarded one reaches
  // show_video and answers true.
  EXPECT_FALSE(unity.adapter->show_rewarded_video({{"sid", "r"}}));
  unity.adapter->show_video({{"sid", "v"}});
  EXPECT_TRUE(unity.plugin->calls_of("show_skippable_video").empty());
  unity.plugin->script("is_video_loaded", {true});
  EXPECT_TRUE(unity.adapter->show_rewarded_video({{"sid", "r"}}));
  EXPECT_EQ(unity.plugin->calls_of("show_video").size(), 1u);

  NetworkRun<LibAdsKidoz> kidoz({"SetDebugMode", "is_video_loaded", "show_video"});
  // Nothing is scripted, so the video is not ready and show_video is not called, yet the answer is
  // true. A caller cannot take it as proof that a video played.
  EXPECT_TRUE(kidoz.adapter->show_rewarded_video());
  EXPECT_TRUE(kidoz.plugin->calls_of("show_video").empty());
  // One run without native plugins serves both networks, Kidoz here and Smaato at the end, and
  // both answer false.
  AdapterRun bare;
  bare.settings()["nativeBuild"] = false;
  EXPECT_FALSE(std::make_shared<LibAdsKidoz>(*bare.game)->show_rewarded_video());

  NetworkRun<LibAdsSmaato> smaato({"SetDebugMode", "show_skippable_video"});
  EXPECT_TRUE(smaato.adapter->show_video());
  EXPECT_FALSE(std::make_shared<LibAdsSmaato>(*bare.game)->show_video());
}

TEST(NetworkShows, NotReadyLines) {
  NetworkRun<LibAdsSuperawesome> sa({"SetDebugMode", "is_video_loaded", "show_video"});
  sa.adapter->show_rewarded_video({{"pid", "c7"}});
  EXPECT_TRUE(printed(sa.run, "Rewarded not ready c7"));
  NetworkRun<LibAdsApplovin> al({"SetDebugMode", "is_video_loaded", "show_video"});
  al.adapter->show_rewarded_video({{"sid", "z"}});
  EXPECT_TRUE(printed(al.run, "Rewarded not ready"));
  // The show asks is_rewarded_video_ready itself, so the line of that check is printed along with
  // the refusal.
  EXPECT_TRUE(printed(al.run, "is_rewarded_video_ready: false"));
  EXPECT_TRUE(al.plugin->calls_of("show_video").empty());
}

// Readiness prints its own name first where every member of the network does; AppLovin, Kidoz, Unity
// Ads and SuperAwesome print only the answer.
TEST(NetworkReadiness, DebugLines) {
  struct Case {
    std::string provider;
    std::shared_ptr<NetworkAdapter> (*make)(game::Game&);
    bool name_first;
  };
  const Case cases[] = {
      {"inmobi", &made<LibAdsInmobi>, true},
      {"mytarget", &made<LibAdsMytarget>, true},
      {"avocarrot", &made<LibAdsAvocarrot>, true},
      {"smaato", &made<LibAdsSmaato>, true},
      {"startapp", &made<LibAdsStartapp>, true},
      {"applovin", &made<LibAdsApplovin>, false},
      {"kidoz", &made<LibAdsKidoz>, false},
      {"unityads", &made<LibAdsUnityads>, false},
      {"superawesome", &made<LibAdsSuperawesome>, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    AdapterRun run;
    // Both readiness names are offered so that a network can ask by either one; neither is
    // scripted, so the answer expected from each network is false.
    run.plugin(c.provider, {"SetDebugMode", "is_video_loaded", "is_video_ready"});
    auto adapter = c.make(*run.game);
    run.lines.clear();
    // The hook has both a pid and a sid, so a network finds an id whichever of the two it reads.
    adapter->module()->is_rewarded_video_ready({{"pid", "p"}, {"sid", "s"}});
    std::vector<std::string> said;
    // Keeps what follows the first "): ", which is three characters long, and passes over lines
    // without it. From "(x): ready" it takes "ready", so the expected texts need no prefix.
    for (const auto& l : run.lines)
      if (auto at = l.find("): "); at != std::string::npos) said.push_back(l.substr(at + 3));
    // All nine networks print the answer; name_first puts the member's bare name before it, making
    // two lines instead of one.
    std::vector<std::string> expected = {"is_rewarded_video_ready: false"};
    if (c.name_first) expected.insert(expected.begin(), "is_rewarded_video_ready");
    EXPECT_EQ(said, expected);
  }
}

// Kidoz: a reward then the close; Unity Ads: an event of a kind it does not serve only prints a line.
TEST(NetworkEvents, KidozRewardThenCloseAndUnityForeignKinds) {
  NetworkRun<LibAdsKidoz> kidoz({"SetDebugMode", "init"});
  kidoz.module->init({{"pid", "a"}, {"sid", "b"}});
  kidoz.run.plugin_event("KidozEvent", "kidoz", "rewardedVideo", "reward");
  kidoz.run.plugin_event("KidozEvent", "kidoz", "rewardedVideo", "closed");
  ASSERT_EQ(kidoz.run.raised.size(), 2u);
  EXPECT_EQ(kidoz.run.raised[0]["action"], "playback_ended");
  EXPECT_EQ(kidoz.run.raised[0]["success"], true);
  EXPECT_EQ(kidoz.run.raised[1]["action"], "closed");

  NetworkRun<LibAdsUnityads> unity({"SetDebugMode", "init"});
  unity.module->init({{"pid", "g"}});
  unity.run.plugin_event("UnityAdsEvent", "unityads", "banner", "loaded");
  EXPECT_TRUE(unity.run.raised.empty());
  EXPECT_TRUE(printed(unity.run, "banner - placement type not set yet - load / show wasnt called yet"));
}

// InMobi sends the GDPR flag as a number and the consent flag as it stands.
TEST(InmobiAdapter, InitSendsGdprAsANumber) {
  for (const bool gdpr : {false, true}) {
    SCOPED_TRACE(gdpr);
    NetworkRun<LibAdsInmobi> a({"SetDebugMode", "init"});
    // Set after the adapter was built and before init, so the flags must be read at the time of
    // init. Consent stays true in both rounds, which leaves the GDPR flag as the one argument that
    // changes.
    a.run.game->lib_ads_utils.gdpr_request = gdpr;
    a.run.game->lib_ads_utils.gdpr_consent = true;
    a.module->init(nullptr);
    // JSON true and 1 do not compare equal, so a flag sent as a boolean would fail here. The
    // record is null, so the first argument comes from the adapter itself.
    EXPECT_EQ(a.plugin->calls_of("init")[0].args,
              json::array({"c6e91f04a2d87b53e0c4f6a19d2b7e85", true, gdpr ? 1 : 0, true}));
    EXPECT_TRUE(printed(a.run, std::string("gdpr: ") + (gdpr ? "1" : "0")));
  }
}

// A plugin without banner operations gets none of the calls; each banner member says so.
TEST(NetworkBanners, MembersAPluginLacks) {
  NetworkRun<LibAdsInmobi> inmobi({"SetDebugMode", "init"});
  NetworkRun<LibAdsMytarget> mytarget({"SetDebugMode", "init"});
  for (auto* run : {&inmobi.run, &mytarget.run}) run->clear();
  inmobi.adapter->load_banner({{"pid", "b"}});
  inmobi.adapter->show_banner();
  inmobi.adapter->hide_banner();
  mytarget.adapter->load_banner({{"sid", "b"}});
  for (auto* run : {&inmobi.run, &mytarget.run}) {
    EXPECT_TRUE(printed(*run, "load_banner not implemented"));
    // The attempt to load is logged even though the plugin lacks the operation. Showing and hiding
    // add no log name, so both networks end with the same single entry.
    EXPECT_EQ(run->logged, std::vector<std::string>{"banner_load"});
  }
  EXPECT_TRUE(printed(inmobi.run, "show_banner not implemented"));
  EXPECT_TRUE(printed(inmobi.run, "hide_banner not implemented"));
}

// Avocarrot's asynchronous check keeps the plugin's later answer as its record.
TEST(AvocarrotAdapter, AsyncReadinessCheckKeepsTheAnswer) {
  NetworkRun<LibAdsAvocarrot> a({"SetDebugMode", "is_video_loaded"});
  a.adapter->is_rewarded_video_ready_check_async();
  ASSERT_EQ(a.plugin->calls_of("is_video_loaded").size(), 1u);
  // Asking alone changes nothing: the record keeps its false until the plugin's answer comes in,
  // and a caller reading it in between gets the old state.
  EXPECT_FALSE(a.adapter->rewarded_video_preloaded);
  ASSERT_TRUE(a.plugin->answer(1, true));
  EXPECT_TRUE(a.adapter->rewarded_video_preloaded);
  EXPECT_TRUE(printed(a.run, "is_rewarded_video_ready_check_native: true"));
}

// --- debug panels ---------------------------------------------------------------------------------

std::vector<std::string> labels_of(const engine::Group& panel) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < panel.numChildren(); ++i)
    if (auto* b = dynamic_cast<engine::PushButton*>(panel.child(i).get()))
      labels.push_back(b->label()->text());
  return labels;
}

// Returns the first button with this label, or null when there is none. The pointer does not own
// the button, which belongs to the panel, so the panel has to stay alive while it is used.
engine::PushButton* button(const engine::Group& panel, const std::string& label) {
  for (std::size_t i = 0; i < panel.numChildren(); ++i)
    if (auto* b = dynamic_cast<engine::PushButton*>(panel.child(i).get()); b && b->label()->text() == label)
      return b;
  return nullptr;
}

// Each panel's buttons in order, debug runs only; one tap shows the button reaching the plugin with its
// test ids.
TEST(NetworkPanels, ButtonsAndTheirTestIds) {
  struct Case {
    std::string provider;
    std::function<std::shared_ptr<engine::Group>(game::Game&, std::shared_ptr<NetworkAdapter>&)> panel;
    std::vector<std::string> labels;
    std::string tap, op;
    json args;
  };
  // Turns a network type into a builder for the table. std::type_identity carries the type as a
  // value without building an adapter, and the lambda returned for it fits the std::function in
  // Case.
  const auto make = [](auto tag) {
    using Network = typename decltype(tag)::type;
    return [](game::Game& g, std::shared_ptr<NetworkAdapter>& keep) {
      auto a = std::make_shared<Network>(g);
      // Hands the adapter to the caller as well, because the panel's buttons are tapped after this
      // function has returned and work through the adapter.
      keep = a;
      return a->test(0, 0);
    };
  };
  // op is the operation the tapped button must reach, which can differ from what its label
  // suggests: Show banner of MyTarget and Avocarrot leads to load_banner, and Load video of Unity
  // Ads and Smaato to load_skippable_video. args are the test ids the panel fills in. AppLovin
  // without a zone sends none, written json::array() because empty braces would be null.
  const Case cases[] = {
      {"unityads",
       make(std::type_identity<LibAdsUnityads>{}),
       {"Init", "Load video", "Show video", "is Video Ready", "Load Rewarded", "Show Rewarded",
        "is Rewarded Ready", "Enable API debug"},
       "Load video",
       "load_skippable_video",
       {"video"}},
      {"superawesome",
       make(std::type_identity<LibAdsSuperawesome>{}),
       {"Init", "Load interstitial", "Show interstitial", "Interstitial ready", "Load video", "Show video",
        "Video ready", "Load rewarded", "Show rewarded", "Rewarded ready", "Parental gate on",
        "Parental gate off", "Test mode on", "Test mode off", "Check webview", "Enable webview chk"},
       "Load rewarded",
       "load_video",
       {"30479"}},
      {"kidoz",
       make(std::type_identity<LibAdsKidoz>{}),
       {"Kidoz Init", "Load interstitial", "Show interstitial", "Interstitial ready", "Load Rewarded",
        "Show Rewarded", "is Rewarded Ready"},
       "Kidoz Init",
       "init",
       {"test-kidoz-publisher", "test-kidoz-token"}},
      {"applovin",
       make(std::type_identity<LibAdsApplovin>{}),
       {"Init", "Load interstitial", "Show interstitial", "is Interstitial Ready",
        "Load interstitial NO zone", "Load Rewarded", "Show Rewarded", "is Rewarded Ready",
        "Load Rewarded NO zone"},
       "Load interstitial NO zone",
       "load_interstitial",
       json::array()},
      {"inmobi",
       make(std::type_identity<LibAdsInmobi>{}),
       {"Init", "Load interstitial", "Show interstitial", "Interstitial ready", "Load interstitial 2",
        "Show interstitial 2", "Interstitial ready 2", "Load Rewarded", "Show Rewarded", "Rewarded Ready"},
       "Load interstitial 2",
       "load_interstitial",
       {"test-inmobi-interstitial-2"}},
      {"mytarget",
       make(std::type_identity<LibAdsMytarget>{}),
       {"Init", "Show banner", "Hide banner", "Load interstitial", "Show interstitial", "Load Rewarded",
        "Show Rewarded", "Rewarded Ready"},
       "Show banner",
       "load_banner",
       {"test-mytarget-banner", "bottom"}},
      {"avocarrot",
       make(std::type_identity<LibAdsAvocarrot>{}),
       {"Init", "Show banner", "Hide banner", "Load interstitial", "Show interstitial", "Load Rewarded",
        "Show Rewarded", "Rewarded Ready", "Set Test Devices", "List Test Devices", "Clear Test Devices"},
       "Show banner",
       "load_banner",
       {"6b2e9f41-7c05-4d8a-93e1-b5f0a2c76d18", "top", "small"}},
      {"smaato",
       make(std::type_identity<LibAdsSmaato>{}),
       {"Init", "Show banner", "Hide banner", "Load interstitial", "Show interstitial", "Load video",
        "Show video", "Load Rewarded", "Show Rewarded", "Rewarded Ready"},
       "Load video",
       "load_skippable_video",
       {"test-smaato-publisher", "test-smaato-video"}},
      {"startapp",
       make(std::type_identity<LibAdsStartapp>{}),
       {"Init", "Show banner", "Hide banner", "Load interstitial", "Show interstitial", "Interstitial ready",
        "Load Rewarded", "Show Rewarded", "Rewarded Ready"},
       "Init",
       "init",
       {"571395328"}},
  };
  // One list for all networks: it covers each op named in the table, so a tap is not lost for want
  // of an operation in the fake.
  const std::vector<std::string> every_op = {
      "SetDebugMode",         "init",       "set_test_mode", "load_interstitial", "show_interstitial",
      "load_skippable_video", "load_video", "load_banner",   "hide_banner",       "set_test_devices"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    {
      AdapterRun release({"play", "android", false});
      std::shared_ptr<NetworkAdapter> keep;
      EXPECT_FALSE(c.panel(*release.game, keep));
    }
    AdapterRun run;
    auto plugin = run.plugin(c.provider, every_op);
    // Declared after run so that the adapter is released before the game it was built on.
    std::shared_ptr<NetworkAdapter> keep;
    auto panel = c.panel(*run.game, keep);
    ASSERT_TRUE(panel);
    EXPECT_EQ(labels_of(*panel), c.labels);
    auto* b = button(*panel, c.tap);
    ASSERT_TRUE(b);
    run.harness().tap(b->x, b->y);
    const auto calls = plugin->calls_of(c.op);
    ASSERT_FALSE(calls.empty());
    // The latest call is the one the tap made; earlier calls of the same operation are left out of
    // account. The ASSERT before it keeps back() off an empty list.
    EXPECT_EQ(calls.back().args, c.args);
  }
}

// Unity Ads' API debug switch passes to the plugin and relabels itself.
TEST(NetworkPanels, UnityApiDebugToggle) {
  NetworkRun<LibAdsUnityads> a({"SetDebugMode"});
  auto panel = a.adapter->test(0, 0);
  ASSERT_TRUE(panel);
  auto* toggle = button(*panel, "Enable API debug");
  ASSERT_TRUE(toggle);
  a.run.harness().tap(toggle->x, toggle->y);
  // The tap changes the label of the same button, so the pointer found by the old label stays
  // good.
  EXPECT_EQ(toggle->label()->text(), "Disable API debug");
  EXPECT_EQ(a.plugin->calls_of("SetDebugMode").back().args, json::array({true, true}));
}

// --- simulated plugins ------------------------------------------------------------------------------

// Each network's simulated plugin speaks its adapter's words: an interstitial (Unity Ads: its skippable
// video) loads, shows and closes through the adapter on the virtual clock.
TEST(NetworkSimulations, AnInterstitialLoadsShowsAndCloses) {
  struct Case {
    std::string provider;
    std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> make;
    json init, hook;
    // Chooses between the module's video and interstitial members below. They are callable fields
    // of one type, so the conditional can select one and call it with the hook.
    bool skippable = false;
  };
  const Case cases[] = {
      {"unityads",
       [](game::Game& g) { return std::make_shared<LibAdsUnityads>(g); },
       {{"pid", "g"}},
       {{"sid", "video"}},
       true},
      {"superawesome",
       [](game::Game& g) { return std::make_shared<LibAdsSuperawesome>(g); },
       nullptr,
       {{"pid", "1"}}},
      {"kidoz",
       [](game::Game& g) { return std::make_shared<LibAdsKidoz>(g); },
       {{"pid", "a"}, {"sid", "b"}},
       nullptr},
      {"applovin", [](game::Game& g) { return std::make_shared<LibAdsApplovin>(g); }, nullptr, nullptr},
      {"inmobi", [](game::Game& g) { return std::make_shared<LibAdsInmobi>(g); }, nullptr, {{"pid", "1"}}},
      {"mytarget",
       [](game::Game& g) { return std::make_shared<LibAdsMytarget>(g); },
       nullptr,
       {{"sid", "1"}}},
      {"avocarrot",
       [](game::Game& g) { return std::make_shared<LibAdsAvocarrot>(g); },
       nullptr,
       {{"pid", "1"}}},
      {"smaato",
       [](game::Game& g) { return std::make_shared<LibAdsSmaato>(g); },
       {{"pid", "p"}},
       {{"pid", "p"}, {"sid", "s"}}},
      {"startapp",
       [](game::Game& g) { return std::make_shared<LibAdsStartapp>(g); },
       {{"pid", "p"}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    AdapterRun run;
    // No fake is registered in this test, so the lookup finds the plugin the game itself holds
    // under the network's name. The test stops here if that is anything but the simulated one.
    auto sim = std::dynamic_pointer_cast<SimulatedPlugin>(
        run.game->plugins.find(engine::plugin_names::ad_network(c.provider)));
    ASSERT_TRUE(sim);
    auto adapter = c.make(*run.game);
    auto module = adapter->module();
    // init comes before the load because it registers the listener; without it the simulated
    // plugin's events would not be translated.
    module->init(c.init);
    (c.skippable ? module->load_video : module->load_interstitial)(c.hook);
    // Loading takes time on the virtual clock, and 1100 is enough for the answer to arrive.
    // Exactly one event by then means the load reported once.
    run.harness().wait(1100);
    ASSERT_EQ(run.raised.size(), 1u);
    EXPECT_EQ(run.raised[0]["action"], "preload");
    EXPECT_EQ(run.raised[0]["success"], true);
    (c.skippable ? module->show_video : module->show_interstitial)(c.hook);
    ASSERT_TRUE(sim->ad_view());
    sim->close();
    std::vector<std::string> actions;
    for (const auto& e : run.raised)
      actions.push_back(e["name"].get<std::string>() + " " + e["action"].get<std::string>());
    // The list covers the whole run, from the load to the close. Unity Ads goes through its video
    // members and is still expected to raise interstitial_event, so the same three texts fit all
    // nine networks.
    EXPECT_EQ(actions, (std::vector<std::string>{"interstitial_event preload", "interstitial_event displayed",
                                                 "interstitial_event closed"}));
  }
}

}  // namespace
}  // namespace adapters_test
