/*
 * Feeds an attribution plugin from three event streams and keeps the ad counters in a table on
 * disk. The constructor chooses the plugin; while there is none, init, log_event and
 * log_impression return early. A successful init sends the credentials, registers the listeners
 * and loads the saved table. From then on the ad listeners count displayed ads, the analytics
 * listener filters by the list from the settings, and both send through log_event. The counters in
 * singular_data_ are written back after each displayed ad.
 */
#include "game/services/lib_singular.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

using nlohmann::json;
using shell::is_true;

namespace services {

namespace {

constexpr std::array<std::pair<const char*, int>, 4> kMilestones = {
    {{"ads_displayed_01", 1}, {"ads_displayed_05", 5}, {"ads_displayed_10", 10}, {"ads_displayed_20", 20}}};

// The simulator has no attribution plugin: this one only warns, and reports its events as sent.
class SimulatorAttribution : public engine::NativePlugin {
 public:
  explicit SimulatorAttribution(engine::Log& log) : log_(log) {}
  // Impression records and the data sharing query are left out, so log_impression returns false on
  // the simulator before it calls the plugin.
  bool offers(std::string_view op) const override {
    return op == attribution_ops::kInit || op == attribution_ops::kLogEvent ||
           op == attribution_ops::kSetDebugMode;
  }

 protected:
  json invoke(std::string_view op, const json&, Listener) override {
    if (op == attribution_ops::kInit) log_.print("WARNING: Singular.init not available on simulator");
    if (op == attribution_ops::kSetDebugMode)
      log_.print("WARNING: Singular.SetDebugMode not available on simulator");
    if (op == attribution_ops::kLogEvent) {
      log_.print("WARNING: Singular.log_event not available on simulator");
      return true;
    }
    return nullptr;
  }

 private:
  engine::Log& log_;
};

}  // namespace

// plugin_ stays null without singular_enabled, and outside the simulator also when nativeBuild is
// off or the plugin is not found. The choice is made here once; a later change of the settings
// does not swap the plugin.
LibSingular::LibSingular(game::Game& game)
    : game_(game), log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_SINGULAR") {
  const auto& settings = game.zelmor_settings;
  if (const json* events = shell::field(settings, "singular_forwarded_events"); events && events->is_array())
    forwarded_events_ = *events;
  if (!is_true(settings, "singular_enabled")) return;
  if (game.engine.system().isSimulator()) {
    plugin_ = std::make_shared<SimulatorAttribution>(game.engine.log());
  } else if (is_true(settings, "nativeBuild")) {
    plugin_ = game.plugins.find(engine::plugin_names::kAttribution);
    if (plugin_) plugin_->call(attribution_ops::kSetDebugMode, json::array({is_true(settings, "debug")}));
  }
}

// The listeners capture this, so they must be removed before the object is gone.
LibSingular::~LibSingular() { start(false); }

void LibSingular::init() {
  const auto& settings = game_.zelmor_settings;
  if (!plugin_) {
    log_("plugin not ready");
    return;
  }
  const json* key = shell::field(settings, "singular_api_key");
  const json* secret = shell::field(settings, "singular_secret");
  // A credential present with a null value counts as missing, and initialized_ then stays false.
  if (!key || !secret || key->is_null() || secret->is_null()) {
    log_("missing credentials data");
    return;
  }
  initialized_ = true;
  plugin_->call(attribution_ops::kInit, json::array({{{"api_key", *key},
                                                      {"api_secret", *secret},
                                                      {"logging", is_true(settings, "debug")},
                                                      {"limit_data_sharing", "true"}}}));
  start(true);
  auto loaded = game_.utils.loadTable(kFile);
  // A table that does not load, or is not an object, is taken as the first launch. The new table
  // is saved at once, so the next launch finds it and sends no second first_open.
  if (loaded && loaded->is_object()) {
    singular_data_ = std::move(*loaded);
  } else {
    singular_data_ = json::object();
    const auto now = game_.engine.clock().epochSeconds();
    singular_data_["first_open"] = now;
    if (log_first_open_event_) log_event("first_open", {{"_timestamp", now}});
    save();
  }
  if (log_.enabled())
    log_("limit data sharing: " + plugin_->call(attribution_ops::kGetLimitDataSharing).dump());
}

