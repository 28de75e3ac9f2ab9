/*
 * Runs the attribution service and the remote configuration forwarders against fake plugins that
 * record their calls, and checks what reaches the plugin, what comes back to the caller and what
 * is kept in singular.json. SingularRun installs its fake first; a test then calls init() and
 * sends ad events through the engine's dispatcher. The first-open time, the ad counter and the
 * milestone flags live in singular.json, so tests seed or read that file. FirebaseRun leaves each
 * fetch pending until the test answers it by its index in the plugin's call list.
 */
#include <gtest/gtest.h>

#include "game/services/lib_firebase.h"
#include "game/services/lib_singular.h"
#include "game/shell/ShellTestRun.h"
#include "game/shell/utils.h"
#include "support/FakePlugin.h"

using nlohmann::json;
using services::LibFirebase;
using services::LibSingular;
using shell_test::RunOptions;
using shell_test::ShellRun;
using testing_support::FakePlugin;
namespace ops = services::attribution_ops;
namespace fb = services::firebase_ops;

namespace {

// The "itunes" edition on an iPhone, whose attribution plugin is a recording fake answering true.
struct SingularRun {
  ShellRun run;
  std::shared_ptr<FakePlugin> plugin = std::make_shared<FakePlugin>(std::vector<std::string>{
      ops::kSetDebugMode, ops::kInit, ops::kLogEvent, ops::kLogImpression, ops::kGetLimitDataSharing});
  // The fake has to be installed before singular() first loads the service. Log events answer
  // true, so that a milestone counts as delivered and its flag is saved.
  explicit SingularRun(RunOptions options = {.edition = "itunes", .device = "ios"}) : run(options) {
    run.game->plugins.install(std::string(engine::plugin_names::kAttribution), plugin);
    plugin->script(ops::kLogEvent, {.result = true});
  }
  LibSingular& singular() { return run.game->load_lib_singular(); }
  // Gives the first argument of each logged event, oldest first. Its "data" field is itself a JSON
  // string, which is why the tests compare it with dump() and not with an object. The list is a
  // copy, so it must be fetched again after each new event.
  std::vector<json> sent() const {
    std::vector<json> out;
    for (const auto& c : plugin->calls_of(ops::kLogEvent)) out.push_back(c.args[0]);
    return out;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : sent()) out.push_back(e["name"]);
    return out;
  }
  // The provider decides what is sent: an ad from "zelmor" is counted but sends no ad_displayed
  // event.
  void displayed(const std::string& event, const std::string& provider) {
    run.engine().events().dispatchEvent(event,
                                        {{"action", "displayed"}, {"provider", provider}, {"name", "x"}});
  }
};

}  // namespace

// The second run is given the first one's documents, so it finds the saved first_open stamp and
// stays silent. With fresh documents it would count as a new installation.
TEST(Attribution, FirstOpenGoesOutOncePerInstallation) {
  SingularRun s;
  s.singular().init();
  // The comparison is strict about types: logging is a boolean, while limit_data_sharing is the
  // string "true".
  EXPECT_EQ(s.plugin->calls_of(ops::kInit)[0].args[0],
            json({{"api_key", s.run.game->zelmor_settings["singular_api_key"]},
                  {"api_secret", s.run.game->zelmor_settings["singular_secret"]},
                  {"logging", false},
                  {"limit_data_sharing", "true"}}));
  // Reading the clock after init() still gives the stamped second, because no time is advanced in
  // between.
  const auto now = s.run.engine().clock().epochSeconds();
  ASSERT_EQ(s.sent().size(), 1u);
  EXPECT_EQ(s.sent()[0], json({{"name", "first_open"}, {"data", json({{"_timestamp", now}}).dump()}}));
  EXPECT_EQ(json::parse(s.run.file("singular.json"))["first_open"], now);

  ShellRun later({.edition = "itunes", .device = "ios"}, &s.run.documents());
  auto plugin = std::make_shared<FakePlugin>(std::vector<std::string>{ops::kInit, ops::kLogEvent});
  later.game->plugins.install(std::string(engine::plugin_names::kAttribution), plugin);
  later.game->load_lib_singular().init();
  EXPECT_TRUE(plugin->calls_of(ops::kLogEvent).empty());
}

