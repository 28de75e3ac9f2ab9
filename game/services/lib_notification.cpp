/*
 * Plans a batch of local notifications through one of two native plugins and decides when that
 * batch may be made. The constructor reads the switches and already picks the Android plugin;
 * init() passes the gates, asks for the permission where it is missing, and ends in finish_init(),
 * which picks the iOS plugin, starts the registration timer and listens for system events. A
 * granted permission enters at finish_init() directly, without a second pass through the gates.
 * After construction, path_ guards each plugin call, so with Path::None scheduling and cancelling
 * do nothing.
 */
#include "game/services/lib_notification.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/lib_languages.h"
#include "game/shell/utils.h"

using nlohmann::json;
using shell::is_true;
using shell::number_or;
using shell::text_or;

namespace services {

namespace {

constexpr double kHour = 3600, kDay = 86400;
// The delays ascend, so a short text list fills the earliest slots: three enabled texts without
// duplicates use 1, 6 and 12 hours only.
constexpr std::array<double, 16> kDelays = {1 * kHour, 6 * kHour, 12 * kHour, 1 * kDay, 2 * kDay,  3 * kDay,
                                            4 * kDay,  5 * kDay,  6 * kDay,   7 * kDay, 14 * kDay, 21 * kDay,
                                            28 * kDay, 35 * kDay, 42 * kDay,  49 * kDay};
constexpr double kIosRegisterDelayMs = 1000;
constexpr double kDefaultMinSecondsRunning = 60;

json typed(const json& value, const char* kind) { return {{"value", value}, {"kind", kind}}; }

// The order of the tests matters: "itunes" is refused before premium_version is read, while a
// premium build passes with any other edition, even an empty one. The rest need one of the three
// named stores and nativeBuild.
bool android_plugin_edition(const json& settings, const engine::System& system) {
  if (!is_true(settings, "push_notifications") || system.isSimulator()) return false;
  const std::string edition = text_or(settings, "targetPlatform", "");
  if (edition == "itunes") return false;
  if (is_true(settings, "premium_version")) return true;
  return (edition == "play" || edition == "amazon" || edition == "huawei") &&
         is_true(settings, "nativeBuild");
}

}  // namespace

LibNotification::LibNotification(game::Game& game)
    : game_(game), log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_NOTIFICATION") {
  const auto& settings = game.zelmor_settings;
  const bool debug = is_true(settings, "debug");
  // Debug runs compress the plan to 20 s for slot 0 up to 320 s for slot 15.
  for (std::size_t i = 0; i < time_def_.size(); ++i)
    time_def_[i] = debug ? 20.0 * static_cast<double>(i + 1) : kDelays[i];
  duplicates_ = is_true(settings, "push_notifications_duplicates");
  ios_first_delay_ = number_or(settings, "push_notifications_delay", 0);
  smart_ = is_true(settings, "push_notifications_smart");
  if (android_plugin_edition(settings, game.engine.system())) {
    // If the plugin isn't found, path_ stays None: initialisation still works, but schedule()
    // returns without doing anything.
    plugin_ = game.plugins.find(engine::plugin_names::kLocalNotifications);
    if (plugin_) {
      path_ = Path::Android;
      plugin_->call(notification_ops::kSetDebugMode, json::array({debug}));
      plugin_->call(notification_ops::kSetExactMode, json::array({false}));
    }
  }
}

// The timers and the listener hold a raw `this`, so they have to go before the object does.
LibNotification::~LibNotification() {
  auto& engine = game_.engine;
  engine.timers().cancel(register_timer_);
  for (const auto& t : spread_timers_) engine.timers().cancel(t);
  if (system_listener_) engine.events().removeEventListener(system_listener_);
}

bool LibNotification::notifications_enabled(bool require_initialized) const {
  if (!is_true(game_.zelmor_settings, "push_notifications")) return false;
  if (!is_true(game_.session, "notifications")) return false;
  return !require_initialized || initialized_;
}

