/*
 * Puts one run of the game together: it settles the edition, builds the settings and the module
 * objects, and installs the plugins and ad networks. Modules owns the objects, and Game names them
 * through references, so assigning to such a member replaces the object inside Modules. Some
 * modules stand from the start; others are null until their load function first needs them, and
 * later calls return the same object.
 */
#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "engine/plugins/Plugins.h"
#include "game/TrunelLib/Helper.h"
#include "game/TrunelLib/LocaleHelper.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/adapters/network_modules.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/lib_ads/lib_ads_zelmor.h"
#include "game/lib_ads/simulated_ads.h"
#include "game/scripts/Common.h"
#include "game/scripts/Global.h"
#include "game/scripts/SceneBase.h"
#include "game/scripts/Scenes.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/skeleton_customer.h"
#include "game/scripts/skeleton_gardener.h"
#include "game/services/device_plugins.h"
#include "game/services/lib_cmp.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/services/lib_gdpr_notice.h"
#include "game/services/lib_notification.h"
#include "game/services/lib_remote_config.h"
#include "game/services/lib_singular.h"
#include "game/services/parental_gate.h"
#include "game/shell/Main.h"
#include "game/shell/ads_core.h"
#include "game/shell/console.h"
#include "game/shell/dev_tools.h"
#include "game/shell/fields.h"
#include "game/shell/languages/string_tables.h"
#include "game/shell/lib_languages.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/lib_system_ui.h"
#include "game/shell/object_fields.h"
#include "game/shell/settings.h"
#include "game/shell/shader_outline_text.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace game {

namespace {

// Makes sure the settings are built from an edition that is_edition() accepts; another name is
// logged and replaced, so the run still starts.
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
  // The load function only builds the module, so its init() has to be called here.
  void init_singular() override { game_.load_lib_singular().init(); }
  void get_remote_config() override {
    // The config is stored on the game before get_config() runs, so code reached from that call
    // finds it there.
    game_.remote_config = game_.load_lib_remote_config().new_config();
    game_.remote_config->get_config();
  }
  void register_scenes() override { scripts::register_scenes(game_); }
  // Scenes the game did not make (a test's own) have no back key.
  void back_pressed(engine::Scene& scene) override {
    if (auto* game_scene = dynamic_cast<scripts::SceneBase*>(&scene)) game_scene->onBackPressed();
  }
  void load_popup_effect(engine::Group* parent) override {
    // clean_up_popup_effect() must name the same preset, or the effect loaded here would stay.
    scripts::Common::loadEffect(game_, scripts::effects::kStarEffect, parent);
  }
  void clean_up_popup_effect() override {
    scripts::Common::cleanUpEffect(game_, scripts::effects::kStarEffect);
  }

 private:
  Game& game_;
};

}  // namespace

// The module objects of a run, built in the order they are declared (later ones may hold references to
// earlier ones) and ended in the reverse order, while the game's tables are still there.
struct Game::Modules {
  // The game is still under construction here, and its references to these modules are bound only
  // after this returns. global and parental_gate receive the whole game, so their constructors
  // must not reach for a module through it. The order of the members matters too: utils takes
  // console, lib_object takes ui_effects, and dev_tools takes screen_origin and utils.
  Modules(Game& game, engine::Engine& engine)
      : console(engine.stage(), engine.screen(), engine.log(), engine.clock()),
        utils(platform_of(engine, game.plugins), game.zelmor_settings, game.session, console),
        ui_effects{engine, object_fields, game.zelmor_settings},
        lib_object{engine, object_fields, ui_effects, game.zelmor_settings},
        dev_tools{engine, game.zelmor_settings, screen_origin, utils},
        global{game},
        lib_ads_utils{engine, utils, game.zelmor_settings},
        parental_gate(std::make_unique<services::ParentalGate>(game)) {}

