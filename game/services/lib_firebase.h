// The remote-configuration operations of the mobile-analytics plugin, answering sensibly where the
// plugin is absent (the desktop simulator, builds without native plugins), and a fetch with a time limit.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/shell/debug_log.h"

namespace engine {
class NativePlugin;
}
namespace game {
class Game;
}

namespace services {

namespace firebase_ops {
inline constexpr const char* kSetDebugMode = "setDebugMode";                          // [flag]
inline constexpr const char* kInitRemoteConfig = "initRemoteConfig";                  // [settings]
inline constexpr const char* kFetch = "fetchRemoteConfig";                            // [] -> listener
inline constexpr const char* kFetchOnly = "fetchRemoteConfigOnly";                    // [] -> listener
inline constexpr const char* kActivate = "activateLastFetched";                       // [] -> listener
inline constexpr const char* kSetDefaults = "setRemoteConfigDefaults";                // [table]
inline constexpr const char* kGetValue = "getRemoteConfigValue";                      // [key, extra]
inline constexpr const char* kSetCacheExpiration = "setRemoteConfigCacheExpiration";  // [expiration]
inline constexpr const char* kInstallationId = "getInstallationId";                   // [] -> listener
inline constexpr const char* kInstallationToken = "getInstallationAuthToken";         // [] -> listener
}  // namespace firebase_ops

class LibFirebase {
 public:
  // A result text, and for a time-out the reason.
  using Listener = std::function<void(const nlohmann::json& result, const std::string& reason)>;
  static constexpr const char* kFailed = "failed";
  static constexpr double kDefaultTimeoutSeconds = 10;

  explicit LibFirebase(game::Game& game);

  void init() { initialised_ = true; }
  bool initialised() const { return initialised_; }

  void init_remote_config(const nlohmann::json& settings);
  void fetch_remote_config(Listener listener);
  // The listener is called exactly once: with the plugin's result, or "failed" / "fetch timeout".
  void fetch_remote_config_with_timeout(Listener listener, std::optional<double> limit_seconds = {});
  void remote_config_fetch_only(Listener listener);
  void activate_last_fetched(Listener listener);
  void set_remote_config_defaults(const nlohmann::json& defaults);
  nlohmann::json get_remote_config_value(const nlohmann::json& key, const nlohmann::json& extra = nullptr);
  void set_remote_config_cache_expiration(const nlohmann::json& expiration);
  void get_firebase_installation_id(Listener listener);
  void get_firebase_installation_auth_token(Listener listener);

 private:
  // What a call does without the plugin or op: answer "failed" at once, or only log.
  enum class Missing { AnswerFailed, LogOnly };
  // Calls op, with the plugin's answer going to the listener.
  void call_with_answer(const char* name, const char* op, Listener listener,
                        Missing missing = Missing::AnswerFailed);
  // Calls op for its effect; a debug line without the plugin or op.
  void call_for_effect(const char* name, const char* op, const nlohmann::json& args);
  bool available(const char* name, const char* op, const char* missing = "firebase not initialised");

  game::Game& game_;
  shell::DebugLog log_;
  bool debug_ = false;
  std::shared_ptr<engine::NativePlugin> plugin_;
  bool initialised_ = false;
};

}  // namespace services
