/*
 * Sends events and screen views to up to two analytics plugins and raises each one on the engine's
 * event bus. The two init calls look the plugins up and keep their handles; while a handle is
 * empty, logging skips that plugin but still raises "analytics_event". The settings are held by
 * reference, so switching "showAds" off later stops the logging at the next call.
 */
#include "game/shell/analytics.h"

#include "engine/Events.h"
#include "engine/System.h"
#include "engine/plugins/Plugins.h"
#include "engine/text/Utf8.h"
#include "game/shell/fields.h"
#include "game/shell/strings.h"
#include "game/shell/utils.h"

namespace shell {

using nlohmann::json;

// Newlines are replaced before the cut; both are one byte, so the order does not change the
// length. The result can be shorter than max_bytes when the limit falls inside a multi-byte
// character.
std::string analytics_text(const json& value, std::size_t max_bytes) {
  std::string text = to_text(value);
  for (auto& c : text)
    if (c == '\n') c = ' ';
  return std::string(engine::utf8_prefix(text, max_bytes));
}

Analytics::Analytics(const Platform& platform, const json& settings, Utils& utils)
    : platform_(platform),
      settings_(settings),
      utils_(utils),
      debug_(platform.log, platform.clock, settings, "UTILS") {}

bool Analytics::ads_on() const { return is_true(settings_, "showAds"); }

// Returns false, with the handle left as it was, when the settings do not allow it. The tracking
// id is tested here because the plugin's init is given it.
bool Analytics::init_google_analytics() {
  std::string id = text_or(settings_, "gaId", "");
  if (!ads_on() || id.empty() || !is_true(settings_, "google_analytics")) return false;
  web_ = platform_.plugins.find(engine::plugin_names::kWebAnalytics);
  if (!web_) {
    debug_("web analytics plugin not present");
    return false;
  }
  web_->call(analytics_ops::kInit, json::array({text_or(settings_, "appName", ""), id}));
  return true;
}

bool Analytics::init_firebase_analytics() {
  if (!ads_on() || !is_true(settings_, "google_firebase")) return false;
  // Needs a real device and a native build, besides its own switch.
  if (platform_.system.isSimulator() || !is_true(settings_, "nativeBuild")) return false;
  mobile_ = platform_.plugins.find(engine::plugin_names::kMobileAnalytics);
  if (!mobile_) {
    debug_("mobile analytics plugin not present");
    return false;
  }
  mobile_->call(analytics_ops::kInit);
  mobile_->call(analytics_ops::kSetDebugMode, json::array({is_true(settings_, "debug")}));
  return true;
}

// The caller must have checked mobile_, as it is used here without a test. The shape of the event
// depends on the action: an error message, an object of parameters, or one name with the label as
// its value.
void Analytics::send_mobile_event(const std::string& category, const json& action, const json& label) {
  if (category == "errors") {
    std::string message = to_text(action);
    if (!label.is_null()) message += " " + to_text(label);
    mobile_->call(analytics_ops::kError, json::array({message}));
    return;
  }
  json params = json::object();
  if (action.is_object()) {
    bool typed = false;
    for (const auto& [name, value] : action.items()) {
      std::string key = analytics_text(name, kAnalyticsNameBytes);
      // Numbers and booleans keep their JSON type; they would reach the plugin as text if they
      // took the last branch.
      if (value.is_boolean() || value.is_number()) {
        params[key] = value;
      } else if (value.is_object() && value.contains("value") && value.contains("kind")) {
        // An object holding both "value" and "kind" passes through uncut. One such parameter is
        // enough to send the whole event with the typed operation.
        params[key] = value;
        typed = true;
      } else {
        params[key] = analytics_text(value, kAnalyticsValueBytes);
      }
    }
    mobile_->call(typed ? analytics_ops::kTypedEvent : analytics_ops::kEvent,
                  json::array({category, params}));
    return;
  }
  // The action becomes the parameter's name: action "level" with label 3 gives {"level": "3"}, and
  // without a label {"level": "not_set"}.
  params[analytics_text(action, kAnalyticsNameBytes)] =
      label.is_null() ? std::string("not_set") : analytics_text(label, kAnalyticsValueBytes);
  mobile_->call(analytics_ops::kEvent, json::array({category, params}));
}

bool Analytics::logEvent(const json& category, const json& action, const json& label) {
  if (!ads_on() || category.is_null() || action.is_null()) return false;
  const std::string category_text = to_text(category);
  debug_("logEvent analytics category : " + category_text + " " + to_text(action) + " " + to_text(label));
  if (web_) web_->call(analytics_ops::kEvent, json::array({category_text, to_text(action), to_text(label)}));
  if (action.is_object()) utils_.print_r(action, "## logEvent: " + category_text);
  if (mobile_) send_mobile_event(category_text, action, label);
  // Listeners get the category and action as they were passed in, not the shortened text; the
  // label is not included.
  platform_.events.dispatchEvent("analytics_event", {{"log_name", category}, {"log_params", action}});
  return true;
}

bool Analytics::logScreen(const json& screen_name) {
  if (!ads_on() || screen_name.is_null()) return false;
  const std::string name = to_text(screen_name);
  debug_("logScreen analytics screen_name : " + name);
  if (web_) web_->call(analytics_ops::kScreen, json::array({name}));
  if (mobile_) mobile_->call(analytics_ops::kScreen, json::array({name}));
  platform_.events.dispatchEvent(
      "analytics_event", {{"log_name", "screen_view"}, {"log_params", {{"screen_name", screen_name}}}});
  return true;
}

}  // namespace shell
