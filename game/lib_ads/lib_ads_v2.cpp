/*
 * Runs the life of the ad core, from its delayed start through suspension and resume to removal or
 * restart, along with its small data file and the loading cover. The constructor reads the
 * settings and arms a timer; init() then passes a row of gates, prepares the advertising id and
 * the ad quality plugin, and library_start() loads the stored data and settings. `initialized_`
 * admits one start at a time, so whoever wants a new one clears it before calling init().
 * Callbacks that may outlive the core hold a weak reference to `alive_` and check it first.
 */
#include "game/lib_ads/lib_ads_v2.h"

#include <cmath>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/ad_loading_screen.h"
#include "game/lib_ads/lib_ads_house_banner.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

// The whole text must be consumed: "60" gives 60, while "60s" stops after two of three characters
// and gives nothing. stod also accepts "inf" and "nan", which the finite check refuses, and throws
// on text that is no number or is out of range, which the catch turns into nothing.
std::optional<double> to_number(const json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const double number = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Later steps overwrite earlier ones, so their order sets the precedence. With
// `preload_time_video` at "8" the video time is 8, but under ironSource mediation it ends as 12;
// the banner and panel times keep their settings.
AdConstants make_ad_constants(const json& settings) {
  AdConstants c;
  for (const char* unit : {"banner", "interstitial", "video", "panel"}) {
    const auto* key = shell::field(settings, std::string("preload_time_") + unit);
    if (auto seconds = key ? to_number(*key) : std::nullopt) c.PRELOAD_AFTER_TIME[unit] = *seconds;
  }
  if (shell::is_true(settings, "debug")) {
    c.SUSPEND_REINIT_TIME = 600;
    c.NO_FILL_RETRY_TIME = 10;
  }
  if (shell::is_true(settings, "ironsource_mediation")) {
    c.LOOP_RETRY_TIME = 5;
    c.PRELOAD_AFTER_TIME["interstitial"] = 10;
    c.PRELOAD_AFTER_TIME["video"] = 12;
    c.PRELOAD_DELAY["video"] = 2;
  }
  return c;
}

LibAdsV2::LibAdsV2(game::Game& game)
    : game_(game), debug_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_ADS_V2") {
  auto& engine = game.engine;
  const auto& s = zelmor_settings();
  simulator_ = engine.system().isSimulator();
  // Without the native plugins `native_utils` stays null, and advertising_id_step() then creates
  // no id.
  if (shell::is_true(s, "nativeBuild") && !simulator_ && !shell::is_true(s, "nativeutils_disabled")) {
    native_utils = game.plugins.find(engine::plugin_names::kNativeUtils);
    if (native_utils) native_utils->call("SetDebugMode", json::array({shell::is_true(s, "debug")}));
  }
  constants = make_ad_constants(s);
  banner_border_enabled = shell::is_true(s, "banner_border");
  change_scene_max_counter = shell::number_or(s, "change_scene_max_counter", change_scene_max_counter);
  simulated_ads_ = shell::is_true(s, "debug") && shell::is_true(s, "force_simulated_ads");
  // An absent mode leaves `provider_mode` null, which init() takes as a reason to stop.
  if (const auto* mode = shell::field(s, "ads_provider_mode")) provider_mode = *mode;
  refresh_zelmor_settings();
  build_provider_list();
  // The start is put off by a timer rather than run here, so the owner can finish its own
  // construction and others can install their members, such as `can_display_ads`, first.
  autoinit(true);
}

LibAdsV2::~LibAdsV2() {
  cancel_timers();
  auto& engine = game_.engine;
  if (settings_request_) engine.http().cancel(settings_request_);
  for (auto id : {system_listener_, interstitial_listener_, banner_listener_, video_listener_,
                  panel_listener_, ads_response_listener_})
    if (id) engine.events().removeEventListener(id);
  engine.timers().cancel(ios_audio_timer_);
  if (banner_bg_) banner_bg_->removeSelf();
  // The pointer is moved out before closing because the cover's callback resets the member; the
  // local copy keeps the cover alive until close() returns.
  if (auto cover = std::move(ad_loading_screen_)) cover->close();
}

double LibAdsV2::now() const { return static_cast<double>(game_.engine.clock().epochSeconds()); }

const json& LibAdsV2::zelmor_settings() const { return game_.zelmor_settings; }

void LibAdsV2::raise_lib_ads_event(const char* phase, const char* result, const char* info) {
  json event = {{"phase", phase}};
  if (result) event["result"] = result;
  if (info) event["info"] = info;
  game_.engine.events().dispatchEvent("lib_ads_v2_event", event);
}

