/*
 * Drives the shell's analytics logging and its error handler from calls on `utils` to what comes
 * out at the other end. Each test builds a ShellRun for some edition, device or debug setting,
 * then reads the raised events from `analytics_events`, the plugin traffic from a FakePlugin, and
 * the output from the printed lines. Raising an event and forwarding it to a plugin are separate
 * paths: the first works with no plugin at all, the second needs the plugin installed and then
 * started by its init call. The error tests join in because handled errors leave as analytics
 * events too.
 */
#include <gtest/gtest.h>

#include "ShellTestRun.h"
#include "game/shell/analytics.h"
#include "game/shell/console.h"
#include "game/shell/utils.h"
#include "support/FakePlugin.h"

using nlohmann::json;
using shell_test::RunOptions;
using shell_test::ShellRun;
using testing_support::FakePlugin;
namespace ops = shell::analytics_ops;

namespace {

// The fake is built with the six operation names the analytics code uses. It is shared so that a
// test can keep reading the recorded calls after handing the same object to the plugin registry.
std::shared_ptr<FakePlugin> fake_analytics() {
  return std::make_shared<FakePlugin>(std::vector<std::string>{ops::kInit, ops::kSetDebugMode, ops::kEvent,
                                                               ops::kTypedEvent, ops::kError, ops::kScreen});
}

// A play edition on an Android device with the mobile analytics plugin installed and started.
struct MobileRun {
  ShellRun run{RunOptions{.device = "android"}};
  std::shared_ptr<FakePlugin> plugin = fake_analytics();
  // The plugin has to be installed before the init call, which looks for it. Starting it already
  // records two calls, so `calls()` is not empty when a test begins.
  MobileRun() {
    run.game->plugins.install(std::string(engine::plugin_names::kMobileAnalytics), plugin);
    EXPECT_TRUE(run.game->utils.init_firebase_analytics());
  }
  // Reads the latest call, so it must follow the log call under test directly; with no recorded
  // call `back()` would be undefined.
  json last_args() const { return plugin->calls().back().args; }
  std::string last_op() const { return plugin->calls().back().op; }
};

}  // namespace

// In these three editions both the logging calls and the two init calls report false, and no event
// is raised even for the "errors" category.
TEST(Analytics, NothingIsLoggedWhileAdsAreOff) {
  for (const std::string edition : {"amazon", "windows", "tressolani"}) {
    ShellRun run(RunOptions{.edition = edition});
    auto& utils = run.game->utils;
    EXPECT_FALSE(utils.logEvent("select_content", "x", "y")) << edition;
    EXPECT_FALSE(utils.logEvent("errors", "errorMessage: boom")) << edition;
    EXPECT_FALSE(utils.logScreen("scripts.TakeAnOrderScene")) << edition;
    EXPECT_TRUE(run.analytics_events.empty()) << edition;
    EXPECT_FALSE(utils.init_google_analytics()) << edition;
    EXPECT_FALSE(utils.init_firebase_analytics()) << edition;
  }
}

// Covers both forms of `logEvent`, a table of parameters and plain texts. A null category, action
// or screen name is refused with false and raises nothing, which is why five calls leave just two
// events.
TEST(Analytics, EventsAreRaisedWithoutAnyPlugin) {
  ShellRun run;
  auto& utils = run.game->utils;
  EXPECT_TRUE(utils.logEvent("select_content", {{"content_type", "init_language"}, {"item_id", "English"}}));
  EXPECT_TRUE(utils.logScreen("scripts.FirstScreenScene"));
  EXPECT_FALSE(utils.logEvent(nullptr, "action"));
  EXPECT_FALSE(utils.logEvent("category", nullptr));
  EXPECT_FALSE(utils.logScreen(nullptr));
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(run.analytics_events.size(), 2u);
  EXPECT_EQ(run.analytics_events[0],
            json({{"name", "analytics_event"},
                  {"log_name", "select_content"},
                  {"log_params", {{"content_type", "init_language"}, {"item_id", "English"}}}}));
  // A screen is raised as an ordinary event named "screen_view", with the screen name as its one
  // parameter.
  EXPECT_EQ(run.analytics_events[1], json({{"name", "analytics_event"},
                                           {"log_name", "screen_view"},
                                           {"log_params", {{"screen_name", "scripts.FirstScreenScene"}}}}));
  // The desktop has no plugins: the mobile one never starts there.
  EXPECT_FALSE(utils.init_firebase_analytics());
}