// The order of the condition counts: first_initialisation_allowed() starts the iOS wait and may
// save the session, so it runs last, once the cheaper tests have passed. A user-initiated call
// skips permission_request_allowed() but not that iOS wait.
bool LibNotification::init(const NotificationOptions& options) {
  // While a permission answer is outstanding the session's `notifications` is false, so this stops here.
  if (notifications_enabled() && !initialized_ && first_initialisation_allowed()) {
    if (check_android_permission())
      finish_init(options);
    else if (options.user_initiated || permission_request_allowed())
      ask_permission(options);
  }
  // Cleared only after the checks above have read it, so a block set before this call no longer
  // holds for the next one.
  game_.notifications_init_blocked = false;
  return initialized_;
}

// The iOS edition waits a set time into a run before its first initialisation on an installation.
bool LibNotification::first_initialisation_allowed() {
  const bool applies = ios_first_delay_ > 0 &&
                       text_or(game_.zelmor_settings, "targetPlatform", "") == "itunes" &&
                       !is_true(game_.session, "notifications_alert_shown");
  if (!applies) return true;
  // A blocked attempt returns before first_run_ is set, so it doesn't start the wait.
  if (game_.notifications_init_blocked) return false;
  const double now = static_cast<double>(game_.engine.clock().epochSeconds());
  // The wait counts from the first unblocked attempt, not from the start of the run. With a delay
  // of 60 s and a first attempt at second 1000, a call at 1030 is refused with 30 s left and one
  // at 1060 goes through. No timer retries here; a later init() call has to.
  if (!first_run_) first_run_ = now;
  if (now - *first_run_ < ios_first_delay_) {
    log_("first initialisation waits " +
         std::to_string(static_cast<int>(ios_first_delay_ - (now - *first_run_))) + " s more");
    return false;
  }
  // Saved with the session, so once the wait has been served this function lets later attempts
  // through at once.
  game_.session["notifications_alert_shown"] = true;
  game_.utils.saveSession();
  return true;
}

bool LibNotification::permission_request_allowed() const {
  const auto& settings = game_.zelmor_settings;
  // A session without first_run counts from epoch 0, which makes the elapsed time huge and in
  // practice satisfies the wait.
  const double since_first_run =
      static_cast<double>(game_.engine.clock().epochSeconds()) - number_or(game_.session, "first_run", 0);
  const bool first_open_waited = since_first_run >= number_or(settings, "fo_delay_notification", 0);
  // Whole seconds, rounded down: 59,999 ms counts as 59 and fails the default minimum of 60.
  const double running = std::floor(game_.engine.clock().nowMs() / 1000.0);
  const bool ran_long_enough =
      running >= number_or(settings, "notifications_request_min_seconds_running", kDefaultMinSecondsRunning);
  const bool not_blocked = !game_.notifications_init_blocked ||
                           is_true(settings, "notifications_request_allow_while_init_blocked");
  return first_open_waited && ran_long_enough && not_blocked;
}

// Android grants this permission at run time only from API level 33; below that, and on other
// platforms, there is nothing to ask for and the answer is true.
bool LibNotification::check_android_permission() const {
  const auto& system = game_.engine.system();
  if (system.platform() != "android" || system.info().androidApiLevel < 33) return true;
  return game_.engine.permissions().granted(kPermission);
}

void LibNotification::request_android_permission(engine::Permissions::Listener listener) {
  engine::PermissionRequest request;
  request.permissions = {kPermission};
  request.urgency = "Low";
  request.rationaleTitle = "Notifications permission required";
  request.rationaleDescription = "This app would like to send you notifications.";
  request.settingsRedirectTitle = "Notifications permission required";
  request.settingsRedirectDescription =
      "This app would like to send you notifications. Please, grant notifications permission within "
      "Settings.";
  game_.engine.permissions().request(request, std::move(listener));
}

void LibNotification::ask_permission(const NotificationOptions& options) {
  game_.session["notifications"] = false;
  if (!game_.session.contains("notifications_was_requested"))
    game_.session["notifications_was_requested"] = true;
  game_.utils.logEvent("notifications_requested", {{"requested", typed(true, "boolean")},
                                                   {"action", typed("notifications_requested", "string")}});
  // The options are copied into the callback, so the caller's registration choices still apply
  // when the answer arrives.
  request_android_permission(
      [this, options](const engine::PermissionAnswer& answer) { on_permission_answer(answer, options); });
}