void LibAdsV2::autoinit(bool on, double ms) {
  // Arming again replaces the pending start, so two calls in a row lead to one init(). With on
  // false this is a plain cancel.
  game_.engine.timers().cancel(autoinit_timer_);
  autoinit_timer_ = {};
  if (!on) return;
  autoinit_timer_ = game_.engine.timers().performWithDelay(ms, [this]() {
    // The handle of the fired timer is cleared first, since init() can reach cancel_timers().
    autoinit_timer_ = {};
    init();
  });
}

void LibAdsV2::refresh_zelmor_settings() {
  const auto& s = zelmor_settings();
  banners_disabled = shell::is_true(s, "banners_disabled");
  rewarded_videos_disabled = shell::is_true(s, "rewarded_videos_disabled");
  show_rewarded = shell::is_true(s, "force_show_rewarded");
}

void LibAdsV2::init() {
  debug_("init()");
  refresh_zelmor_settings();
  auto& events = game_.engine.events();
  // Rewarded videos alone are enough to go on: a player whose ads are removed still gets a start
  // when `show_rewarded` is set.
  if (!shell::is_true(zelmor_settings(), "showAds") && !show_rewarded) {
    debug_("ads disabled");
    raise_lib_ads_event("init", "ads_disabled", "ads_disabled");
    return;
  }
  // init() may run many times, so the old listener goes first; otherwise each system event would
  // be handled twice. It is added before the remaining gates, so a resume can still retry a start
  // that they stopped.
  remove_system_listener();
  system_listener_ = events.addEventListener("system", [this](const json& e) { on_system_event(e); });
  if (simulator_ && !simulated_ads_) {
    // A plain console line, not a debug line (release runs mute the console as a whole).
    game_.engine.log().print("WARNING: LIB_ADS NOT AVAILABLE ON SIMULATOR! EXITING ...");
    raise_lib_ads_event("init", "ads_disabled", "is_simulator");
    return;
  }
  // Null and false both mean no mode; other values pass.
  if (provider_mode.is_null() || (provider_mode.is_boolean() && !provider_mode.get<bool>())) {
    debug_("NO PROVIDER MODE SPECIFIED! EXITING ...");
    raise_lib_ads_event("init", "ads_disabled", "no_provider_mode");
    return;
  }
  // An empty function counts as consent. On refusal `initialized_` stays false, so a later init()
  // can pass, and `auto_reinit_mode` records that the start is waiting.
  if (can_display_ads && !can_display_ads()) {
    debug_("CMP: user consent not acquired, init delayed...");
    auto_reinit_mode = true;
    return;
  }
  debug_("CMP: user consent acquired or not needed, proceed with init...");
  if (initialized_) {
    debug_("lib_ads already initialized");
    return;
  }
  auto_reinit_mode = false;
  // Set before the event goes out, so a listener that calls init() in answer is turned away above
  // instead of starting the library twice.
  initialized_ = true;
  raise_lib_ads_event("pre_init");
  audio_fix();
  advertising_id_step();
  // This step comes last because it leads into library_start(), either at once or later from the
  // plugin's callback.
  ad_quality_step();
}

void LibAdsV2::advertising_id_step() {
  auto& session = game_.session;
  auto& ad_utils = game_.lib_ads_utils;
  // The stored id is deleted once per saved session record; the flag is saved so that later runs
  // keep the id made below.
  if (!shell::is_true(session, "adid_removed")) {
    ad_utils.delete_adid();
    session["adid_removed"] = true;
    game_.utils.saveSession();
  }
  const json saved = ad_utils.load_adid();
  // Both false (no readable record) and null (a record without an id) lead to a new random id.
  if (saved.is_string() || !native_utils) return;
  const json uuid = native_utils->call("get_random_UUID");
  if (uuid.is_string() && !uuid.get_ref<const std::string&>().empty()) {
    ad_utils.save_adid(uuid, true);
    debug_("Advertising ID Zelmor (Random UUID): " + uuid.get<std::string>());
  }
}