TEST(Analytics, MobileAnalyticsStartsOnlyOnADeviceOfANativeBuild) {
  MobileRun m;
  // A start makes exactly two calls, in this order: init, then the debug mode, which is switched
  // off in this run.
  EXPECT_EQ(m.plugin->ops_called(), (std::vector<std::string>{ops::kInit, ops::kSetDebugMode}));
  EXPECT_EQ(m.plugin->calls()[1].args, json::array({false}));

  // The default run has the same plugin installed but no device set. The start is refused, and a
  // later event must not reach the plugin either.
  ShellRun simulator;
  auto plugin = fake_analytics();
  simulator.game->plugins.install(std::string(engine::plugin_names::kMobileAnalytics), plugin);
  EXPECT_FALSE(simulator.game->utils.init_firebase_analytics());
  simulator.game->utils.logEvent("c", "a");
  EXPECT_TRUE(plugin->calls().empty());
}

// Follows one event of each shape to the plugin operation it ends up in. The raised events keep
// what the caller gave, while the plugin receives a reshaped copy.
TEST(Analytics, MobileEventsAreShaped) {
  MobileRun m;
  auto& utils = m.run.game->utils;

  // With an action but no value, the action becomes the parameter name and "not_set" fills in as
  // its value.
  utils.logEvent("crosspromo_opened", "icon");
  EXPECT_EQ(m.last_op(), ops::kEvent);
  EXPECT_EQ(m.last_args(), json::array({"crosspromo_opened", {{"icon", "not_set"}}}));

  // In this form a number is sent as text, 3 becoming "3". In the table form below, 2 and true
  // keep their JSON types.
  utils.logEvent("level", "finished", 3);
  EXPECT_EQ(m.last_args(), json::array({"level", {{"finished", "3"}}}));

  // The category "errors" selects the error operation, and the two texts are joined with a space
  // into one argument.
  utils.logEvent("errors", "errorMessage: boom", "stackTrace: timer");
  EXPECT_EQ(m.last_op(), ops::kError);
  EXPECT_EQ(m.last_args(), json::array({"errorMessage: boom stackTrace: timer"}));

  const std::string long_name(50, 'n');
  const std::string long_value = "line one\nline two " + std::string(120, 'v');
  // Names are cut to 40 bytes and texts to 100, and a line break turns into a space. The text
  // starts with 18 characters and has 138 in all, so 82 of the 120 'v' survive. This is the fourth
  // event logged, hence index 3 in the check at the end.
  utils.logEvent("ad_displayed", {{long_name, "x"}, {"text", long_value}, {"count", 2}, {"flag", true}});
  EXPECT_EQ(m.last_op(), ops::kEvent);
  json params = m.last_args()[1];
  EXPECT_TRUE(params.contains(std::string(40, 'n')));
  EXPECT_EQ(params["text"], ("line one line two " + std::string(120, 'v')).substr(0, 100));
  EXPECT_EQ(params["count"], 2);
  EXPECT_EQ(params["flag"], true);

  // One parameter holding a value with its kind moves the whole event to the typed operation; the
  // plain "network" parameter travels along unchanged.
  json typed = {{"value", 1.5}, {"kind", "double"}};
  utils.logEvent("ad_impression", {{"revenue", typed}, {"network", "house"}});
  EXPECT_EQ(m.last_op(), ops::kTypedEvent);
  EXPECT_EQ(m.last_args(), json::array({"ad_impression", {{"revenue", typed}, {"network", "house"}}}));

  utils.logScreen("scripts.TakeAnOrderScene");
  EXPECT_EQ(m.last_op(), ops::kScreen);
  EXPECT_EQ(m.last_args(), json::array({"scripts.TakeAnOrderScene"}));
  // The raised events carry the caller's values untouched.
  EXPECT_EQ(m.run.analytics_events[3]["log_params"][long_name], "x");
}

TEST(Analytics, CutsNeverSplitACharacter) {
  MobileRun m;
  // 39 ASCII bytes then a two-byte character: 40 bytes would end inside it.
  const std::string name = std::string(39, 'a') + "é" + "tail";
  // 98 bytes then a four-byte emoji.
  const std::string value = std::string(98, 'b') + "🍎" + "more";
  // The name has 45 bytes and the value 106, so both exceed their limits of 40 and 100. Each cut
  // falls inside a character and backs up to its start, giving 39 and 98 bytes.
  m.run.game->utils.logEvent("cut", {{name, value}});
  json params = m.last_args()[1];
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params.begin().key(), std::string(39, 'a'));
  EXPECT_EQ(params.begin().value(), std::string(98, 'b'));
  // `dump()` throws on invalid UTF-8, so half a character left at either cut would show up here.
  EXPECT_NO_THROW((void)params.dump());  // valid UTF-8 all through
}

TEST(Analytics, WebAnalyticsIsGatedAndGetsTexts) {
  ShellRun run;
  auto plugin = fake_analytics();
  run.game->plugins.install(std::string(engine::plugin_names::kWebAnalytics), plugin);
  // The play edition ships with web analytics off.
  EXPECT_FALSE(run.game->utils.init_google_analytics());
  run.game->zelmor_settings["google_analytics"] = true;
  EXPECT_TRUE(run.game->utils.init_google_analytics());
  EXPECT_EQ(plugin->calls()[0].args, json::array({"Plantivo", run.game->zelmor_settings["gaId"]}));
  // The web plugin receives the category, action and value as a flat list of texts, not as a
  // parameter table, so 5 arrives as "5".
  run.game->utils.logEvent("cat", "act", 5);
  EXPECT_EQ(plugin->calls().back().args, json::array({"cat", "act", "5"}));
  run.game->zelmor_settings["gaId"] = "";
  EXPECT_FALSE(run.game->utils.init_google_analytics());
}