// Ad 3 is a house ad: it raises the counter but sends no event of its own. So 21 ads give a count
// of 21 and 20 ad_displayed events, and the fifth milestone comes with ad 5. If house ads were not
// counted it would come with ad 6.
TEST(Attribution, DisplayedAdsCountTowardsMilestones) {
  SingularRun s;
  s.singular().init();
  std::vector<std::string> milestones;
  for (int i = 1; i <= 21; ++i) {
    // Events from this index on were sent by the current ad, which ties each milestone to the ad
    // that reached it.
    const auto before = s.sent().size();
    s.displayed(i % 2 ? "interstitial_event" : "video_event", i == 3 ? "zelmor" : "ironsource");
    for (auto k = before; k < s.sent().size(); ++k)
      if (s.names()[k] != "ad_displayed") milestones.push_back(std::to_string(i) + ":" + s.names()[k]);
  }
  EXPECT_EQ(milestones, (std::vector<std::string>{"1:ads_displayed_01", "5:ads_displayed_05",
                                                  "10:ads_displayed_10", "20:ads_displayed_20"}));
  const auto names = s.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_displayed"), 20) << "the house ad sends none";
  // Entry 0 is first_open and entry 1 the first milestone, so the milestone goes out before the
  // event of the ad that caused it. Ad 1 is therefore entry 2, and ad 2, a video, is entry 3.
  EXPECT_EQ(s.sent()[2],
            json({{"name", "ad_displayed"},
                  {"data", json({{"network", "ironsource"}, {"ad_type", "interstitial"}}).dump()}}));
  EXPECT_EQ(s.sent()[3]["data"], json({{"network", "ironsource"}, {"ad_type", "rewarded"}}).dump());
  EXPECT_EQ(json::parse(s.run.file("singular.json"))["ads_counter"]["cnt"], 21);

  // Only "displayed" moves the counter; the other actions of the same event leave it at 21.
  for (const char* action : {"closed", "clicked", "preload"})
    s.run.engine().events().dispatchEvent("interstitial_event",
                                          {{"action", action}, {"provider", "ironsource"}});
  EXPECT_EQ(json::parse(s.run.file("singular.json"))["ads_counter"]["cnt"], 21);
}

TEST(Attribution, AMilestoneThatFailedIsSentWithTheNextAd) {
  SingularRun s;
  // Seven ads were shown but the flag for five is missing, as after a failed send. The saved
  // first_open keeps init() from adding an event of its own to the list.
  s.run.game->utils.saveTable({{"first_open", 1}, {"ads_counter", {{"cnt", 7}, {"ads_displayed_01", true}}}},
                              "singular.json");
  s.singular().init();
  // A house ad is used because it sends no ad_displayed. The count becomes 8, so the overdue
  // milestone for five is the one event expected; ten is not reached yet.
  s.displayed("interstitial_event", "zelmor");
  EXPECT_EQ(s.names(), std::vector<std::string>{"ads_displayed_05"});
  EXPECT_EQ(json::parse(s.run.file("singular.json"))["ads_counter"]["ads_displayed_05"], true);
}

TEST(Attribution, ForwardedAnalyticsEventsAndImpressions) {
  SingularRun s;
  // The list names the analytics events that are passed on. It is filled before init(), and
  // select_content is left out of it to show that other events stay behind.
  s.run.game->zelmor_settings["singular_forwarded_events"] = {"notifications_permission"};
  s.singular().init();
  s.run.game->utils.logEvent("notifications_permission", {{"allowed", {{"value", true}, {"kind", "boolean"}}},
                                                          {"action", "notifications_allowed"}});
  s.run.game->utils.logEvent("select_content", {{"item_id", "x"}});
  const auto now = s.run.engine().clock().epochSeconds();
  // A parameter wrapped as value and kind is reduced to its bare value, a plain one is kept, and
  // the time is added.
  EXPECT_EQ(
      s.sent().back(),
      json({{"name", "notifications_permission"},
            {"data",
             json({{"_timestamp", now}, {"allowed", true}, {"action", "notifications_allowed"}}).dump()}}));
  // One first_open and one forwarded event; select_content would have made it three.
  EXPECT_EQ(s.sent().size(), 2u);

  // An impression goes out only for the ironsource source and with data present. The two refused
  // calls never reach the plugin, so the accepted one is its call 0.
  EXPECT_FALSE(s.singular().log_impression("admob", {{"revenue", 1}}));
  EXPECT_FALSE(s.singular().log_impression("ironsource", nullptr));
  EXPECT_TRUE(s.singular().log_impression("ironsource", {{"revenue", 0.01}}));
  EXPECT_EQ(s.plugin->calls_of(ops::kLogImpression)[0].args[0], json({{"revenue", 0.01}}));
}

TEST(Attribution, WhereTheServiceRuns) {
  // The simulator's substitute warns and reports milestones as sent; it takes no impressions.
  ShellRun sim({.edition = "itunes"});
  auto& singular = sim.game->load_lib_singular();
  singular.init();
  EXPECT_TRUE(sim.printed("WARNING: Singular.init not available on simulator"));
  sim.engine().events().dispatchEvent("interstitial_event",
                                      {{"action", "displayed"}, {"provider", "zelmor"}});
  EXPECT_EQ(json::parse(sim.file("singular.json"))["ads_counter"]["ads_displayed_01"], true);
  EXPECT_FALSE(singular.log_impression("ironsource", {{"revenue", 1}}));

  // The play edition has the service off; missing credentials keep it from starting.
  SingularRun play({.edition = "play", .device = "android"});
  play.singular().init();
  EXPECT_FALSE(play.singular().initialized());
  SingularRun keyless;
  // The key is removed before singular() first loads the service, so init() sees the settings
  // without it.
  keyless.run.game->zelmor_settings.erase("singular_secret");
  keyless.singular().init();
  EXPECT_FALSE(keyless.singular().initialized());
  EXPECT_TRUE(keyless.plugin->calls_of(ops::kInit).empty());
}

