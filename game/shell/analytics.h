#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/shell/debug_log.h"
#include "game/shell/platform.h"

namespace engine {
class NativePlugin;
}

namespace shell {

class Utils;

// Operations the analytics plugins are called with.
namespace analytics_ops {
inline constexpr const char* kInit = "init";                  // web: [appName, trackingId]; mobile: []
inline constexpr const char* kSetDebugMode = "setDebugMode";  // mobile: [flag]
inline constexpr const char* kEvent = "logEvent";  // web: [category, action, label]; mobile: [name, params]
inline constexpr const char* kTypedEvent = "logTypedEvent";  // mobile: [name, params]
inline constexpr const char* kError = "logError";            // mobile: [message]
inline constexpr const char* kScreen = "logScreen";          // both: [screen name]
}  // namespace analytics_ops

// The mobile plugin's text limits, in bytes.
inline constexpr std::size_t kAnalyticsNameBytes = 40;
inline constexpr std::size_t kAnalyticsValueBytes = 100;

// A value made ready for the mobile plugin: as text, newlines as blanks, cut to max_bytes on a
// character boundary.
std::string analytics_text(const nlohmann::json& value, std::size_t max_bytes);

// The analytics facade: every event and screen view of the program goes through here. Nothing is logged
// while `showAds` is off; otherwise each call raises "analytics_event", whether or not a plugin runs.
class Analytics {
 public:
  Analytics(const Platform& platform, const nlohmann::json& settings, Utils& utils);

  bool init_google_analytics();
  bool init_firebase_analytics();
  // An absent argument is null.
  bool logEvent(const nlohmann::json& category, const nlohmann::json& action,
                const nlohmann::json& label = nullptr);
  bool logScreen(const nlohmann::json& screen_name);

 private:
  bool ads_on() const;
  void send_mobile_event(const std::string& category, const nlohmann::json& action,
                         const nlohmann::json& label);

  Platform platform_;
  const nlohmann::json& settings_;
  Utils& utils_;
  DebugLog debug_;
  std::shared_ptr<engine::NativePlugin> web_;
  std::shared_ptr<engine::NativePlugin> mobile_;
};

}  // namespace shell
