/*
 * Starts the game in two stages and routes the back key afterwards. The constructor wires what the
 * modules need and leaves the rest to a timer. start then loads the session and sets up the
 * services, and main_entry builds the overlay and the helpers before it enters the first scene.
 * The order matters, since main_entry changes session values that start has loaded.
 */
#include "game/shell/Main.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/LocaleHelper.h"
#include "game/shell/fields.h"
#include "game/shell/lib_languages.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/lib_system_ui.h"
#include "game/shell/refPointConversions.h"
#include "game/shell/session.h"
#include "game/shell/shader_outline_text.h"
#include "game/shell/utils.h"

namespace shell {

Main::Main(game::Game& game)
    : game_(game), log_(game.engine.log(), game.engine.clock(), game.zelmor_settings, "MAIN") {
  auto& engine = game.engine;
  game.start_modules->register_scenes();
  game.lib_object.set_audio(&engine.audio());
  // Read from the session at each call, so a sound setting changed later takes effect without
  // setting the switch again.
  game.lib_object.set_sound_switch([&game] { return is_true(game.session, "sound"); });
  install_text_offset(engine);
  game.lib_system_ui = std::make_unique<LibSystemUi>(
      engine, game.zelmor_settings,
      DebugLog(engine.log(), engine.clock(), game.zelmor_settings, "LIB_SYSTEM_UI"));
  // Nothing else runs the start, so it runs exactly once.
  start_timer_ = engine.timers().performWithDelay(kStartDelayMs, [this]() { start(); });
}

Main::~Main() {
  // Both the timer and the key listener capture this. The listener exists only once start has run,
  // hence the check.
  game_.engine.timers().cancel(start_timer_);
  if (key_listener_) game_.engine.events().removeKeyListener(key_listener_);
}

void Main::start() {
  auto& engine = game_.engine;
  const auto& settings = game_.zelmor_settings;
  // Outside debug the log is muted before the rest of the start runs.
  if (!is_true(settings, "debug")) engine.log().setMuted(true);
  engine.audio().setSessionMixMode("ambient");
  game_.filter_effects.define(outline_text_effect());
  game_.LocaleHelper = std::make_unique<TrunelLib::LocaleHelper>(engine);

  game_.font = {{"regular", "FredokaOne-Regular.ttf"}};
  game_.start_modules->publish_particles();
  engine.scenes().removeOnSceneChange = true;
  game_.xPoints = {5, 150, 200, 5, -250, -180, 5};
  game_.yPoints = {5, -45, 100, 5, -150, 55, 5};

  key_listener_ = engine.events().addKeyListener([this](const engine::KeyEvent& e) { return on_key(e); });
  game_.utils.handleErrors();
  game_.suffix = game_.utils.getSuffix().suffix;

  load_session(game_.utils, game_.session, settings, engine.clock(), engine.log());

  if (!is_true(settings, "disable_remote_config")) game_.start_modules->get_remote_config();
  if (is_true(settings, "nativeBuild") && is_true(settings, "singular_enabled"))
    game_.start_modules->init_singular();
  state_ = State::Started;
  main_entry();
}

void Main::main_entry() {
  auto& engine = game_.engine;
  const auto& settings = game_.zelmor_settings;
  log_("EXECUTE_MAIN");
  // The letterbox clamps the screen origin before the toolkit computes its geometry from it.
  game_.lib_overlay = std::make_unique<LibOverlay>(engine, settings, game_.screen_origin);
  game_.load_helper();
  game_.BackgroundWidth = 704;
  game_.BackgroundHeight = 360;
  if (is_true(settings, "showAds")) {
    game_.utils.init_google_analytics();
    game_.utils.init_firebase_analytics();
  }
  game_.start_modules->load_lib_ads();
  if (is_true(settings, "use_device_language")) {
    // The index loaded with the session is dropped first, so that a saved language does not stand
    // in the way of the device's.
    game_.session.erase("language_index");
    game_.load_lib_languages().set_language();
  }
  game_.session["notifications"] = is_true(settings, "push_notifications");
  state_ = State::Entered;
  // Comes last, when the overlay, the helpers and the session are ready for the scene.
  engine.scenes().gotoScene(kFirstScene);
}

// Only the press counts, not the release, and only on the platforms tested below. Returning false
// leaves the key unhandled.
bool Main::on_key(const engine::KeyEvent& event) {
  // A modal layer that holds the key handles it itself.
  if (game_.KEY_EVENT_BLOCKED) {
    log_("KEY_EVENT_BLOCKED");
    return false;
  }
  auto& system = game_.engine.system();
  const bool simulator = system.isSimulator();
  const bool back =
      event.keyName == "back" || (simulator && (event.keyName == "q" || event.keyName == "escape"));
  if (event.phase != engine::KeyPhase::Down || !back) return false;
  const auto& platform = system.platform();
  if (!(simulator || platform == "android" || platform == "winphone")) return false;

  auto& scenes = game_.engine.scenes();
  // An open overlay gets the key before the scene beneath it. With neither present the key is
  // still reported as handled.
  engine::Scene* target = scenes.overlay() ? scenes.overlay() : scenes.current();
  if (target) game_.start_modules->back_pressed(*target);
  return true;
}

// The first call creates Main and thereby schedules the start; later calls return the same object
// and start nothing.
Main& load_main(game::Game& game) {
  if (!game.main) game.main = std::make_unique<Main>(game);
  return *game.main;
}

}  // namespace shell
