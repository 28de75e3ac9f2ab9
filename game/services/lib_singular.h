// Attribution events through the attribution plugin: "first_open" once per installation, milestones after
// the 1st, 5th, 10th and 20th displayed ad, "ad_displayed" for every ad of a network other than the house
// ads, the analytics events the settings name, and ironSource impression records. Counters live in
// "singular.json".
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Events.h"
#include "game/shell/debug_log.h"

namespace engine {
class NativePlugin;
}
namespace game {
class Game;
}

namespace services {

namespace attribution_ops {
inline constexpr const char* kSetDebugMode = "SetDebugMode";                   // [flag]
inline constexpr const char* kInit = "init";                                   // [{api_key, api_secret, ...}]
inline constexpr const char* kLogEvent = "log_event";                          // [{name, data?}]
inline constexpr const char* kLogImpression = "log_impression_ironsource";     // [record]
inline constexpr const char* kGetLimitDataSharing = "get_limit_data_sharing";  // []
}  // namespace attribution_ops

class LibSingular {
 public:
  static constexpr const char* kFile = "singular.json";

  explicit LibSingular(game::Game& game);
  ~LibSingular();
  LibSingular(const LibSingular&) = delete;
  LibSingular& operator=(const LibSingular&) = delete;

  void init();
  void start(bool on);
  bool log_event(const std::string& name, const nlohmann::json& params = nullptr);
  bool log_impression(const std::string& provider, const nlohmann::json& data);
  void system(const nlohmann::json& event);

  bool initialized() const { return initialized_; }
  const nlohmann::json& singular_data() const { return singular_data_; }

 private:
  void on_ad_event(const nlohmann::json& event, const char* ad_type);
  void on_analytics_event(const nlohmann::json& event);
  void save();

  game::Game& game_;
  shell::DebugLog log_;
  std::shared_ptr<engine::NativePlugin> plugin_;
  nlohmann::json forwarded_events_ = nlohmann::json::array();
  nlohmann::json singular_data_;
  bool log_first_open_event_ = true;
  bool initialized_ = false;
  std::vector<engine::ListenerId> listeners_;
};

}  // namespace services