TEST(Analytics, DebugRunsPrintEachEvent) {
  ShellRun run(RunOptions{.debug = true});
  run.game->utils.logEvent("select_content", "tap", "play");
  run.game->utils.logScreen("scripts.FirstScreenScene");
  EXPECT_TRUE(run.printed("UTILS (1700000000): logEvent analytics category : select_content tap play"));
  EXPECT_TRUE(run.printed("UTILS (1700000000): logScreen analytics screen_name : scripts.FirstScreenScene"));
  // The table form prints its own layout, with each parameter as a bracketed name and its value.
  run.game->utils.logEvent("ad", {{"k", "v"}});
  EXPECT_TRUE(run.printed("## logEvent: ad    [k] => v"));

  ShellRun release;
  // Drops what was printed during start-up so that the check sees only the output of the log call.
  release.lines.clear();
  release.game->utils.logEvent("select_content", "tap", "play");
  EXPECT_FALSE(release.printed_containing("logEvent"));
}

TEST(ErrorHandler, DebugRunsHandleTheFirstTenErrors) {
  ShellRun run(RunOptions{.debug = true});
  auto& utils = run.game->utils;
  utils.handleErrors();
  auto& errors = run.engine().errors();
  for (int i = 0; i < 10; ++i) {
    errors.report({"boom " + std::to_string(i), "timer"});
    EXPECT_FALSE(errors.fatal()) << i;
  }
  EXPECT_EQ(utils.error_handler().counter(), -1);
  // The tenth error has left the counter at -1, and from then on the handler declines. Calling it
  // directly shows its answer without going through `report`, which turns a declined error into a
  // fatal one, as the twelfth does.
  EXPECT_FALSE(utils.error_handler().handle({"eleventh", "tween"}));
  errors.report({"twelfth", "listener"});
  EXPECT_TRUE(errors.fatal());

  // Each error went out as an analytics event and showed a red block on the console.
  ASSERT_EQ(run.analytics_events.size(), 12u);
  EXPECT_EQ(run.analytics_events[0]["log_name"], "errors");
  EXPECT_EQ(run.analytics_events[0]["log_params"], "errorMessage: boom 0");
  const auto& lines = run.game->console.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()->text(), "> " + std::string(63, '-'));
  EXPECT_EQ(lines.back()->fillColor(), (engine::Color{1, 0, 0, 1}));
  // The whole list is searched because the header sits some lines above the closing rule. The -1
  // in it is the counter value, so the block belongs to an error reported once the allowance was
  // used up.
  bool header_seen = false;
  for (const auto& l : lines)
    if (l->text() == "> -- RUNTIME ERROR ( -1 ) " + std::string(43, '-')) header_seen = true;
  EXPECT_TRUE(header_seen);
}

// Twenty errors are twice the debug allowance, yet none becomes fatal. The console is enabled but
// stays empty, and the events depend on the edition alone: 20 for play, none for tressolani.
TEST(ErrorHandler, ReleaseRunsHandleEveryErrorAndShowNothing) {
  for (const std::string edition : {"play", "tressolani"}) {
    ShellRun run(RunOptions{.edition = edition});
    run.game->utils.handleErrors();
    for (int i = 0; i < 20; ++i) run.engine().errors().report({"boom", "timer"});
    EXPECT_FALSE(run.engine().errors().fatal());
    EXPECT_TRUE(run.game->console.enabled);
    EXPECT_TRUE(run.game->console.lines().empty());
    EXPECT_EQ(run.analytics_events.size(), edition == "play" ? 20u : 0u);
  }
}

TEST(ErrorHandler, AnErrorEscapingATimerReachesTheHandler) {
  ShellRun run(RunOptions{.debug = true});
  run.game->utils.handleErrors();
  // The timer is due at 10 and the engine advances by 100, so the exception is thrown inside
  // `advance`. It must come back as a handled error carrying the exception's text.
  run.engine().timers().performWithDelay(10, [] { throw std::runtime_error("bad tap"); });
  run.engine().advance(100);
  EXPECT_FALSE(run.engine().errors().fatal());
  ASSERT_EQ(run.analytics_events.size(), 1u);
  EXPECT_EQ(run.analytics_events[0]["log_params"], "errorMessage: bad tap");
  // Passing true takes the handler off again, and the next reported error is fatal.
  run.game->utils.handleErrors(true);
  run.engine().errors().report({"after removal", "x"});
  EXPECT_TRUE(run.engine().errors().fatal());
}