  // Declared first, so it is destroyed after the other modules.
  std::unique_ptr<TrunelLib::LocaleHelper> LocaleHelper;
  shell::Console console;
  shell::Utils utils;
  // Stands before lib_languages, which is given a raw pointer to it, and so is destroyed after it.
  std::unique_ptr<services::LibNotification> lib_notification;
  std::unique_ptr<services::LibSingular> lib_singular;
  std::unique_ptr<shell::LibLanguages> lib_languages;
  std::unique_ptr<shell::StartModules> start_modules;
  std::unique_ptr<shell::Main> main;
  std::unique_ptr<shell::LibSystemUi> lib_system_ui;
  std::unique_ptr<shell::LibOverlay> lib_overlay;
  shell::ScreenOrigin screen_origin;
  shell::FilterEffects filter_effects;
  // ui_effects and lib_object are both built with this object, so it has to come before them.
  shell::ObjectFields object_fields;
  shell::UiEffects ui_effects;
  shell::LibObject lib_object;
  shell::DevTools dev_tools;
  // Stands before helper, whose sound callback reads global.soundOn.
  scripts::Global global;
  std::unique_ptr<TrunelLib::Helper> helper;
  lib_ads::AdapterModules lib_ads_modules;
  lib_ads::LibAdsUtils lib_ads_utils;
  std::unique_ptr<services::ParentalGate> parental_gate;
  // Stands before lib_ads, whose can_display_ads callback holds a reference to this object.
  std::unique_ptr<services::LibCmp> lib_cmp;
  std::unique_ptr<shell::AdsCore> lib_ads = std::make_unique<shell::AdsCoreStandIn>();
  std::shared_ptr<lib_ads::SimulatedAds> simulated_ads;
  std::unique_ptr<services::LibCrosspromoIcon> lib_crosspromo_icon;
  std::unique_ptr<services::LibCrosspromoV3> lib_crosspromo_v3;
  std::unique_ptr<services::LibGdprNotice> lib_gdpr_notice;
  std::unique_ptr<services::LibRemoteConfig> lib_remote_config;
  std::shared_ptr<services::RemoteConfig> remote_config;
  std::unique_ptr<engine::ParticleLibrary> Particles;
  std::unique_ptr<scripts::effects::Presets> effect_presets;
  std::unique_ptr<scripts::SkeletonCustomer> skeleton_customer;
  std::unique_ptr<scripts::SkeletonGardener> skeleton_gardener;
};

// The settings are built before modules_, because the constructor of Modules hands them to several
// members. The references that follow are bound to objects inside modules_, so they must come
// after it. Str starts as the English table.
Game::Game(engine::Engine& engine, std::string edition)
    : engine(engine),
      plugins(engine.plugins()),
      zelmor_settings(shell::build_settings(shell::settings_context(engine, known_edition(engine, edition)))),
      Str(shell::languages::EN()),
      modules_(std::make_unique<Modules>(*this, engine)),
      LocaleHelper(modules_->LocaleHelper),
      console(modules_->console),
      utils(modules_->utils),
      lib_notification(modules_->lib_notification),
      lib_singular(modules_->lib_singular),
      lib_languages(modules_->lib_languages),
      start_modules(modules_->start_modules),
      main(modules_->main),
      lib_system_ui(modules_->lib_system_ui),
      lib_overlay(modules_->lib_overlay),
      screen_origin(modules_->screen_origin),
      filter_effects(modules_->filter_effects),
      object_fields(modules_->object_fields),
      ui_effects(modules_->ui_effects),
      lib_object(modules_->lib_object),
      dev_tools(modules_->dev_tools),
      global(modules_->global),
      helper(modules_->helper),
      lib_ads_modules(modules_->lib_ads_modules),
      lib_ads_utils(modules_->lib_ads_utils),
      parental_gate(modules_->parental_gate),
      lib_cmp(modules_->lib_cmp),
      lib_ads(modules_->lib_ads),
      simulated_ads(modules_->simulated_ads),
      lib_crosspromo_icon(modules_->lib_crosspromo_icon),
      lib_crosspromo_v3(modules_->lib_crosspromo_v3),
      lib_gdpr_notice(modules_->lib_gdpr_notice),
      lib_remote_config(modules_->lib_remote_config),
      remote_config(modules_->remote_config),
      Particles(modules_->Particles),
      effect_presets(modules_->effect_presets),
      skeleton_customer(modules_->skeleton_customer),
      skeleton_gardener(modules_->skeleton_gardener) {
  // Written into the engine's own system information, so code that asks the engine for the version
  // gets the game's.
  auto& device = engine.system().mutableInfo();
  device.appVersionString = kAppVersion;
  device.build = kAppBuild;
  // Release runs print nothing at all, the game's plain lines included.
  engine.log().setMuted(!shell::is_true(zelmor_settings, "debug"));
  // What the platform reports of the application.
  auto& profile = engine.system().mutableInfo();
  profile.appName = "Plantivo";
  // An edition without a "sku" setting gets an empty package name.
  profile.packageName = shell::text_or(zelmor_settings, "sku", "");
  // The references are bound by now, so the steps from here on can take the whole game.
  start_modules = std::make_unique<GameStartModules>(*this);
  lib_ads::define_zelmor_module(*this);
  lib_ads::adapters::define_network_modules(*this);
  services::install_device_plugins(*this);
  lib_ads::adapters::install_simulated_networks(*this);
}

