#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Program-wide events: the engine's dispatcher, injected wherever something raises them.
using EventRaiser = std::function<void(const std::string& name, const nlohmann::json& payload)>;

// A native plugin as the program sees it: a bag of named operations that take JSON arguments and may
// answer later, through a listener handed to the call or through program-wide events.
class NativePlugin {
 public:
  using Listener = std::function<void(const nlohmann::json& event)>;

  virtual ~NativePlugin() = default;

  // Whether the plugin has the operation: callers test optional operations before they use them.
  virtual bool offers(std::string_view op) const = 0;

  // Calls one operation. args is an array of the arguments in order, null standing for an absent one;
  // listener, when the operation takes one, receives the plugin's later answers. An operation the plugin
  // does not offer does nothing and answers null.
  nlohmann::json call(std::string_view op, const nlohmann::json& args = nlohmann::json::array(),
                      Listener listener = {});

  // The registry hands each plugin the program's event raiser when it installs it.
  void attach(EventRaiser raiser) { raiser_ = std::move(raiser); }

 protected:
  virtual nlohmann::json invoke(std::string_view op, const nlohmann::json& args, Listener listener) = 0;
  // Raises one of the plugin's events program-wide (nothing before the plugin is installed).
  void raise(const std::string& name, const nlohmann::json& payload) const;
  const EventRaiser& raiser() const { return raiser_; }

 private:
  EventRaiser raiser_;
};

// The names under which native plugins are installed and looked up.
namespace plugin_names {
// One ad plugin per network: "ads." followed by the network's provider id ("ads.ironsource").
std::string ad_network(std::string_view provider_id);
inline constexpr std::string_view kConsent = "consent";
inline constexpr std::string_view kLocalNotifications = "local_notifications";  // the Android plugin
inline constexpr std::string_view kIosNotifications =
    "ios_notifications";  // the platform's own, with the badge
inline constexpr std::string_view kAttribution = "attribution";
inline constexpr std::string_view kWebAnalytics = "web_analytics";
inline constexpr std::string_view kMobileAnalytics = "mobile_analytics";
inline constexpr std::string_view kGameAnalytics = "game_analytics";
inline constexpr std::string_view kNativeUtils = "native_utils";  // answers a random UUID
inline constexpr std::string_view kAdQuality = "ad_quality";
// The platform's game network (sign-in, leaderboards, scores).
inline constexpr std::string_view kGameNetwork = "game_network";
// The platform's native popups ("rateApp", "social"): canShowPopup and showPopup.
inline constexpr std::string_view kNativePopups = "native_popups";
}  // namespace plugin_names

// The plugins of one run. A desktop run installs none, so every lookup answers nullptr ("not present");
// tests and device profiles install stand-ins.
class PluginRegistry {
 public:
  explicit PluginRegistry(EventRaiser raiser) : raiser_(std::move(raiser)) {}

  // Installs a plugin under a name, replacing any plugin of that name.
  void install(std::string name, std::shared_ptr<NativePlugin> plugin);
  void uninstall(std::string_view name);
  std::shared_ptr<NativePlugin> find(std::string_view name) const;

 private:
  EventRaiser raiser_;
  std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>> plugins_;
};

}  // namespace engine