void LibNotification::on_permission_answer(const engine::PermissionAnswer& answer,
                                           const NotificationOptions& options) {
  // The outcome is read from the system again; the answer itself serves only for neverAskAgain and
  // the raw event data.
  const bool granted = check_android_permission();
  game_.session["notifications"] = granted;
  game_.utils.saveSession();
  game_.utils.logEvent(
      "notifications_permission",
      {{"allowed", typed(granted, "boolean")},
       {"action", typed(granted ? "notifications_allowed" : "notifications_denied", "string")}});
  if (granted) {
    finish_init(options);
  } else if (answer.neverAskAgain) {
    game_.engine.alerts().show("Notifications permission required",
                               "To enable notifications, please open the settings app manually and grant "
                               "notifications permission for this app.",
                               {"OK"}, nullptr);
  }
  // Raised after the session and initialisation are up to date, so a listener that asks
  // initialized() sees the result of a grant.
  game_.engine.events().dispatchEvent(
      "lib_notification_event",
      {{"action", "permission_request"},
       {"has_permission", granted},
       {"raw_event",
        {{"grantedAppPermissions", answer.grantedAppPermissions}, {"neverAskAgain", answer.neverAskAgain}}}});
}

void LibNotification::finish_init(const NotificationOptions& options) {
  auto& engine = game_.engine;
  // Set before the timer is started, so that register_notifications() doesn't call init() again
  // when it fires.
  initialized_ = true;
  double delay_ms = 0;
  if (text_or(game_.zelmor_settings, "targetPlatform", "") == "itunes" && !engine.system().isSimulator()) {
    if (auto ios = game_.plugins.find(engine::plugin_names::kIosNotifications)) {
      plugin_ = ios;
      path_ = Path::Ios;
    }
    engine.system().setBadge(0);
    delay_ms = kIosRegisterDelayMs;
  }
  // The smart-notification module is not part of this program: with its switch on there is nothing to load.
  if (smart_) log_("lib_notification_smart is not available");
  // An optional rather than a plain number, so that an explicit 0 replaces the iOS default of 1000
  // ms.
  if (options.register_delay) delay_ms = *options.register_delay;
  // register_notifications() sets dont_register when it initialises on demand, because it goes on
  // to schedule the batch itself and a timer would do it twice.
  if (!options.dont_register) {
    engine.timers().cancel(register_timer_);
    register_timer_ = engine.timers().performWithDelay(delay_ms, [this] {
      register_timer_ = {};
      register_notifications();
    });
  }
  // The old listener is replaced, so repeated initialisation doesn't handle one resume twice.
  if (system_listener_) engine.events().removeEventListener(system_listener_);
  system_listener_ = engine.events().addEventListener("system", [this](const json& e) { on_system(e); });
}

bool LibNotification::register_notifications() {
  if (!notifications_enabled()) return false;
  if (!initialized_) {
    init({.dont_register = true});
    if (!initialized_) return false;
  }
  // Done before the list is examined, so an empty or fully disabled list still clears the earlier
  // batch, and the call then returns true.
  cancel_notifications();
  // A reference into the settings: a translated alert written below replaces the built-in text
  // there too, not just in this batch.
  auto& records = game_.zelmor_settings["notifications"];
  // Holds positions in the full list, because the string table is keyed by position plus one:
  // record 0 is "1", and disabled records keep their numbers.
  std::vector<std::size_t> enabled;
  if (records.is_array())
    for (std::size_t i = 0; i < records.size(); ++i)
      if (records[i].is_object() && !is_true(records[i], "disabled")) enabled.push_back(i);
  if (enabled.empty()) return true;
  // Five enabled texts fill 5 slots, or all 16 when duplicates are allowed.
  const std::size_t count = duplicates_ ? time_def_.size() : std::min(enabled.size(), time_def_.size());
  const bool localised = game_.curr_lang.is_object() && game_.curr_lang.contains("notifications");
  pool_.clear();
  for (std::size_t slot = 0; slot < count; ++slot) {
    // Texts are drawn without replacement and the pool is refilled when empty, so each one appears
    // once before any repeats. Five texts over 16 slots give three full rounds and one extra draw.
    // The refill also keeps size() - 1 below from wrapping.
    if (pool_.empty()) pool_ = enabled;
    std::uniform_int_distribution<std::size_t> pick(0, pool_.size() - 1);
    const std::size_t at = pick(game_.engine.random());
    const std::size_t index = pool_[at];
    pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(at));
    auto& record = records[index];
    if (localised && game_.lib_languages) {
      // A text missing from the table keeps the built-in one rather than going out empty.
      auto text = game_.lib_languages->get_text(std::to_string(index + 1), "notifications");
      if (text.entry && !text.text.empty()) record["alert"] = text.text;
    }
    const double delay = time_def_[slot];
    if (spread_delay_ms_ > 0) {
      // Spreads the plugin calls over time: at 200 ms, slot 0 goes out after 200 ms and slot 2
      // after 600 ms. The record is copied into the callback, and the notification delay isn't
      // shortened by this wait.
      spread_timers_.push_back(
          game_.engine.timers().performWithDelay(static_cast<double>(slot + 1) * spread_delay_ms_,
                                                 [this, record, delay] { schedule(record, delay); }));
    } else {
      schedule(record, delay);
    }
  }
  return true;
}

