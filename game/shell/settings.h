#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace shell {

// The host of the maker's services. It does not resolve, so a run is offline (and uses its built-in
// defaults) unless --services points the service addresses elsewhere.
inline constexpr const char* kServiceHost = "services.zelmor.invalid";

// What the settings table is built from: the edition and what the run reports about its device.
struct SettingsContext {
  std::string edition = "play";
  bool debug = false;
  bool simulator = true;
  std::string platform = "linux";
  int android_api_level = 0;
  // The safe-area width is smaller than the actual content width (a screen with side insets).
  bool side_insets = false;
};

// The editions one build can be made as.
const std::vector<std::string>& editions();
bool is_edition(std::string_view name);

// The context of this run: the device, the screen and the debug switch of the engine.
SettingsContext settings_context(engine::Engine& engine, std::string edition);

// The settings table of an edition, built afresh at every start. Keys an edition does not set are absent.
nlohmann::json build_settings(const SettingsContext& context);

// Settings keys that hold keys or secrets: their values are never printed.
bool is_secret_setting(std::string_view key);

}  // namespace shell