void LibSingular::start(bool on) {
  auto& events = game_.engine.events();
  // Dropping the old listeners first keeps a repeated start(true) from doubling them; with two
  // sets each displayed ad would be counted twice.
  for (auto id : listeners_) events.removeEventListener(id);
  listeners_.clear();
  if (!on) return;
  listeners_.push_back(events.addEventListener("interstitial_event",
                                               [this](const json& e) { on_ad_event(e, "interstitial"); }));
  listeners_.push_back(
      events.addEventListener("video_event", [this](const json& e) { on_ad_event(e, "rewarded"); }));
  listeners_.push_back(
      events.addEventListener("analytics_event", [this](const json& e) { on_analytics_event(e); }));
}

bool LibSingular::log_event(const std::string& name, const json& params) {
  if (!plugin_) {
    log_("plugin not ready");
    return false;
  }
  if (name.empty()) {
    log_("missing event name");
    return false;
  }
  // The parameters travel as JSON text inside the record: a _timestamp of 5 gives data the string
  // {"_timestamp":5}, not a nested object. Null parameters leave data out. The plugin's answer
  // goes to the log only, not into the result.
  json record = {{"name", name}};
  if (!params.is_null()) record["data"] = params.dump();
  const json sent = plugin_->call(attribution_ops::kLogEvent, json::array({record}));
  log_("log_event " + name + ": " + sent.dump());
  return true;
}

bool LibSingular::log_impression(const std::string& provider, const json& data) {
  if (!plugin_) return false;
  if (data.is_null()) {
    log_("missing impressionData");
    return false;
  }
  if (provider != "ironsource") {
    log_("WARNING: log_impression - bad provider: " + provider);
    return false;
  }
  if (!plugin_->offers(attribution_ops::kLogImpression)) return false;
  plugin_->call(attribution_ops::kLogImpression, json::array({data}));
  return true;
}

void LibSingular::system(const json& event) { log_("system event: " + event.value("type", std::string())); }

void LibSingular::on_ad_event(const json& event, const char* ad_type) {
  if (!event.is_object() || event.value("action", json()) != "displayed") return;
  // Missing or malformed counters start over: a cnt that is not a number counts as 0, so this ad
  // becomes number 1.
  json& counter = singular_data_["ads_counter"];
  if (!counter.is_object()) counter = json::object();
  const json& cnt_value = counter.contains("cnt") ? counter["cnt"] : json(0);
  const int cnt = (cnt_value.is_number() ? cnt_value.get<int>() : 0) + 1;
  counter["cnt"] = cnt;
  // With cnt at 5 and the first milestone marked, only ads_displayed_05 goes out: the marked one
  // and those above 5 are skipped. The marks sit in the same saved table as cnt, so they outlast a
  // restart together.
  for (const auto& [name, count] : kMilestones) {
    if (is_true(counter, name) || count > cnt) continue;
    // A milestone that could not be sent stays unmarked and goes out with the next displayed ad.
    if (log_event(name)) counter[name] = true;
  }
  save();
  // A missing provider reads as null, which differs from the house name, so the event still goes
  // out with a null network.
  const json provider = event.value("provider", json());
  if (provider != "zelmor") log_event("ad_displayed", {{"network", provider}, {"ad_type", ad_type}});
}

void LibSingular::on_analytics_event(const json& event) {
  const json name = event.value("log_name", json());
  // The list is an empty array unless the settings give one, and then no analytics event is
  // forwarded.
  if (!name.is_string() ||
      std::find(forwarded_events_.begin(), forwarded_events_.end(), name) == forwarded_events_.end()) {
    log_("Event not set to forward to singular: " +
         (name.is_string() ? name.get<std::string>() : name.dump()));
    return;
  }
  json params = {{"_timestamp", game_.engine.clock().epochSeconds()}};
  // Given parameters are laid over the timestamp, so a _timestamp among them wins. A typed value
  // is unwrapped: {"value": 3, "kind": "int"} is sent as 3, while a plain 3 passes unchanged.
  if (const json& given = event.value("log_params", json()); given.is_object())
    for (const auto& [key, value] : given.items()) {
      const bool typed = value.is_object() && value.contains("value") && value.contains("kind");
      params[key] = typed ? value["value"] : value;
    }
  log_event(name.get<std::string>(), params);
}

void LibSingular::save() {
  if (!game_.utils.saveTable(singular_data_, kFile)) log_("can't write " + std::string(kFile));
}

}  // namespace services