// Every branch must end in library_start() or hand it to the plugin's callback, or the ads would
// never start.
void LibAdsV2::ad_quality_step() {
  const auto& s = zelmor_settings();
  if (!shell::is_true(s, "ironsource_adquality")) {
    debug_("ad quality sdk disabled");
    library_start();
    return;
  }
  if (simulator_ || !shell::is_true(s, "nativeBuild")) {
    debug_("ad quality sdk disabled on simulator");
    library_start();
    return;
  }
  auto plugin = game_.plugins.find(engine::plugin_names::kAdQuality);
  if (!plugin) {
    debug_("ad quality sdk disabled");
    library_start();
    return;
  }
  const bool debug = shell::is_true(s, "debug");
  plugin->call("SetDebugMode", json::array({debug}));
  const json ready = plugin->call("is_initialized");
  if (ready.is_boolean() && ready.get<bool>()) {
    library_start();
    return;
  }
  json options = {{"app_key", shell::text_or(s, "ironsource_adquality_app_key", "")}};
  if (debug) options["log_level"] = "VERBOSE";
  std::weak_ptr<bool> alive = alive_;
  // The start goes on once the plugin reports, whatever its result; it reports once.
  auto reported = std::make_shared<bool>(false);
  plugin->call("init", json::array({options}), [this, alive, reported](const json& event) {
    // A second report would run library_start() again and reset the timers and pacing of a running
    // core.
    if (alive.expired() || *reported) return;
    *reported = true;
    const auto* result = shell::field(event, "result");
    debug_("Ad quality SDK init: " + (result ? result->dump() : std::string("null")));
    library_start();
  });
}

void LibAdsV2::library_start() {
  debug_("actual lib ads library init");
  xp_position_counter = 0;
  // Both times start at now: the pacing between ads counts from the start of the library, and a
  // resume with no suspension before it is measured from here rather than from zero.
  last_suspended = now();
  global_last_ad_shown = now();
  cancel_timers();
  can_serve_ads.reset();
  load_data_file();
  load_settings();
  if (should_update_settings())
    get_remote_settings();
  else
    on_settings_updated();
}

void LibAdsV2::on_system_event(const json& event) {
  // Copies: an adapter's handler may not change the set of adapters under the loop.
  auto providers = providers_data;
  // The copied records share ownership of their adapters, so one that is dropped during its own
  // handler lives on until the copy goes.
  for (auto& [id, record] : providers)
    if (record.lib && record.lib->onSystemEvent) record.lib->onSystemEvent(event);
  const std::string type = shell::text_or(event, "type", "");
  if (type == "applicationExit") {
    cancel_timers();
  } else if (type == "applicationSuspend") {
    last_suspended = now();
  } else if (type == "applicationResume") {
    if (!shell::is_true(zelmor_settings(), "showAds") && !show_rewarded) return;
    // The limit itself does not count as too long: with the default 3600 seconds, an absence of
    // 3600 keeps the core running and 3601 starts it again.
    if (now() - last_suspended.value_or(0) > constants.SUSPEND_REINIT_TIME) {
      debug_("Too long in suspend - REINIT LIB_ADS_V2");
      hide_banner(true, true);
      hide_panel();
      cancel_timers();
      // Without this init() would stop at its check for a running core.
      initialized_ = false;
      init();
    }
  }
}

void LibAdsV2::remove_system_listener() {
  if (system_listener_) game_.engine.events().removeEventListener(system_listener_);
  system_listener_ = 0;
}

void LibAdsV2::cancel_timers() {
  auto& timers = game_.engine.timers();
  timers.cancel(autoinit_timer_);
  autoinit_timer_ = {};
  for (auto& [id, timer] : provider_init_timers) timers.cancel(timer);
  provider_init_timers.clear();
  for (auto& [unit, timer] : preload_timers) {
    debug_("cancel preload timer: " + unit);
    timers.cancel(timer);
  }
  preload_timers.clear();
}

// The records stay with their module names and start parameters; what goes is the adapter and its
// started mark.
void LibAdsV2::drop_adapters() {
  for (auto& [id, record] : providers_data) {
    record.initialized = false;
    record.lib.reset();
  }
}

void LibAdsV2::remove_ads() {
  debug_("REMOVE ADS - STOP LIBRARY (begin)");
  remove_system_listener();
  cancel_timers();
  hide_banner(true, false);
  hide_panel();
  initialized_ = false;
  // This must come before the init() below, which then passes its first gate through
  // `show_rewarded` alone.
  game_.zelmor_settings["showAds"] = false;
  drop_adapters();
  raise_lib_ads_event("ads_removed");
  debug_("REMOVE ADS - STOP LIBRARY (end)");
  if (show_rewarded) {
    debug_("RESTARTING LIBRARY DUE ENABLED REWARDED VIDEOS");
    init();
  }
}

