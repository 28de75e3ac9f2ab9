#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class ParticleLibrary;
class PluginRegistry;
}  // namespace engine

namespace TrunelLib {
class Helper;
class LocaleHelper;
}  // namespace TrunelLib

namespace shell {
class AdsCore;
class Console;
class DevTools;
class FilterEffects;
class LibLanguages;
class LibObject;
class LibOverlay;
class LibSystemUi;
class LinkGate;
class Main;
class ObjectFields;
class PopupState;
struct ScreenOrigin;
class StartModules;
class UiEffects;
class Utils;
}  // namespace shell

namespace services {
class LibCmp;
class LibCrosspromoIcon;
class LibCrosspromoV3;
class LibGdprNotice;
class LibNotification;
class LibRemoteConfig;
class LibSingular;
class ParentalGate;
class RemoteConfig;
}  // namespace services

namespace lib_ads {
class AdapterModules;
class LibAdsUtils;
class LibAdsV2;
class SimulatedAds;
}  // namespace lib_ads

namespace scripts {
class Global;
class SkeletonCustomer;
class SkeletonGardener;
namespace effects {
class Presets;
}
}  // namespace scripts

namespace game {

// What the program is: its name (the window's title, the HTTP User-Agent), version and build (what the
// device reports).
inline constexpr const char* kProductName = "Plantivo";
inline constexpr const char* kAppVersion = "1.36";
inline constexpr const char* kAppBuild = "136";
// The maker's Windows support library, as the native plugin registry knows it.
inline constexpr std::string_view kWindowsSupportPlugin = "zelmorLib";

// The game object of one run: what the game calls its globals, and every module object of the game.
// The module objects live in a part of their own (built in Game.cpp, in the order the references below
// are declared; later ones may hold references to earlier ones), so that this header needs none of
// their headers: a file includes the headers of the modules it uses.
class Game {
 public:
  // edition: one of the store editions ("play" when the name is unknown).
  Game(engine::Engine& engine, std::string edition = "play");
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::Engine& engine;
  // The native plugins of this run (the engine's registry): none unless installed.
  engine::PluginRegistry& plugins;

  nlohmann::json zelmor_settings;
  nlohmann::json session = nlohmann::json::object();
  nlohmann::json curr_lang;  // null until a language is chosen
  nlohmann::json Str;        // the built-in stub string table, under the code LocaleHelper gives ("EN")
  std::string suffix;
  bool KEY_EVENT_BLOCKED = false;
  bool notifications_init_blocked = false;
  nlohmann::json font;
  std::vector<double> xPoints, yPoints;
  double BackgroundWidth = 0, BackgroundHeight = 0;

 private:
  // Every module object below, built after the tables above and ended before them.
  struct Modules;
  std::unique_ptr<Modules> modules_;

 public:
  // The toolkit's locale module, published by the start routine.
  std::unique_ptr<TrunelLib::LocaleHelper>& LocaleHelper;

  shell::Console& console;
  shell::Utils& utils;
  // The local-notification service, loaded with the localisation module or the hub while
  // `push_notifications` is on.
  std::unique_ptr<services::LibNotification>& lib_notification;
  services::LibNotification& load_lib_notification();
  // The attribution service, loaded by the start-up where it is enabled.
  std::unique_ptr<services::LibSingular>& lib_singular;
  services::LibSingular& load_lib_singular();
  // The localisation module, when loaded.
  std::unique_ptr<shell::LibLanguages>& lib_languages;

  // Start-up (main) and what it publishes; the screen set-up; the managed objects and their effects.
  std::unique_ptr<shell::StartModules>& start_modules;
  std::unique_ptr<shell::Main>& main;
  std::unique_ptr<shell::LibSystemUi>& lib_system_ui;
  std::unique_ptr<shell::LibOverlay>& lib_overlay;
  shell::ScreenOrigin& screen_origin;  // set, clamped, by the letterbox at the main entry
  shell::FilterEffects& filter_effects;
  shell::ObjectFields& object_fields;
  shell::UiEffects& ui_effects;
  shell::LibObject& lib_object;
  // The developer tools of utils (grid, safe frame, memory and frame-rate monitors, screenshots).
  shell::DevTools& dev_tools;