TEST(Attribution, CredentialsAreNeverPrinted) {
  ShellRun run({.edition = "itunes", .debug = true, .device = "ios"});
  run.game->load_lib_singular().init();
  // Debug output is on, and the whole settings table is printed as well, so the search covers a
  // general dump and not just the service's own lines.
  run.game->utils.print_r(run.game->zelmor_settings, "settings");
  const std::string key = run.game->zelmor_settings["singular_api_key"];
  const std::string secret = run.game->zelmor_settings["singular_secret"];
  for (const auto& line : run.lines) {
    EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

namespace {
struct FirebaseRun {
  ShellRun run{RunOptions{.device = "android"}};
  // The operation for activating the last fetched values is left out on purpose; the last test
  // uses that gap.
  std::shared_ptr<FakePlugin> plugin = std::make_shared<FakePlugin>(std::vector<std::string>{
      fb::kSetDebugMode, fb::kFetch, fb::kGetValue, fb::kInstallationId, fb::kInstallationToken});
  // Held by pointer so that it can be built in the constructor's body, once the plugin is
  // installed.
  std::unique_ptr<LibFirebase> firebase;
  std::vector<std::pair<json, std::string>> heard;
  FirebaseRun() {
    run.game->plugins.install(std::string(engine::plugin_names::kMobileAnalytics), plugin);
    firebase = std::make_unique<LibFirebase>(*run.game);
  }
  // The listener captures this object's address, so a FirebaseRun must not be moved or copied
  // while a call is pending.
  LibFirebase::Listener listener() {
    return [this](const json& r, const std::string& reason) { heard.emplace_back(r, reason); };
  }
};
}  // namespace

// No time is advanced here, so the failures must be reported from within the calls themselves.
TEST(RemoteConfigForwarders, WithoutThePluginEveryFetchFailsAtOnce) {
  ShellRun sim;
  LibFirebase firebase(*sim.game);
  std::vector<json> heard;
  auto listener = [&heard](const json& r, const std::string&) { heard.push_back(r); };
  firebase.fetch_remote_config(listener);
  firebase.fetch_remote_config_with_timeout(listener);
  firebase.remote_config_fetch_only(listener);
  firebase.activate_last_fetched(listener);
  firebase.get_firebase_installation_id(listener);
  EXPECT_EQ(heard, std::vector<json>(4, "failed"));
  // A missing value reads as null, and initialised() is true even without a plugin, so it does not
  // tell whether one is present.
  EXPECT_TRUE(firebase.get_remote_config_value("k").is_null());
  EXPECT_TRUE(firebase.initialised());
}

// The limit is given in seconds and the clock advanced in milliseconds, so 2100 is just past a
// limit of 2. Whichever comes first, the answer or the timeout, is reported; the later one must be
// dropped.
TEST(RemoteConfigForwarders, TheTimedFetchAnswersExactlyOnce) {
  for (const bool answer_first : {true, false}) {
    FirebaseRun f;
    f.firebase->fetch_remote_config_with_timeout(f.listener(), 2);
    if (answer_first) f.plugin->answer(f.plugin->calls().size() - 1, "ok");
    f.run.engine().advance(2100);
    f.plugin->answer(f.plugin->calls().size() - 1, "late");
    ASSERT_EQ(f.heard.size(), 1u) << answer_first;
    // An answer from the plugin carries an empty reason, while the timeout brings its own text.
    const std::pair<json, std::string> expected =
        answer_first ? std::pair<json, std::string>{"ok", ""}
                     : std::pair<json, std::string>{"failed", "fetch timeout"};
    EXPECT_EQ(f.heard[0], expected);
  }
  FirebaseRun d;  // the default limit is 10 s
  d.firebase->fetch_remote_config_with_timeout(d.listener());
  // Silent at 9.9 s, answered at 10.1 s.
  d.run.engine().advance(9900);
  EXPECT_TRUE(d.heard.empty());
  d.run.engine().advance(200);
  EXPECT_EQ(d.heard.size(), 1u);
}

TEST(RemoteConfigForwarders, InstallationIdAndTokenReachTheCaller) {
  FirebaseRun f;
  f.firebase->get_firebase_installation_id(f.listener());
  // Each call is answered before the next is made, so the last index is the right one.
  f.plugin->answer(f.plugin->calls().size() - 1, "id-1");
  f.firebase->get_firebase_installation_auth_token(f.listener());
  f.plugin->answer(f.plugin->calls().size() - 1, "token-1");
  ASSERT_EQ(f.heard.size(), 2u);
  EXPECT_EQ(f.heard[0].first, "id-1");
  EXPECT_EQ(f.heard[1].first, "token-1");
  f.firebase->activate_last_fetched(f.listener());  // an operation this plugin lacks
  EXPECT_EQ(f.heard.back().first, "failed");
}
