/*
 * Runs the game's notification module against recording plugin fakes and checks what reaches the
 * platform: delays, texts, cancels, analytics and the permission prompt. A test builds a
 * NotificationRun, sets session, settings or system state, calls init() and then advances the
 * engine, since registration happens on a later loop turn than init(). The fakes keep every
 * recorded call, so the fixture's readers return the whole history of a run: a second schedule
 * shows up as twenty entries and two cancels, not as ten fresh ones. Where permission is missing,
 * the flow passes through an alert whose answer finishes the initialisation by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/services/lib_notification.h"
#include "game/shell/ShellTestRun.h"
#include "game/shell/lib_languages.h"
#include "support/FakePlugin.h"

using nlohmann::json;
using services::LibNotification;
using shell_test::RunOptions;
using shell_test::ShellRun;
using testing_support::FakePlugin;
namespace ops = services::notification_ops;

namespace {

// Delays handed to the plugins are in seconds, while advance() takes milliseconds.
constexpr double kHour = 3600, kDay = 86400;

// A game on a device profile with the notification plugins replaced by recording fakes. The session is
// as the start leaves it: `notifications` from `push_notifications`, `first_run` stamped.
struct NotificationRun {
  ShellRun run;
  std::shared_ptr<FakePlugin> android = std::make_shared<FakePlugin>(std::vector<std::string>{
      ops::kSetDebugMode, ops::kSetExactMode, ops::kSchedule, ops::kCancelAll, ops::kClear});
  std::shared_ptr<FakePlugin> ios =
      std::make_shared<FakePlugin>(std::vector<std::string>{ops::kScheduleIos, ops::kCancelIos});
  std::vector<json> events;

  explicit NotificationRun(RunOptions options = {.device = "android"}) : run(options) {
    // Both fakes are installed whatever the device profile is, so the same readers serve Android
    // and iOS runs.
    run.game->plugins.install(std::string(engine::plugin_names::kLocalNotifications), android);
    run.game->plugins.install(std::string(engine::plugin_names::kIosNotifications), ios);
    run.game->session["notifications"] = true;
    // Stamped with the clock at construction, so the time a test advances is also the time since
    // the first run.
    run.game->session["first_run"] = run.engine().clock().epochSeconds();
    // The listener captures this object's address, so the fixture must stay where it was built: a
    // copy would not receive the events.
    run.engine().events().addEventListener("lib_notification_event",
                                           [this](const json& e) { events.push_back(e); });
  }
  game::Game& game() { return *run.game; }
  LibNotification& notes() { return game().load_lib_notification(); }
  // Call it before init(): on the default Android profile an init() without the permission returns
  // false and may open the request instead of scheduling.
  void grant() {
    run.engine().system().mutableInfo().grantedPermissions.push_back(LibNotification::kPermission);
  }
  void advance(double ms) { run.engine().advance(ms); }

  // Brings both platforms to one shape, with Android calls first and iOS calls after them. Android
  // passes a single object that already holds delay and text; iOS passes the delay and an options
  // object, whose "alert" becomes "text" here. Cancelled entries stay in the list, because it is
  // built from the calls and not from what is still pending.
  std::vector<json> scheduled() const {
    std::vector<json> out;
    for (const auto& c : android->calls_of(ops::kSchedule)) out.push_back(c.args[0]);
    for (const auto& c : ios->calls_of(ops::kScheduleIos))
      out.push_back({{"delay", c.args[0]}, {"text", c.args[1]["alert"]}});
    return out;
  }
  // Reads the delays as doubles, so that whole numbers and fractions in the JSON compare alike
  // with the expected seconds.
  std::vector<double> delays() const {
    std::vector<double> out;
    for (const auto& s : scheduled()) out.push_back(s["delay"].get<double>());
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& s : scheduled()) out.push_back(s["text"].get<std::string>());
    return out;
  }
  // Returns only the parameters of the events logged under this name, in the order they were sent.
  std::vector<json> analytics(const std::string& name) const {
    std::vector<json> out;
    for (const auto& e : run.analytics_events)
      if (e["log_name"] == name) out.push_back(e["log_params"]);
    return out;
  }
};

// The expected offsets: three within the first day, then daily up to a week, then weekly up to 49
// days. The first ten end at 7 days, and the other six run from 14 to 49 days. n must not exceed
// these 16, as the end iterator is computed from it unchecked.
std::vector<double> first_delays(std::size_t n) {
  const std::vector<double> all = {1 * kHour, 6 * kHour, 12 * kHour, 1 * kDay, 2 * kDay,  3 * kDay,
                                   4 * kDay,  5 * kDay,  6 * kDay,   7 * kDay, 14 * kDay, 21 * kDay,
                                   28 * kDay, 35 * kDay, 42 * kDay,  49 * kDay};
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

}  // namespace

// Without duplicates the number of enabled texts limits the schedule: three texts fill only 1, 6
// and 12 hours. With duplicates the ten texts are drawn again until all 16 offsets are filled.
TEST(Notifications, TheScheduleDrawsEveryEnabledTextOncePerRound) {
  struct Case {
    const char* what;
    int enabled;
    bool duplicates;
    std::size_t expected;
  };
  for (const Case c : {Case{"ten texts", 10, false, 10}, Case{"three texts", 3, false, 3},
                       Case{"duplicates", 10, true, 16}, Case{"none enabled", 0, false, 0}}) {
    NotificationRun n({.device = "android"});
    n.grant();
    auto& records = n.game().zelmor_settings["notifications"];
    // Disables the records from index `enabled` upwards, so three enabled texts are records 0 to
    // 2. It has to happen before init(), which starts the drawing.
    for (int i = c.enabled; i < 10; ++i) records[static_cast<std::size_t>(i)]["disabled"] = true;
    n.game().zelmor_settings["push_notifications_duplicates"] = c.duplicates;
    ASSERT_TRUE(n.notes().init()) << c.what;
    EXPECT_TRUE(n.scheduled().empty()) << "the registration waits a loop turn";
    // 17 ms is just over one frame at 60 per second (16.67 ms), enough for the waiting
    // registration to run.
    n.advance(17);
    EXPECT_EQ(n.delays(), first_delays(c.expected)) << c.what;
    const auto texts = n.texts();
    // The first round is as many entries as there are enabled texts. The set drops repeats, so a
    // size below that count means a text came back before the others had their turn. The min keeps
    // the end iterator inside the list when fewer texts were scheduled.
    std::set<std::string> first_round(texts.begin(),
                                      texts.begin() + std::min<std::ptrdiff_t>(c.enabled, texts.size()));
    EXPECT_EQ(first_round.size(), std::min<std::size_t>(c.enabled, c.expected))
        << c.what << ": a text repeated early";
    for (const auto& t : texts)
      for (int i = c.enabled; i < 10; ++i)
        EXPECT_NE(t, records[static_cast<std::size_t>(i)]["alert"]) << c.what;
    if (c.duplicates) {
      // The 16 offsets less the first round of 10 leave 6 entries. They may repeat texts of the
      // first round but not each other.
      std::set<std::string> refill(texts.begin() + 10, texts.end());
      EXPECT_EQ(refill.size(), 6u);
    }
  }
}

// A debug build swaps the offsets for multiples of 20 seconds, so ten texts end at 200. It also
// switches the plugin's debug mode on, while exact mode is set to false.
TEST(Notifications, DebugBuildsScheduleEveryTwentySeconds) {
  NotificationRun n({.debug = true, .device = "android"});
  n.grant();
  n.notes().init();
  n.advance(17);
  EXPECT_EQ(n.delays(), (std::vector<double>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200}));
  EXPECT_EQ(n.android->calls_of(ops::kSetDebugMode)[0].args, json::array({true}));
  EXPECT_EQ(n.android->calls_of(ops::kSetExactMode)[0].args, json::array({false}));
}

// init() reports success here although neither plugin receives a schedule, so its result alone
// doesn't prove that anything was registered.
TEST(Notifications, TheSimulatorDrawsButSchedulesNothing) {
  NotificationRun n({.device = "simulator"});
  EXPECT_TRUE(n.notes().init());
  n.advance(17);
  EXPECT_TRUE(n.android->calls().empty());
  EXPECT_TRUE(n.scheduled().empty());
}

// Each row breaks or meets one condition of the request: more than a minute of running, the
// first-open delay passed, and no block from an interstitial unless the setting allows it. With 61
// s of running, a first-open delay of 120 s still holds the request back.
TEST(Notifications, AndroidThirtyThreeAsksOnlyWhenItsConditionsHold) {
  struct Case {
    const char* what;
    double running_s;
    double fo_delay_s;
    bool blocked;
    bool allow_blocked;
    bool asks;
  };
  for (const Case c : {Case{"below a minute of running", 30, 0, false, false, false},
                       Case{"after a minute", 60.5, 0, false, false, true},
                       Case{"first-open delay not passed", 61, 120, false, false, false},
                       Case{"right after an interstitial", 61, 0, true, false, false},
                       Case{"allowed while blocked", 61, 0, true, true, true}}) {
    NotificationRun n;
    n.advance(c.running_s * 1000);
    n.game().zelmor_settings["fo_delay_notification"] = c.fo_delay_s;
    n.game().zelmor_settings["notifications_request_allow_while_init_blocked"] = c.allow_blocked;
    n.game().notifications_init_blocked = c.blocked;
    // False even in the rows that ask, since the answer is still outstanding when init() returns.
    EXPECT_FALSE(n.notes().init()) << c.what;
    EXPECT_FALSE(n.game().notifications_init_blocked) << c.what << ": every init clears the flag";
    EXPECT_EQ(n.run.engine().alerts().open(), c.asks) << c.what;
    EXPECT_EQ(n.analytics("notifications_requested").size(), c.asks ? 1u : 0u) << c.what;
    if (c.asks) {
      // Asking turns the session flag off until the player allows; the next test sees it return to
      // true.
      EXPECT_EQ(n.game().session["notifications"], false) << c.what;
    }
  }
  // Below API level 33 there is nothing to ask: the first visit schedules at once.
  NotificationRun older;
  older.run.engine().system().mutableInfo().androidApiLevel = 32;
  EXPECT_TRUE(older.notes().init());
  EXPECT_FALSE(older.run.engine().alerts().open());
}

// Follows one request from the prompt to the schedule. No init() is called after the answer:
// allowing sets the module up from within the alert's callback, and the ten texts follow on the
// next loop turn.
TEST(Notifications, TheAnswerToThePermissionRequest) {
  NotificationRun n;
  n.advance(61'000);
  n.notes().init();
  ASSERT_EQ(n.run.engine().alerts().openTitle(), "Notifications permission required");
  EXPECT_EQ(n.game().session["notifications_was_requested"], true);
  EXPECT_EQ(n.analytics("notifications_requested")[0],
            json({{"requested", {{"value", true}, {"kind", "boolean"}}},
                  {"action", {{"value", "notifications_requested"}, {"kind", "string"}}}}));
  n.notes().init();  // a hub visit while the answer is outstanding
  EXPECT_EQ(n.analytics("notifications_requested").size(), 1u);

  n.run.engine().alerts().answer(engine::Permissions::kAllow);
  EXPECT_TRUE(n.notes().initialized());
  // Read from the saved file and not from memory, which shows that the answer was written out.
  EXPECT_EQ(json::parse(n.run.file("session.dat"))["notifications"], true);
  EXPECT_EQ(n.analytics("notifications_permission")[0],
            json({{"allowed", {{"value", true}, {"kind", "boolean"}}},
                  {"action", {{"value", "notifications_allowed"}, {"kind", "string"}}}}));
  ASSERT_EQ(n.events.size(), 1u);
  EXPECT_EQ(n.events[0]["action"], "permission_request");
  EXPECT_EQ(n.events[0]["has_permission"], true);
  n.advance(17);
  EXPECT_EQ(n.scheduled().size(), 10u);
}

TEST(Notifications, ARefusalLeavesTheRunWithoutNotificationsAndARefusalForGoodExplains) {
  NotificationRun n;
  n.advance(61'000);
  n.notes().init();
  n.run.engine().alerts().answer(engine::Permissions::kDeny);
  EXPECT_FALSE(n.notes().initialized());
  EXPECT_FALSE(n.run.engine().alerts().open());
  EXPECT_EQ(n.analytics("notifications_permission")[0]["action"]["value"], "notifications_denied");
  EXPECT_EQ(json::parse(n.run.file("session.dat"))["notifications"], false);
  // The refusal left the session flag false, which makes a further init() return without opening
  // another request.
  EXPECT_FALSE(n.notes().init());
  EXPECT_EQ(n.analytics("notifications_requested").size(), 1u) << "no second request in this run";

  // The next run asks again; refused for good, the platform's settings notice follows.
  n.game().session["notifications"] = true;
  // Setting the flag back to true stands in for the next start; the same module object then asks
  // again.
  n.notes().init();
  n.run.engine().alerts().answer(engine::Permissions::kNeverAskAgain);
  EXPECT_EQ(n.run.engine().alerts().openTitle(), "Notifications permission required");
  // The notice has the same title as the request, so the single OK button is what tells them
  // apart.
  EXPECT_EQ(*n.run.engine().alerts().openButtons(), std::vector<std::string>{"OK"});
  EXPECT_EQ(n.events.back()["has_permission"], false);
  EXPECT_TRUE(n.scheduled().empty());
}

// The limit is exclusive and counted in seconds: 1800 away keeps the schedule, 1801 replaces it. A
// new schedule cancels everything first, hence two cancels and 10 + 10 recorded entries.
TEST(Notifications, AResumeAfterMoreThanHalfAnHourSchedulesAnew) {
  for (const auto& [away, anew] : std::vector<std::pair<double, bool>>{{1800, false}, {1801, true}}) {
    NotificationRun n;
    n.grant();
    n.notes().init();
    n.advance(17);
    n.run.engine().suspend();
    n.run.engine().resume(away);
    EXPECT_EQ(n.android->calls_of(ops::kCancelAll).size(), anew ? 2u : 1u) << away;
    EXPECT_EQ(n.scheduled().size(), anew ? 20u : 10u) << away;
  }
}

// The first init() only starts the 180 s wait. At 179 s it still refuses, and at exactly 180 s it
// succeeds, so the limit itself counts as passed.
TEST(Notifications, TheIosEditionWaitsForItsFirstInitialisation) {
  NotificationRun n({.edition = "itunes", .device = "ios"});
  ASSERT_EQ(n.game().zelmor_settings["push_notifications_delay"], 180);
  // A badge set beforehand makes the later reset to 0 visible.
  n.run.engine().system().setBadge(3);
  EXPECT_FALSE(n.notes().init());  // stamps the time
  n.advance(179'000);
  EXPECT_FALSE(n.notes().init());
  n.advance(1'000);
  EXPECT_TRUE(n.notes().init());
  EXPECT_EQ(json::parse(n.run.file("session.dat"))["notifications_alert_shown"], true);
  EXPECT_EQ(n.run.engine().system().badge(), 0);
  // iOS registers about a second after init(): nothing at 983 ms, all ten by 983 + 34 = 1017 ms.
  n.advance(983);
  EXPECT_TRUE(n.scheduled().empty());
  n.advance(34);
  EXPECT_EQ(n.scheduled().size(), 10u);
  EXPECT_EQ(n.ios->calls_of(ops::kScheduleIos)[0].args[1]["badge"], 1);
}

TEST(Notifications, TextsFollowTheLanguageAndKeepTheirOwnWhereTheTableHasNone) {
  NotificationRun n;
  n.grant();
  n.game().session["notifications"] = true;
  auto& lang = n.game().load_lib_languages();
  lang.set_language(3);  // French: not yet initialised, nothing is scheduled
  EXPECT_TRUE(n.scheduled().empty());
  // Blanked before init(), so the text has to come from the notification's own record and not from
  // the language table.
  n.game().curr_lang["notifications"][0]["text"] = "";  // a table missing one text
  n.notes().init();
  n.advance(17);
  const auto texts = n.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Customers are waiting at your market stand! 🧺🥕"),
            texts.end())
      << "the missing text stays English";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "💐 Compose un joli bouquet pour tes clients !"),
            texts.end());
  // Once the module is initialised, a language change cancels and schedules inside the call
  // itself, so no advance() is needed before counting.
  lang.set_language(1);  // English again: everything is scheduled anew
  EXPECT_EQ(n.android->calls_of(ops::kCancelAll).size(), 2u);
  EXPECT_EQ(n.scheduled().size(), 20u);
}

// With a schedule delay of 100 ms the texts are registered one at a time: the first after 100 ms,
// the other nine within the following 1000 ms.
TEST(Notifications, SpreadSchedulingAndTheSmartModuleHooks) {
  NotificationRun n;
  n.grant();
  n.notes().set_schedule_delay(-5);
  n.notes().set_schedule_delay(100);
  n.notes().init();
  n.advance(17);
  EXPECT_TRUE(n.scheduled().empty());
  n.advance(100);
  EXPECT_EQ(n.scheduled().size(), 1u);
  n.advance(1000);
  EXPECT_EQ(n.scheduled().size(), 10u);

  // A request without a delay gives null. One with a delay goes to the plugin as it is, extra keys
  // such as "tag" included.
  EXPECT_EQ(n.notes().set_notification({{"text", "hi"}}), nullptr);
  n.notes().set_notification({{"text", "hi"}, {"delay", 5}, {"tag", "t"}});
  EXPECT_EQ(n.android->calls_of(ops::kSchedule).back().args[0],
            json({{"text", "hi"}, {"delay", 5}, {"tag", "t"}}));
  n.notes().clear_notifications("all");
  EXPECT_EQ(n.android->calls_of(ops::kClear)[0].args, json::array({"all"}));
  n.game().session["notifications"] = false;
  // False, not null: the delay is present, and the session flag is what stops this request.
  EXPECT_EQ(n.notes().set_notification({{"text", "hi"}, {"delay", 5}}), false);
}

// Repeated visits must each get true from init(), while the texts are registered once.
TEST(Notifications, TheHubInitialisesOnEveryVisit) {
  NotificationRun n;
  n.grant();
  n.run.engine().advance(300);  // nothing shows here, but the hub's call is the module's init
  EXPECT_TRUE(n.game().load_lib_notification().init());
  EXPECT_TRUE(n.game().load_lib_notification().init());
  n.advance(17);
  EXPECT_EQ(n.scheduled().size(), 10u) << "later visits schedule nothing more";
}