void LibNotification::schedule(const json& record, double delay_seconds) {
  json id;
  // Android gets just text and delay, with an empty text when the record has no alert; iOS gets
  // the seconds first and then the whole record.
  if (path_ == Path::Android)
    id = plugin_->call(notification_ops::kSchedule,
                       json::array({{{"text", record.value("alert", "")}, {"delay", delay_seconds}}}));
  else if (path_ == Path::Ios)
    id = plugin_->call(notification_ops::kScheduleIos, json::array({delay_seconds, record}));
  else
    return;
  log_("scheduled in " + std::to_string(static_cast<long long>(delay_seconds)) + " s: id " + id.dump());
}

void LibNotification::cancel_notifications() {
  // Spread timers go first; left running, they would add entries of the old batch after the
  // platform's list was cleared.
  for (const auto& t : spread_timers_) game_.engine.timers().cancel(t);
  spread_timers_.clear();
  if (path_ == Path::Android) plugin_->call(notification_ops::kCancelAll);
  if (path_ == Path::Ios) plugin_->call(notification_ops::kCancelIos);
}

// Takes effect at the next registration. Zero is rejected like any other bad argument, so a spread
// once set can be changed but not switched off here.
void LibNotification::set_schedule_delay(const json& ms) {
  if (ms.is_number() && ms.get<double>() > 0) {
    spread_delay_ms_ = ms.get<double>();
    return;
  }
  log_("ERROR: bad argument passed to set_schedule_delay: " + ms.dump());
}

json LibNotification::set_notification(const json& options) {
  if (!notifications_enabled(true)) return false;
  if (!options.is_object() || !options.contains("text") || !options.contains("delay")) return nullptr;
  // One-off notifications exist on the Android path only; elsewhere the result is null, as it is
  // for incomplete options.
  if (path_ != Path::Android) return nullptr;
  json args = {{"text", options["text"]}, {"delay", options["delay"]}};
  for (const char* key : {"group", "tag"})
    if (options.contains(key)) args[key] = options[key];
  return plugin_->call(notification_ops::kSchedule, json::array({args}));
}

void LibNotification::clear_notifications(const json& argument) {
  if (path_ == Path::Android) plugin_->call(notification_ops::kClear, json::array({argument}));
}

void LibNotification::set_smart_notifications(const json& a, const json& b) {
  // No smart module is ever loaded here (see finish_init), so there is only the log line.
  log_("set_smart_notifications: " + a.dump() + " " + b.dump());
}

void LibNotification::on_system(const json& event) {
  const std::string type = event.value("type", "");
  auto& clock = game_.engine.clock();
  if (type == "applicationSuspend") {
    suspended_at_ = static_cast<double>(clock.epochSeconds());
    set_smart_notifications("all", nullptr);
  } else if (type == "applicationExit") {
    set_smart_notifications("all", nullptr);
  } else if (type == "applicationResume") {
    if (is_true(game_.zelmor_settings, "push_notifications")) {
      if (text_or(game_.zelmor_settings, "targetPlatform", "") == "itunes") game_.engine.system().setBadge(0);
      // Strictly more than the threshold: 1800 s away keeps the running schedule, 1801 s remakes
      // it, with the delays counted afresh. The badge above is cleared on iOS however short the
      // absence was.
      if (suspended_at_ &&
          static_cast<double>(clock.epochSeconds()) - *suspended_at_ > kResumeThresholdSeconds)
        register_notifications();
    }
    set_smart_notifications("clear", nullptr);
  }
}

}  // namespace services