// Defined here, where Modules is a complete type, which destroying modules_ needs.
Game::~Game() = default;

lib_ads::LibAdsV2& Game::load_lib_ads() {
  if (auto* core = dynamic_cast<lib_ads::LibAdsV2*>(lib_ads.get())) return *core;
  simulated_ads = lib_ads::define_simulated_modules(*this);
  auto core = std::make_unique<lib_ads::LibAdsV2>(*this);
  // Taken before the move below, which leaves core empty.
  auto& ref = *core;
  auto& consent = load_lib_cmp();
  // Consent is asked at each call, so an answer that changes later counts without rebuilding the
  // core. The captured reference holds because lib_cmp outlives lib_ads.
  ref.can_display_ads = [&consent] { return consent.can_display_ads(); };
  lib_ads = std::move(core);
  return ref;
}

shell::LinkGate& Game::link_gate() { return *parental_gate; }
shell::PopupState& Game::popup_state() { return global; }

// With "push_notifications" on, the notification module is made first so that its pointer can be
// passed in. Otherwise the pointer is null unless something else has loaded that module. It is
// read once: loading notifications later does not change what was passed here.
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

// load_lib_ads() calls this too, so the consent module exists from then on at the latest.
services::LibCmp& Game::load_lib_cmp() {
  if (!lib_cmp) lib_cmp = std::make_unique<services::LibCmp>(*this);
  return *lib_cmp;
}

services::LibGdprNotice& Game::load_lib_gdpr_notice() {
  if (!lib_gdpr_notice) {
    lib_gdpr_notice = std::make_unique<services::LibGdprNotice>(*this);
    // Runs once, on the first load. The module is already stored, so a call back into this
    // function from init() returns it and does not build a second one.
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
    // The callback reads soundOn each time it is called, so a switch of the sound setting is seen
    // without a new helper.
    helper = std::make_unique<TrunelLib::Helper>(engine, [this] { return global.soundOn; });
    // The helper is stored before it starts, so saveAttribute() and loadAttribute() already reach
    // it if start() leads to them.
    helper->start(global);
  }
  return *helper;
}

void Game::saveAttribute(const std::string& key, const nlohmann::json& value) {
  // Does not load the helper itself: a value saved before load_helper() is dropped, with a log
  // line that shows only when the "debug" setting is on.
  if (!helper) {
    engine.log().print("saveAttribute before the toolkit is loaded: " + key + " is not saved");
    return;
  }
  helper->saveAttribute(key, value);
}

nlohmann::json Game::loadAttribute(std::string_view key, const nlohmann::json& fallback) const {
  // Before load_helper() the caller gets its fallback back, just as if nothing had been saved, and
  // no line is logged.
  return helper ? helper->loadAttribute(key, fallback) : fallback;
}

engine::ParticleLibrary& Game::particles() {
  // Built from the engine alone, unlike the presets below, which take the whole game.
  if (!Particles) Particles = std::make_unique<engine::ParticleLibrary>(engine);
  return *Particles;
}

scripts::effects::Presets& Game::particle_presets() {
  if (!effect_presets) effect_presets = std::make_unique<scripts::effects::Presets>(*this);
  return *effect_presets;
}

}  // namespace game