// Unlike remove_ads() this leaves `showAds` as it is and raises no "ads_removed".
void LibAdsV2::restart_ads() {
  debug_("RESTART ADS (begin)");
  cancel_timers();
  hide_banner(true, false);
  hide_panel();
  initialized_ = false;
  drop_adapters();
  init();
}

void LibAdsV2::load_data_file() {
  debug_("load_data_file()");
  // With no file the data in memory stays; a file that is unreadable or not an object replaces it
  // with an empty one.
  if (!game_.utils.fileExists(kDataFile)) return;
  auto loaded = game_.utils.loadTable(kDataFile);
  data = loaded && loaded->is_object() ? *loaded : json::object();
}

void LibAdsV2::save_data_file() { game_.utils.saveTable(data, kDataFile); }

void LibAdsV2::set_data(const std::string& key, const json& value,
                        const std::optional<std::string>& category) {
  if (!data.is_object()) {
    debug_("set_data: missing data table");
    return;
  }
  // A category that is missing or holds something other than an object is replaced by an empty
  // object before the key goes in. Each successful call writes the whole file, so several values
  // are better gathered into one.
  if (category) {
    if (!data.contains(*category) || !data[*category].is_object()) {
      debug_("create category: " + *category);
      data[*category] = json::object();
    }
    data[*category][key] = value;
  } else {
    data[key] = value;
  }
  save_data_file();
}

// Null answers both for a key that is absent and for one stored as null.
json LibAdsV2::get_data(const std::string& key, const std::optional<std::string>& category) {
  if (!data.is_object()) {
    debug_("get_data: missing data table");
    return nullptr;
  }
  const json* table = &data;
  if (category) {
    table = shell::field(data, *category);
    if (!table) {
      debug_("no data for category: " + *category);
      return nullptr;
    }
  }
  const auto* value = shell::field(*table, key);
  return value ? *value : json(nullptr);
}

void LibAdsV2::set_min_time_between_ads(const json& seconds) {
  // Zero, negative numbers and numbers given as texts are refused, and the value in force stays.
  if (!seconds.is_number() || seconds.get<double>() <= 0) return;
  constants.MIN_TIME_BETWEEN_ADS = seconds.get<double>();
  debug_("WARNING: overriding MIN_TIME_BETWEEN_ADS (set_min_time_between_ads): " + seconds.dump());
}

// Counts displayed interstitials and videos across runs, house ads excepted, and reports each
// milestone once.
void LibAdsV2::log_ads_displayed(const json& event) {
  if (!ads_displayed_logging_) return;
  const std::string name = shell::text_or(event, "name", "");
  if (name != "interstitial_event" && name != "video_event") return;
  if (shell::text_or(event, "action", "") != "displayed") return;
  if (shell::text_or(event, "provider", "") == kHouseAds) return;
  json counter =
      data.contains("ads_counter") && data["ads_counter"].is_object() ? data["ads_counter"] : json::object();
  const double count = shell::number_or(counter, "cnt", 0) + 1;
  counter["cnt"] = count;
  for (int milestone : kMilestones) {
    char label[32];
    std::snprintf(label, sizeof label, "ads_displayed_%02d", milestone);
    // The marks are kept beside the count, so a milestone is not repeated after a restart. A
    // milestone already passed but not marked is caught up: a count of 12 without marks becomes 13
    // and reports 01, 05 and 10 together.
    if (shell::is_true(counter, label) || milestone > count) continue;
    game_.utils.logEvent(label, json::object());
    counter[label] = true;
  }
  set_data("ads_counter", counter);
}

}  // namespace lib_ads

namespace lib_ads {

void LibAdsV2::show_ad_loading_screen(bool on, bool force) {
  // The setting gates closing as well as opening: a cover forced up while the setting is off needs
  // force to come down too.
  if (!shell::is_true(zelmor_settings(), "show_ad_loading_screen") && !force) {
    debug_("ad_loading_screen disabled");
    return;
  }
  debug_(std::string("ad_loading_screen: ") + (on ? "true" : "false"));
  if (auto old = std::move(ad_loading_screen_)) old->close();
  if (!on) return;
  std::weak_ptr<bool> alive = alive_;
  auto cover = game_.lib_object.new_object<AdLoadingScreen>({}, [this, alive]() {
    if (!alive.expired()) ad_loading_screen_.reset();
  });
  // Stored before create() runs, so that if the callback fires during creation its reset is not
  // undone by a later assignment.
  ad_loading_screen_ = cover;
  cover->create();
}

}  // namespace lib_ads
