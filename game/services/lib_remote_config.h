// The remote configuration: once a run the maker's service may switch the rate dialog, the more-games
// button and the cross-promotion icon, and delay notifications, banners and interstitials after the first
// start. Its answer overwrites settings keys for this run only and is announced as "remote_config_event".
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/net/Http.h"
#include "game/shell/debug_log.h"

namespace game {
class Game;
}

namespace services {

// One settings key the answer may write: a number row converts its answer key to a number (with a
// default that is forced onto an unset key), a flag row is true exactly when the answer is "1" or 1.
struct RemoteConfigRow {
  const char* setting;
  const char* name;  // the answer key
  bool number = false;
  double default_value = 0;  // number rows
};
const std::vector<RemoteConfigRow>& remote_config_mapping();

class LibRemoteConfig;

// One configuration request (`new_config`): idle, or with one request pending.
class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
 public:
  RemoteConfig(LibRemoteConfig& module, std::string app_id);
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  std::string app_id;
  std::string mode = "remote";  // or "local", only in debug runs
  std::vector<std::string> exclude_settings;
  engine::HttpRequestId download_request = 0;

  // The request address, or nothing when the mode has no endpoint.
  std::optional<std::string> get_url() const;
  void set_mode(const std::string& new_mode);
  // Sends the request afresh (a pending one is cancelled); the answer is applied when it comes.
  void get_config();
  // Applies a decoded answer to the settings and raises the event.
  void parse_config(const nlohmann::json& answer);
  void notify(const std::string& status, const nlohmann::json& fields);
  void cancel_request();
  void destroy() { cancel_request(); }

 private:
  void on_answer(const engine::HttpResponse& response);

  LibRemoteConfig& module_;
};

// The module `lib_remote_config`: what it read of the settings when it was loaded, and the objects it makes.
class LibRemoteConfig {
 public:
  static constexpr const char* kPath = "/c/zelmor_rc.php";
  // The "local" mode asks a development server on the local network.
  static constexpr const char* kLocalHost = "rc-dev.zelmor.lan:8080";
  static constexpr const char* kEvent = "remote_config_event";

  explicit LibRemoteConfig(game::Game& game);

  std::shared_ptr<RemoteConfig> new_config();
  // Only logs the event's type.
  void onSystemEvent(const nlohmann::json& event);
  // A debug panel at (x, y): "Get config" requests with a fresh object, "Mode: ..." toggles that object
  // between "local" and "remote". Nothing in the game opens it.
  std::shared_ptr<engine::Group> test(double x, double y);

  game::Game& game() { return game_; }
  const shell::DebugLog& log() const { return log_; }
  bool debug() const { return debug_; }
  const std::string& target_platform() const { return target_platform_; }
  const std::string& scheme() const { return scheme_; }

 private:
  game::Game& game_;
  shell::DebugLog log_;
  const bool debug_;
  const std::string target_platform_;
  const std::string scheme_;
  std::shared_ptr<RemoteConfig> panel_config_;
};

}  // namespace services
