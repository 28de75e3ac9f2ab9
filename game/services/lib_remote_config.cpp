/*
 * Fetches a JSON answer over HTTP and writes the values it knows into the running game's settings.
 * get_config() builds the address, sends one GET and passes the answer to on_answer(), which
 * checks it and hands a good one to parse_config(). Either way the answer ends in notify(), as a
 * "refresh" or an "error" event; a missing address is only logged. Request objects keep a
 * reference to the LibRemoteConfig that made them, so it has to outlive them.
 */
#include "game/services/lib_remote_config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/settings.h"

namespace services {

using nlohmann::json;

// Flag rows carry no default: if the answer lacks their key, the setting stays as it was. The
// table is static, so the returned reference stays valid.
const std::vector<RemoteConfigRow>& remote_config_mapping() {
  static const std::vector<RemoteConfigRow> kRows = {
      {"rateDialog", "rd"},
      {"more_zelmor_games", "mg"},
      {"show_crosspromo_icon", "xp"},
      {"exit_shop_interstitial_cnt", "es_i", true, 0},
      {"exit_shop_promotion_cnt", "es_p", true, 0},
      {"exit_shop_crosspromo_cnt", "es_x", true, 0},
      {"exit_shop_show_delay", "es_d", true, 0},
      {"exit_shop_max_per_hour", "es_ph", true, 99},
      {"fo_delay_notification", "fod_not", true, 0},
      {"fo_delay_banner", "fod_ban", true, 0},
      {"fo_delay_interstitial", "fod_int", true, 0},
  };
  return kRows;
}

namespace {

// A whole number stays a JSON integer, so the settings read as they were written.
json number_json(double value) {
  const double whole = std::trunc(value);
  // 3.0 becomes 3 while 2.5 stays a double. The bound lies just under 2^53, where doubles still
  // hold every whole number exactly, and keeps the cast within int64 range.
  if (whole == value && std::abs(value) < 9e15) return static_cast<std::int64_t>(whole);
  return value;
}

// The answer's value "written as text" is "1": the text "1" or the number 1.
bool is_one(const json& value) {
  return (value.is_string() && value.get_ref<const std::string&>() == "1") ||
         (value.is_number() && value.get<double>() == 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

LibRemoteConfig::LibRemoteConfig(game::Game& game)
    : game_(game),
      log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_REMOTE_CONFIG"),
      debug_(shell::is_true(game.zelmor_settings, "debug")),
      target_platform_(shell::text_or(game.zelmor_settings, "targetPlatform", "")),
      scheme_(shell::text_or(game.zelmor_settings, "network_mode", "https://")) {}

// Shared ownership is required: get_config() takes a weak pointer to the object for its callback.
std::shared_ptr<RemoteConfig> LibRemoteConfig::new_config() {
  return std::make_shared<RemoteConfig>(*this,
                                        shell::text_or(game_.zelmor_settings, "more_games_app_id", ""));
}

void LibRemoteConfig::onSystemEvent(const json& event) {
  log_("onSystemEvent: " + shell::text_or(event, "type", ""));
}

std::shared_ptr<engine::Group> LibRemoteConfig::test(double x, double y) {
  auto& engine = game_.engine;
  auto panel = engine.stage().newGroup();
  panel->x = x;
  panel->y = y;
  panel_config_ = new_config();
  engine::PushButtonOptions get;
  get.label = "Get config";
  get.listeners.onRelease = [this](const engine::ButtonEvent&) {
    auto fresh = new_config();
    // Only the mode moves to the new object; exclude_settings starts empty again.
    fresh->set_mode(panel_config_->mode);
    panel_config_ = fresh;
    panel_config_->get_config();
  };
  engine::PushButton::create(engine, get, panel.get());
  engine::PushButtonOptions mode;
  mode.label = "Mode: " + panel_config_->mode;
  mode.listeners.onRelease = [this](const engine::ButtonEvent& e) {
    // Outside debug runs set_mode() falls back to "remote", and since the label is set from the
    // resulting mode, it then doesn't change.
    panel_config_->set_mode(panel_config_->mode == "local" ? "remote" : "local");
    // Only the mode button raises this listener's events.
    static_cast<engine::PushButton*>(e.target)->label()->setText("Mode: " + panel_config_->mode);
  };
  auto toggle = engine::PushButton::create(engine, mode, panel.get());
  toggle->y = 40;
  return panel;
}

// ---------------------------------------------------------------------------------------------------

RemoteConfig::RemoteConfig(LibRemoteConfig& module, std::string app)
    : app_id(std::move(app)), module_(module) {}

RemoteConfig::~RemoteConfig() { cancel_request(); }

std::optional<std::string> RemoteConfig::get_url() const {
  std::string endpoint;
  if (mode == "remote")
    endpoint = module_.scheme() + shell::kServiceHost + LibRemoteConfig::kPath;
  else if (mode == "local")
    endpoint = std::string("http://") + LibRemoteConfig::kLocalHost + LibRemoteConfig::kPath;
  // set_mode() yields only the two known modes, but `mode` is a public field, so another text can
  // get here.
  if (endpoint.empty()) {
    module_.log()("FATAL ERROR: bad mode");
    return std::nullopt;
  }
  auto& game = module_.game();
  const auto& device = game.engine.system().info();
  const auto* coppa = shell::field(game.session, "coppa");
  // Only an explicit boolean false counts: a missing, null or true "coppa" sends "0".
  const bool coppa_false = coppa && coppa->is_boolean() && !coppa->get<bool>();
  // Every value is percent-encoded; plain values stay as they are.
  const std::string url =
      engine::append_query(endpoint, {
                                         {"a", app_id},
                                         {"s", module_.target_platform()},
                                         {"v", shell::text_or(game.zelmor_settings, "app_version", "")},
                                         {"vs", device.appVersionString},
                                         {"b", device.build},
                                         {"as", coppa_false ? "1" : "0"},
                                     });
  return engine::rewrite_service_url(url, game.engine.config().services);
}

void RemoteConfig::set_mode(const std::string& new_mode) {
  mode = module_.debug() && new_mode == "local" ? "local" : "remote";
}

void RemoteConfig::get_config() {
  const auto url = get_url();
  if (!url) {
    module_.log()("get_config: missing url");
    return;
  }
  // Keeps at most one request pending per object. It comes after the address check, so a failed
  // address leaves an earlier request running.
  cancel_request();
  module_.log()("get_config: " + *url);
  // The pending request doesn't keep the object alive; an answer that comes after its destruction
  // is dropped.
  std::weak_ptr<RemoteConfig> self = weak_from_this();
  download_request = module_.game().engine.http().get(*url, [self](const engine::HttpResponse& response) {
    if (auto config = self.lock()) config->on_answer(response);
  });
}

void RemoteConfig::on_answer(const engine::HttpResponse& response) {
  // Cleared before anything is announced, so an event handler that calls get_config() again
  // doesn't cancel a finished request or have its new id wiped.
  download_request = 0;
  std::string error;
  if (response.isError) {
    error = response.errorText;
  } else if (response.status != 200 && response.status != 304) {
    error = "bad response code: " + std::to_string(response.status);
  } else {
    const json answer = engine::parse_json(response.body).value_or(json());
    const auto* success = shell::field(answer, "success");
    // A missing, null or false "success" rejects the answer; any other value passes, even the
    // number 0.
    if (!success || success->is_null() || (success->is_boolean() && !success->get<bool>()))
      error = "unsuccessful config response";
    else
      return parse_config(answer);
  }
  notify("error", {{"info", error}});
}

void RemoteConfig::parse_config(const json& answer) {
  std::vector<RemoteConfigRow> rows;
  for (const auto& row : remote_config_mapping()) {
    // An excluded setting is neither written nor reported as a field of its own in the event.
    if (std::find(exclude_settings.begin(), exclude_settings.end(), row.setting) != exclude_settings.end())
      module_.log()(std::string("WARNING: exclude_settings: ") + row.setting);
    else
      rows.push_back(row);
  }
  // on_answer() has already found a "success" field by now, but parse_config() is public and can
  // be handed anything.
  if (!answer.is_object()) {
    notify("error", {{"info", "parse_config: bad config data"}});
    return;
  }
  auto& settings = module_.game().zelmor_settings;
  json fields = {{"response", answer}};
  for (const auto& row : rows) {
    const auto* value = shell::field(answer, row.name);
    if (value && !value->is_null()) {
      if (!row.number) {
        // A key that is present always decides a flag: every value other than 1 switches it off.
        settings[row.setting] = is_one(*value);
      } else if (auto number = shell::as_number(*value)) {
        settings[row.setting] = number_json(*number);
      } else {
        // A value that can't be read as a number replaces the current setting, first from
        // "<setting>_default_value" in the settings, then from the row. An unreadable "es_ph" thus
        // gives 99 unless exit_shop_max_per_hour_default_value is set.
        const auto* fallback = shell::field(settings, std::string(row.setting) + "_default_value");
        settings[row.setting] = fallback ? *fallback : json(number_json(row.default_value));
      }
    } else if (row.number && !settings.contains(row.setting)) {
      // An absent key fills in only a number setting that doesn't exist yet; an existing value is
      // kept, unlike in the unreadable case above.
      settings[row.setting] = number_json(row.default_value);
    }
    // Reports the value now in force, even where the answer didn't touch it.
    if (const auto* now = shell::field(settings, row.setting)) fields[row.setting] = *now;
  }
  // Sent after the loop, so listeners find every row already applied.
  notify("refresh", fields);
}

void RemoteConfig::notify(const std::string& status, const json& fields) {
  json event = fields.is_object() ? fields : json::object();
  // Name and status are written last, so a caller's fields can't replace them.
  event["name"] = LibRemoteConfig::kEvent;
  event["status"] = status;
  module_.log()("notify: " + status);
  module_.game().engine.events().dispatchEvent(LibRemoteConfig::kEvent, event);
}

void RemoteConfig::cancel_request() {
  // An id of 0 means nothing is pending, so calling this again, as destroy() followed by the
  // destructor does, has no further effect.
  if (download_request) module_.game().engine.http().cancel(download_request);
  download_request = 0;
}

}  // namespace services
