/*
 * Forwards remote-configuration and installation requests to the analytics plugin, and stands in
 * with a fallback when that plugin or a single operation is absent. Requests pass through
 * available(), which decides between the plugin call and the fallback: a "failed" answer, a null
 * value, or nothing beyond a debug line. Operations with a listener share call_with_answer() and
 * those without one share call_for_effect(), while the fetch with a time limit sets its own race
 * between a timer and the plugin.
 */
#include "game/services/lib_firebase.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"

using nlohmann::json;
using shell::is_true;

namespace services {

// The plugin is looked up only outside the simulator and with `nativeBuild` set. Otherwise plugin_
// stays null, and each operation takes its fallback path.
LibFirebase::LibFirebase(game::Game& game)
    : game_(game),
      log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "LIB_FIREBASE"),
      debug_(is_true(game.zelmor_settings, "debug")) {
  if (!game.engine.system().isSimulator() && is_true(game.zelmor_settings, "nativeBuild")) {
    plugin_ = game.plugins.find(engine::plugin_names::kMobileAnalytics);
    if (plugin_) plugin_->call(firebase_ops::kSetDebugMode, json::array({debug_}));
  }
  init();
}

// True only if the plugin was found and offers this very operation, so a plugin lacking one
// operation still serves the others.
bool LibFirebase::available(const char* name, const char* op, const char* missing) {
  if (debug_) log_(name);
  const bool present = plugin_ && plugin_->offers(op);
  if (!present && debug_) log_(missing);
  return present;
}

void LibFirebase::call_with_answer(const char* name, const char* op, Listener listener, Missing missing) {
  if (missing == Missing::LogOnly) {
    if (!available(name, op, "firebase not initialised or function does not exist")) return;
  } else if (!available(name, op)) {
    // This answer arrives before the method returns, so a caller must have its own state ready
    // before asking.
    if (listener) listener(kFailed, {});
    return;
  }
  plugin_->call(op, json::array(), [listener](const json& answer) {
    if (listener) listener(answer, {});
  });
}

void LibFirebase::call_for_effect(const char* name, const char* op, const json& args) {
  if (available(name, op)) plugin_->call(op, args);
}

void LibFirebase::init_remote_config(const json& settings) {
  call_for_effect("init_remote_config", firebase_ops::kInitRemoteConfig, json::array({settings}));
}

void LibFirebase::fetch_remote_config(Listener listener) {
  call_with_answer("fetch_remote_config", firebase_ops::kFetch, std::move(listener));
}

// An explicit limit wins over the setting, which wins over the default. Limits are in seconds and
// the timer takes milliseconds, so 10 becomes 10000.
void LibFirebase::fetch_remote_config_with_timeout(Listener listener, std::optional<double> limit_seconds) {
  if (!available("fetch_remote_config_with_timeout", firebase_ops::kFetch)) {
    if (listener) listener(kFailed, {});
    return;
  }
  const double limit = limit_seconds.value_or(
      shell::number_or(game_.zelmor_settings, "firebase_remote_config_timeout", kDefaultTimeoutSeconds));
  // Whichever of the answer and the time limit comes first completes the fetch; the other is dropped.
  struct Pending {
    bool completed = false;
    engine::Timer timer;
  };
  // Shared by both callbacks, since either may run after this method has returned.
  auto pending = std::make_shared<Pending>();
  auto& timers = game_.engine.timers();
  // The timer is stored before the plugin is called, so even an immediate answer finds it there to
  // cancel.
  pending->timer = timers.performWithDelay(limit * 1000, [pending, listener] {
    pending->completed = true;
    if (listener) listener(kFailed, "fetch timeout");
  });
  plugin_->call(firebase_ops::kFetch, json::array(),
                [log = log_, pending, listener, &timers](const json& answer) {
                  if (pending->completed) {
                    log("fetch_remote_config_with_timeout: already completed");
                    return;
                  }
                  pending->completed = true;
                  timers.cancel(pending->timer);
                  if (listener) listener(answer, {});
                });
}

void LibFirebase::remote_config_fetch_only(Listener listener) {
  call_with_answer("remote_config_fetch_only", firebase_ops::kFetchOnly, std::move(listener));
}

void LibFirebase::activate_last_fetched(Listener listener) {
  call_with_answer("activate_last_fetched", firebase_ops::kActivate, std::move(listener));
}

void LibFirebase::set_remote_config_defaults(const json& defaults) {
  call_for_effect("set_remote_config_defaults", firebase_ops::kSetDefaults, json::array({defaults}));
}

json LibFirebase::get_remote_config_value(const json& key, const json& extra) {
  // Null stands for a value that could not be asked for.
  if (!available("get_remote_config_value", firebase_ops::kGetValue)) return nullptr;
  return plugin_->call(firebase_ops::kGetValue, json::array({key, extra}));
}

void LibFirebase::set_remote_config_cache_expiration(const json& expiration) {
  call_for_effect("set_remote_config_cache_expiration", firebase_ops::kSetCacheExpiration,
                  json::array({expiration}));
}

// The installation requests hand the plugin's answer on to the caller's listener.
void LibFirebase::get_firebase_installation_id(Listener listener) {
  // With LogOnly the listener is never called if the operation is absent, so callers must not wait
  // for an answer.
  call_with_answer("get_firebase_installation_id", firebase_ops::kInstallationId, std::move(listener),
                   Missing::LogOnly);
}

void LibFirebase::get_firebase_installation_auth_token(Listener listener) {
  call_with_answer("get_firebase_installation_auth_token", firebase_ops::kInstallationToken,
                   std::move(listener), Missing::LogOnly);
}

}  // namespace services
