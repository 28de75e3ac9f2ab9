// Consent management over the maker's native consent plugin: starts it with the application's consent
// key, asks whether the GDPR applies and whether consent was given, shows the consent form and puts a
// privacy-settings button on the title screen for users under the GDPR.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "game/shell/debug_log.h"

namespace engine {
class NativePlugin;
}

namespace game {
class Game;
}

namespace services {

// How the privacy-settings button is built; every field is optional.
struct ConsentButtonDef {
  std::optional<std::string> icon;      // default "gdpr/gdpr_icon.png"
  std::optional<double> width, height;  // default 40 x 38
  // Distances of the image from the left and bottom edges of the visible area (default `offset`, else 10).
  std::optional<double> offset_x, offset_y, offset;
  std::optional<double> x, y;  // the centre; override the offsets
  // The container the button goes into (kept alive, so a button built late goes into a view no longer
  // shown rather than onto the screen).
  std::shared_ptr<engine::DisplayObject> group;
  std::function<bool()> check_enabled;  // false refuses a press
  std::function<void(const engine::TouchEvent&)> on_began, on_ended;
};

struct CmpOptions {
  bool fullscreen = false;
  bool settings_button = false;
  bool display_consent = false;
  ConsentButtonDef button_def;
  std::function<void(const nlohmann::json& event)> callback;  // every answer of the plugin's start
};

// The module `lib_cmp`.
class LibCmp {
 public:
  static constexpr const char* kDefaultIcon = "gdpr/gdpr_icon.png";

  // Loads the plugin (only with `show_cmp` and `nativeBuild` on, never in the simulator) and hands it the
  // debug switch.
  explicit LibCmp(game::Game& game);
  ~LibCmp();
  LibCmp(const LibCmp&) = delete;
  LibCmp& operator=(const LibCmp&) = delete;

  void init(CmpOptions options);
  // The consent gate of the ad start.
  bool can_display_ads();
  bool is_subject_to_gdpr();
  bool is_consent_given();
  bool is_consent_accepted();
  nlohmann::json get_all_consentables();
  nlohmann::json get_all_extra_vendors();
  // The consent settings, where the user can change the choices.
  void show_gdpr_settings();
  void destroy();

  const std::shared_ptr<engine::Image>& gdpr_settings_button() const { return gdpr_settings_button_; }

 private:
  void on_start_event(const CmpOptions& options, nlohmann::json event);
  void create_default_settings_button(const ConsentButtonDef& def);
  void destroy_settings_button();
  bool press(const ConsentButtonDef& def, const engine::TouchEvent& event);
  // The plugin's answer to a query of a flag: true only when it answers true.
  bool plugin_flag(const char* op);
  nlohmann::json plugin_table(const char* op);

  game::Game& game_;
  shell::DebugLog log_;
  std::shared_ptr<engine::NativePlugin> plugin_;
  std::shared_ptr<engine::Image> gdpr_settings_button_;
  bool pressed_ = false;  // the button's touch began on it and was taken
  bool pressed_look_ = false;
  // Guards the plugin's listeners, which may answer after the module is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