  // Loads the localisation module (and, with `push_notifications` on, the notification service first),
  // which links its text functions into utils.
  shell::LibLanguages& load_lib_languages();

  // The game state.
  scripts::Global& global;
  // The toolkit's start-up module and what it publishes (geometry, AudioUtils, GraphicsHelper, WidgetHelper,
  // the profile), once start-up has loaded it.
  std::unique_ptr<TrunelLib::Helper>& helper;
  // Runs the toolkit's start-up once: reads the profile, loads `global`, saves it on suspend and exit.
  TrunelLib::Helper& load_helper();
  // The profile's attributes; before the toolkit is loaded there is no profile (a log line, the default).
  void saveAttribute(const std::string& key, const nlohmann::json& value);
  nlohmann::json loadAttribute(std::string_view key, const nlohmann::json& fallback) const;

  // The ad modules: the adapters a run may load (by module name) and the shared ad utilities.
  lib_ads::AdapterModules& lib_ads_modules;
  lib_ads::LibAdsUtils& lib_ads_utils;
  // The parental gate in front of every link out of the game.
  std::unique_ptr<services::ParentalGate>& parental_gate;
  // The same gate as the modules that only open links see it.
  shell::LinkGate& link_gate();
  // The game state as the shell's popups see it.
  shell::PopupState& popup_state();
  // Consent management, loaded with the ad core (whose start it gates) or by the title, whichever comes
  // first.
  std::unique_ptr<services::LibCmp>& lib_cmp;
  services::LibCmp& load_lib_cmp();
  // The ad mediation core as the popups see it (a stand-in that never shows an interstitial until the
  // core is loaded).
  std::unique_ptr<shell::AdsCore>& lib_ads;
  // The simulated network of debug runs in the simulator (null in other runs).
  std::shared_ptr<lib_ads::SimulatedAds>& simulated_ads;
  // Loads the mediation core once and publishes it as lib_ads; it starts itself 1000 ms later.
  lib_ads::LibAdsV2& load_lib_ads();
  // The cross-promotion of the maker's apps: the hub's icon and carousel, and the title's more-games
  // button and panel; each loaded by the scene that first shows it.
  std::unique_ptr<services::LibCrosspromoIcon>& lib_crosspromo_icon;
  services::LibCrosspromoIcon& load_lib_crosspromo_icon();
  std::unique_ptr<services::LibCrosspromoV3>& lib_crosspromo_v3;
  services::LibCrosspromoV3& load_lib_crosspromo_v3();
  // The GDPR notice, which starts itself when it is first loaded.
  std::unique_ptr<services::LibGdprNotice>& lib_gdpr_notice;
  services::LibGdprNotice& load_lib_gdpr_notice();
  // The remote configuration module, and the request the start-up made with it.
  std::unique_ptr<services::LibRemoteConfig>& lib_remote_config;
  std::shared_ptr<services::RemoteConfig>& remote_config;
  services::LibRemoteConfig& load_lib_remote_config();
  // The particle-effects library `Particles` and the particle presets over it, made on first use.
  engine::ParticleLibrary& particles();
  scripts::effects::Presets& particle_presets();
  std::unique_ptr<engine::ParticleLibrary>& Particles;
  std::unique_ptr<scripts::effects::Presets>& effect_presets;
  // The customer module, loaded with the hub.
  std::unique_ptr<scripts::SkeletonCustomer>& skeleton_customer;
  // The gardener module, loaded by the first gardener made.
  std::unique_ptr<scripts::SkeletonGardener>& skeleton_gardener;
};

}  // namespace game
