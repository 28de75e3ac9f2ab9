#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/Engine.h"
#include "game/services/lib_remote_config.h"
#include "support/StandinServer.h"
#include "tests/game/scripts/GameHarness.h"

namespace {

using nlohmann::json;
using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::StandinServer;

// Unlike the on/off flags, these keys get a value from any successful answer, even one that
// doesn't mention them, unless they are excluded.
constexpr const char* kNumberKeys[] = {"exit_shop_interstitial_cnt",
                                       "exit_shop_promotion_cnt",
                                       "exit_shop_crosspromo_cnt",
                                       "exit_shop_show_delay",
                                       "exit_shop_max_per_hour",
                                       "fo_delay_notification",
                                       "fo_delay_banner",
                                       "fo_delay_interstitial"};

// A game whose "remote_config_event"s are recorded.
struct ConfigRun : GameHarness {
  explicit ConfigRun(GameOptions options = {}) : GameHarness(std::move(options)) {
    // Registered in the constructor, before a test calls boot(), so the event of the start-up
    // request is recorded too.
    engine().events().addEventListener("remote_config_event", [this](const json& e) { events.push_back(e); });
  }
  // The network answers in real time: every frame also waits a little for it.
  bool pump_until(const std::function<bool()>& done, int frames = 600) {
    // Stops at the frame limit as well, so a missing answer fails the test instead of hanging it:
    // 600 frames are 10 s of game time and at least 1.2 s of real time. With a condition that is
    // always false it serves as a fixed wait.
    for (int i = 0; i < frames && !done(); ++i) {
      wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Makes a configuration object apart from the one used at start-up. The member keeps it alive
  // for the returned reference; the next call replaces it, so don't hold on to an earlier
  // reference.
  services::RemoteConfig& fresh() {
    config = game->load_lib_remote_config().new_config();
    return *config;
  }
  std::shared_ptr<services::RemoteConfig> config;
  std::vector<json> events;
};

// The address goes into the options because the engine is built from them. Each test declares its
// server before the run, so the server is destroyed last.
GameOptions against(const StandinServer& server) {
  GameOptions options;
  options.engine.services = server.url();
  return options;
}

TEST(RemoteConfig, TheStartUpAsksOnceWithItsQueryAndAppliesTheAnswer) {
  StandinServer server;
  ConfigRun run(against(server));
  // Before the answer, one flag exists as false and another is absent, so the checks below can
  // only pass through the answer.
  EXPECT_EQ(run.game->zelmor_settings["rateDialog"], false);
  EXPECT_FALSE(run.game->zelmor_settings.contains("more_zelmor_games"));
  run.boot();
  ASSERT_TRUE(run.pump_until([&] { return !run.events.empty(); }));
  EXPECT_EQ(server.requests_to(services::LibRemoteConfig::kPath),
            std::vector<std::string>{"GET /c/zelmor_rc.php?a=verdigo&s=play&v=1.36&vs=1.36&b=136&as=0"});
  const json& event = run.events.at(0);
  EXPECT_EQ(event["name"], "remote_config_event");
  EXPECT_EQ(event["status"], "refresh");
  EXPECT_EQ(event["response"]["rd"], "1");
  const auto& settings = run.game->zelmor_settings;
  for (const char* flag : {"rateDialog", "more_zelmor_games", "show_crosspromo_icon"}) {
    EXPECT_EQ(settings[flag], true) << flag;
    EXPECT_EQ(event[flag], true) << flag;
  }
  for (const char* key : kNumberKeys) EXPECT_EQ(event[key], settings[key]) << key;
  EXPECT_EQ(settings["exit_shop_max_per_hour"], 99);  // the text "99" read as a number
  EXPECT_EQ(settings["fo_delay_banner"], 0);
  // Five more seconds of game time show that the request isn't repeated.
  run.wait(5000);
  EXPECT_EQ(run.events.size(), 1u);
  EXPECT_EQ(server.requests_to(services::LibRemoteConfig::kPath).size(), 1u);
}

// "as" becomes 1 only for a stored boolean false; true, the text "false" and a missing entry give
// 0. The app id is percent-encoded byte by byte in UTF-8, so é turns into %C3%A9 and a space into
// %20.
TEST(RemoteConfig, QueryValuesAreEncodedAndTheStoredCoppaFlagSetsAs) {
  struct Case {
    json session;
    std::string app_id;
    std::string query;
  } cases[] = {
      {{{"coppa", false}}, "verdigo", "a=verdigo&s=play&v=1.36&vs=1.36&b=136&as=1"},
      {{{"coppa", true}}, "verdigo", "a=verdigo&s=play&v=1.36&vs=1.36&b=136&as=0"},
      {{{"coppa", "false"}}, "verdigo", "a=verdigo&s=play&v=1.36&vs=1.36&b=136&as=0"},
      {json::object(), "", "a=&s=play&v=1.36&vs=1.36&b=136&as=0"},
      {json::object(), "a b&x=1/é", "a=a%20b%26x%3D1%2F%C3%A9&s=play&v=1.36&vs=1.36&b=136&as=0"},
  };
  for (const auto& c : cases) {
    ConfigRun run;
    // Replaces the whole session, so the rows with an empty object have no "coppa" entry at all.
    run.game->session = c.session;
    run.game->zelmor_settings["more_games_app_id"] = c.app_id;
    EXPECT_EQ(run.fresh().get_url(), "https://services.zelmor.invalid/c/zelmor_rc.php?" + c.query)
        << c.session;
  }
}

TEST(RemoteConfig, ModeLocalOnlyInDebugRuns) {
  for (const bool debug : {false, true}) {
    GameOptions options;
    options.engine.debug = debug;
    ConfigRun run(options);
    auto& config = run.fresh();
    // Outside a debug run this call is ignored and the mode stays "remote".
    config.set_mode("local");
    EXPECT_EQ(config.mode, debug ? "local" : "remote");
    // rfind() with position 0 looks only at the start of the text, which makes this a prefix test.
    EXPECT_EQ(
        config.get_url()->rfind(
            debug ? "http://rc-dev.zelmor.lan:8080/c/zelmor_rc.php?" : "https://services.zelmor.invalid/", 0),
        0u);
    // Written to the field directly, past set_mode(). An unknown mode has no address, and a
    // request id of 0 means that nothing was sent.
    config.mode = "staging";
    EXPECT_FALSE(config.get_url());
    config.get_config();  // no address, nothing sent
    EXPECT_EQ(config.download_request, 0u);
  }
}

// Flags are true only for the number 1 or the exact text "1": 1.0 counts, while true, "true" and
// "01" give false, and null leaves the setting alone. Numbers may arrive as text, so "120" becomes
// 120. An unreadable number takes the default and not the earlier value: "soon" turns 50 into 0,
// unless a key ending in _default_value supplies another, such as 12. A number missing from the
// answer keeps an existing setting, here 40, and otherwise gets its default.
TEST(RemoteConfig, AnswersMapOntoTheSettingsKeys) {
  struct Case {
    const char* what;
    json answer;
    json before;  // settings set beforehand
    json after;   // settings expected afterwards (null: unset)
  } cases[] = {
      {"rd as the number 1", {{"rd", 1}}, json::object(), {{"rateDialog", true}}},
      {"rd as the text 1", {{"rd", "1"}}, json::object(), {{"rateDialog", true}}},
      {"rd as 0", {{"rd", 0}}, {{"rateDialog", true}}, {{"rateDialog", false}}},
      {"rd as true", {{"rd", true}}, json::object(), {{"rateDialog", false}}},
      {"rd as the text true", {{"rd", "true"}}, json::object(), {{"rateDialog", false}}},
      {"mg as 1.0", {{"mg", 1.0}}, json::object(), {{"more_zelmor_games", true}}},
      {"xp as the text 01", {{"xp", "01"}}, json::object(), {{"show_crosspromo_icon", false}}},
      {"xp null leaves it", {{"xp", nullptr}}, json::object(), {{"show_crosspromo_icon", nullptr}}},
      {"a number as text", {{"fod_not", "120"}}, json::object(), {{"fo_delay_notification", 120}}},
      {"a number", {{"fod_ban", 30.5}}, json::object(), {{"fo_delay_banner", 30.5}}},
      {"no number: the default",
       {{"fod_not", "soon"}},
       {{"fo_delay_notification", 50}},
       {{"fo_delay_notification", 0}}},
      {"no number: the _default_value key",
       {{"es_ph", "x"}},
       {{"exit_shop_max_per_hour_default_value", 12}},
       {{"exit_shop_max_per_hour", 12}}},
      {"only success",
       json::object(),
       {{"rateDialog", false}, {"fo_delay_banner", 40}},
       {{"rateDialog", false},
        {"more_zelmor_games", nullptr},
        {"show_crosspromo_icon", nullptr},
        {"fo_delay_banner", 40},
        {"fo_delay_interstitial", 0},
        {"exit_shop_max_per_hour", 99}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRun run;
    auto& settings = run.game->zelmor_settings;
    for (const auto& [key, value] : c.before.items()) settings[key] = value;
    json answer = c.answer;
    // Added to every row, since an answer without success ends in an error event and changes
    // nothing.
    answer["success"] = true;
    run.fresh().parse_config(answer);
    ASSERT_EQ(run.events.size(), 1u);
    const json& event = run.events[0];
    EXPECT_EQ(event["status"], "refresh");
    EXPECT_EQ(event["response"], answer);
    for (const auto& [key, value] : c.after.items()) {
      // Asks contains() first and stands a null in for a missing key. That lets the table write
      // "unset" as null, and the const event is never indexed with a key it lacks.
      EXPECT_EQ(settings.contains(key) ? settings[key] : json(), value) << key;
      EXPECT_EQ(event.contains(key) ? event[key] : json(), value) << key << " in the event";
    }
    // Every number key is set after any answer, and reported.
    for (const char* key : kNumberKeys) EXPECT_TRUE(event.contains(key)) << key;
  }
}

TEST(RemoteConfig, ExcludedRowsAndTheEventsOwnFieldsStay) {
  ConfigRun run;
  auto& config = run.fresh();
  // Names settings, not answer keys: "rd" and "fod_ban" arrive below but are not applied, while
  // "fod_int" still is.
  config.exclude_settings = {"rateDialog", "fo_delay_banner"};
  config.parse_config({{"success", true}, {"rd", 1}, {"fod_ban", 9}, {"fod_int", 4}});
  EXPECT_EQ(run.game->zelmor_settings["rateDialog"], false);
  EXPECT_FALSE(run.game->zelmor_settings.contains("fo_delay_banner"));
  EXPECT_EQ(run.game->zelmor_settings["fo_delay_interstitial"], 4);
  EXPECT_FALSE(run.events.at(0).contains("fo_delay_banner"));
  // Extra fields are merged into the event, but its own name and status win over fields of the
  // same name.
  config.notify("refresh", {{"name", "other"}, {"status", "x"}, {"extra", 1}});
  EXPECT_EQ(run.events.at(1)["name"], "remote_config_event");
  EXPECT_EQ(run.events.at(1)["status"], "refresh");
  EXPECT_EQ(run.events.at(1)["extra"], 1);
  // An array isn't a usable answer, so it gives an error event and no settings are touched.
  config.parse_config(json::array({1, 2}));
  EXPECT_EQ(run.events.at(2), (json{{"name", "remote_config_event"},
                                    {"status", "error"},
                                    {"info", "parse_config: bad config data"}}));
}

TEST(RemoteConfig, FailuresEndInOneErrorEventAndLeaveTheSettings) {
  testing_support::TempDir unsuccessful;
  // The server of the "success false" row answers from this folder. The "rd" in it must not be
  // applied, although it would be valid in a successful answer.
  std::ofstream(unsuccessful.path() / "c_zelmor_rc.json") << R"({"success": false, "rd": "1"})";
  struct Case {
    const char* what;
    std::string mode;
    int arg;
    std::string info;
    bool own_fixtures = false;
  } cases[] = {
      {"status 500", "status", 500, "bad response code: 500"},
      {"status 304", "status", 304, "unsuccessful config response"},
      {"not json", "badjson", 0, "unsuccessful config response"},
      {"success false", "", 0, "unsuccessful config response", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<StandinServer> server = c.own_fixtures
                                                ? std::make_unique<StandinServer>(unsuccessful.path())
                                                : std::make_unique<StandinServer>();
    // Set before boot(), as the request goes out during the start-up.
    if (!c.mode.empty()) server->fail("/c/zelmor_rc.php", c.mode, c.arg);
    ConfigRun run(against(*server));
    run.boot();
    ASSERT_TRUE(run.pump_until([&] { return !run.events.empty(); }));
    EXPECT_EQ(run.events[0], (json{{"name", "remote_config_event"}, {"status", "error"}, {"info", c.info}}));
    const auto& settings = run.game->zelmor_settings;
    EXPECT_EQ(settings["rateDialog"], false);
    EXPECT_FALSE(settings.contains("more_zelmor_games"));
    EXPECT_FALSE(settings.contains("show_crosspromo_icon"));
    // Not even the number defaults are written, in contrast to a successful answer that lacks the
    // keys.
    EXPECT_FALSE(settings.contains("fo_delay_banner"));
  }
  // A network error carries the platform's text.
  StandinServer server;
  server.fail("/c/zelmor_rc.php", "drop");
  ConfigRun run(against(server));
  run.boot();
  ASSERT_TRUE(run.pump_until([&] { return !run.events.empty(); }));
  EXPECT_EQ(run.events[0]["status"], "error");
  // The wording depends on the platform, so only its presence is checked.
  EXPECT_FALSE(run.events[0].value("info", "").empty());
}

TEST(RemoteConfig, ASecondRequestCancelsTheFirst) {
  StandinServer server;
  // Holds the answer back, so that the first request is still open when the second replaces it.
  server.fail("/c/zelmor_rc.php", "delay", 300, 1);
  ConfigRun run(against(server));
  auto& config = run.fresh();
  config.get_config();
  const auto first = config.download_request;
  config.get_config();
  EXPECT_NE(config.download_request, first);
  EXPECT_FALSE(run.engine().http().pending(first));
  ASSERT_TRUE(run.pump_until([&] { return !run.events.empty(); }));
  // Runs 40 more frames after the first event, so that a second one would be counted.
  run.pump_until([] { return false; }, 40);
  EXPECT_EQ(run.events.size(), 1u);
  // The id returns to 0 once the request is finished.
  EXPECT_EQ(config.download_request, 0u);
}

// This edition has the feature switched off. No event will come to wait for, so the test runs a
// fixed 60 frames, and then checks that the server saw no request and that the game holds no
// configuration object.
TEST(RemoteConfig, SwitchedOffNothingIsAsked) {
  StandinServer server;
  GameOptions options = against(server);
  options.edition = "tressolani";
  ConfigRun run(options);
  run.boot();
  run.pump_until([] { return false; }, 60);
  EXPECT_TRUE(server.requests_to(services::LibRemoteConfig::kPath).empty());
  EXPECT_TRUE(run.events.empty());
  EXPECT_FALSE(run.game->remote_config);
}

}  // namespace
