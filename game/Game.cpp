#include "game/Game.h"

#include "engine/Engine.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/adapters/network_modules.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/lib_ads/lib_ads_zelmor.h"
#include "game/lib_ads/simulated_ads.h"
#include "game/scripts/Common.h"
#include "game/scripts/SceneBase.h"
#include "game/scripts/Scenes.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/services/device_plugins.h"
#include "game/services/parental_gate.h"
#include "game/shell/fields.h"
#include "game/shell/languages/string_tables.h"
#include "game/shell/settings.h"

namespace game {

namespace {

std::string known_edition(engine::Engine& engine, std::string edition) {
  if (shell::is_edition(edition)) return edition;
  engine.log().print("unknown edition \"" + edition + "\", running the \"play\" edition");
  return "play";
}

shell::Platform platform_of(engine::Engine& e, engine::PluginRegistry& plugins) {
  return {e.log(), e.clock(), e.files(), e.screen(), e.system(), e.events(), e.errors(), e.alerts(), plugins};
}

// The start of the later subsystems that have joined the game.
class GameStartModules : public shell::StartModules {
 public:
  explicit GameStartModules(Game& game) : game_(game) {}
  void load_lib_ads() override { game_.load_lib_ads(); }
  void init_singular() override { game_.load_lib_singular().init(); }
  void get_remote_config() override {
    game_.remote_config = game_.load_lib_remote_config().new_config();
    game_.remote_config->get_config();
  }
  void register_scenes() override { scripts::register_scenes(game_); }
  // Scenes the game did not make (a test's own) have no back key.
  void back_pressed(engine::Scene& scene) override {
    if (auto* game_scene = dynamic_cast<scripts::SceneBase*>(&scene)) game_scene->onBackPressed();
  }
  void load_popup_effect(engine::Group* parent) override {
    scripts::Common::loadEffect(game_, scripts::effects::kStarEffect, parent);
  }
  void clean_up_popup_effect() override {
    scripts::Common::cleanUpEffect(game_, scripts::effects::kStarEffect);
  }

 private:
  Game& game_;
};

}  // namespace

Game::Game(engine::Engine& engine, std::string edition)
    : engine(engine),
      plugins(engine.plugins()),
      zelmor_settings(shell::build_settings(shell::settings_context(engine, known_edition(engine, edition)))),
      Str(shell::languages::EN()),
      console(engine.stage(), engine.screen(), engine.log(), engine.clock()),
      utils(platform_of(engine, plugins), zelmor_settings, session, console) {
  auto& device = engine.system().mutableInfo();
  device.appVersionString = kAppVersion;
  device.build = kAppBuild;
  // Release runs print nothing at all, the game's plain lines included.
  engine.log().setMuted(!shell::is_true(zelmor_settings, "debug"));
  // What the platform reports of the application.
  auto& profile = engine.system().mutableInfo();
  profile.appName = "Plantivo";
  profile.packageName = shell::text_or(zelmor_settings, "sku", "");
  start_modules = std::make_unique<GameStartModules>(*this);
  lib_ads::define_zelmor_module(*this);
  lib_ads::adapters::define_network_modules(*this);
  services::install_device_plugins(*this);
  lib_ads::adapters::install_simulated_networks(*this);
}

lib_ads::LibAdsV2& Game::load_lib_ads() {
  if (auto* core = dynamic_cast<lib_ads::LibAdsV2*>(lib_ads.get())) return *core;
  simulated_ads = lib_ads::define_simulated_modules(*this);
  auto core = std::make_unique<lib_ads::LibAdsV2>(*this);
  auto& ref = *core;
  auto& consent = load_lib_cmp();
  ref.can_display_ads = [&consent] { return consent.can_display_ads(); };
  lib_ads = std::move(core);
  return ref;
}

shell::LinkGate& Game::link_gate() { return *parental_gate; }

shell::LibLanguages& Game::load_lib_languages() {
  if (lib_languages) return *lib_languages;
  if (shell::is_true(zelmor_settings, "push_notifications")) load_lib_notification();
  lib_languages = std::make_unique<shell::LibLanguages>(
      utils, zelmor_settings, session, curr_lang, engine.system(),
      shell::DebugLog(engine.log(), engine.clock(), zelmor_settings, "LIB_LANGUAGES"),
      lib_notification.get());
  return *lib_languages;
}

services::LibNotification& Game::load_lib_notification() {
  if (!lib_notification) lib_notification = std::make_unique<services::LibNotification>(*this);
  return *lib_notification;
}

services::LibSingular& Game::load_lib_singular() {
  if (!lib_singular) lib_singular = std::make_unique<services::LibSingular>(*this);
  return *lib_singular;
}

services::LibCrosspromoIcon& Game::load_lib_crosspromo_icon() {
  if (!lib_crosspromo_icon) lib_crosspromo_icon = std::make_unique<services::LibCrosspromoIcon>(*this);
  return *lib_crosspromo_icon;
}

services::LibCrosspromoV3& Game::load_lib_crosspromo_v3() {
  if (!lib_crosspromo_v3) lib_crosspromo_v3 = std::make_unique<services::LibCrosspromoV3>(*this);
  return *lib_crosspromo_v3;
}

services::LibCmp& Game::load_lib_cmp() {
  if (!lib_cmp) lib_cmp = std::make_unique<services::LibCmp>(*this);
  return *lib_cmp;
}

services::LibGdprNotice& Game::load_lib_gdpr_notice() {
  if (!lib_gdpr_notice) {
    lib_gdpr_notice = std::make_unique<services::LibGdprNotice>(*this);
    lib_gdpr_notice->init();
  }
  return *lib_gdpr_notice;
}

services::LibRemoteConfig& Game::load_lib_remote_config() {
  if (!lib_remote_config) lib_remote_config = std::make_unique<services::LibRemoteConfig>(*this);
  return *lib_remote_config;
}

TrunelLib::Helper& Game::load_helper() {
  if (!helper) {
    helper = std::make_unique<TrunelLib::Helper>(engine, [this] { return global.soundOn; });
    helper->start(global);
  }
  return *helper;
}

void Game::saveAttribute(const std::string& key, const nlohmann::json& value) {
  if (!helper) {
    engine.log().print("saveAttribute before the toolkit is loaded: " + key + " is not saved");
    return;
  }
  helper->saveAttribute(key, value);
}

nlohmann::json Game::loadAttribute(std::string_view key, const nlohmann::json& fallback) const {
  return helper ? helper->loadAttribute(key, fallback) : fallback;
}

engine::ParticleLibrary& Game::particles() {
  if (!Particles) Particles = std::make_unique<engine::ParticleLibrary>(engine);
  return *Particles;
}

scripts::effects::Presets& Game::particle_presets() {
  if (!effect_presets) effect_presets = std::make_unique<scripts::effects::Presets>(*this);
  return *effect_presets;
}

}  // namespace game
