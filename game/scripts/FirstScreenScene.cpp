/*
 * Builds the title screen and runs its visit from the first touch to the change of scene. create
 * lays out the pictures and buttons, whose presses all arrive in buttonListener as action names.
 * The flag scene_change ties the rest together: show clears it, the first "play" sets it, and the
 * consent button reads it to know whether it may still react. Services started in show are ended
 * in hide, so each visit sets them up again.
 */
#include "game/scripts/FirstScreenScene.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"
#include "game/services/lib_cmp.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/services/lib_crosspromo_v3_panel.h"
#include "game/services/parental_gate.h"
#include "game/services/privacy_page.h"
#include "game/shell/fields.h"
#include "game/shell/lib_languages.h"
#include "game/shell/utils.h"

namespace scripts {

void FirstScreenScene::create(const engine::SceneEvent&) {
  auto& stage = engine().stage();
  const auto& settings = game.zelmor_settings;
  const auto& g = game.load_helper().geometry;
  // Nothing on the title moves until it is touched: the whole view draws from one picture.
  view->cached = true;
  auto bg = stage.newImageRect(view.get(), "images/FS/bg.png", 704, 360);
  bg->x = g.centerX;
  bg->y = g.centerY;
  bg->name = "background";

  // The logo sends the same "play" action as the button below, so both pass through the
  // scene_change check in buttonListener and cannot start two transitions.
  auto logo = Common::createButton(*this, "images/FS/splash_logo.png", "play", g.left + 240, g.top + 95);
  logo->name = "title";  // the game's title logo, a play button too
  auto backdrop = stage.newImage(view.get(), "images/FS/crosspromotion_bg.png");
  backdrop->x = g.centerX;
  backdrop->y = g.bottom - 143;

  // The two sound buttons share one position and one action. showSoundButtons keeps exactly one of
  // them visible, so they look like a single switch.
  soundOn = Common::createButton(*this, "images/FS/button_full_version_11.png", "toggle-sound", g.left + 150,
                                 g.bottom - 48);
  soundOn->name = "sound_on";
  soundOff = Common::createButton(*this, "images/FS/button_full_version_12.png", "toggle-sound", g.left + 150,
                                  g.bottom - 48);
  soundOff->name = "sound_off";
  Common::createButton(*this, "images/FS/button_play.png", "play", g.right - 160, g.bottom - 80);

  if (!shell::is_true(settings, "hide_privacy_button")) {
    auto privacy = stage.newImageRect(view.get(), "images/menu/privacy_policy.png", 72, 13);
    privacy->name = "privacy";
    privacy->x = g.centerX - 90;
    privacy->y = g.bottom - 12;
    // The page opens on Began, so one press asks once; later phases of the touch are only consumed
    // by the true result.
    privacy->addTouchListener([this](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Began) openPrivacyPage();
      return true;
    });
  }

  auto crossPromotion = stage.newGroup(view.get());
  crossPromotion->name = "crosspromotion";
  auto caption = stage.newImageRect(crossPromotion.get(), "images/menu/crosspromotion_bg_2.png", 107, 37);
  caption->x = g.centerX;
  caption->y = backdrop->y + 100;
  // The more-games button needs ads on, cross promotion not hidden and no full version. Otherwise
  // moreGamesButton_ stays null, which hide has to allow for.
  if (shell::is_true(settings, "showAds") && !shell::is_true(settings, "hide_crosspromo") &&
      !shell::is_true(settings, "full_version")) {
    moreGamesButton_ = game.load_lib_crosspromo_v3().new_crosspromo_button();
    view->insert(moreGamesButton_->group());
  }

  std::string version = shell::text_or(settings, "app_version", "");
  const auto platform = shell::text_or(settings, "targetPlatform", "");
  // Appends the first letter of the target platform: "1.2" with "android" reads "1.2.a". An empty
  // setting must be excluded, or the label would end in a bare dot.
  if (platform != "tressolani" && !platform.empty()) version += "." + platform.substr(0, 1);
  engine::TextOptions label;
  label.text = version;
  label.fontSize = 8;
  // The text is made before it is placed because its position depends on its measured size: with a
  // width of 30 its centre lies 17 units from the left edge.
  auto text = stage.newText(view.get(), label);
  text->name = "version";
  // Its bottom-left corner 2 units from the left edge, on the bottom edge.
  text->x = g.left + 2 + text->width() / 2;
  text->y = g.bottom - text->height() / 2;
}

// Takes the state from Global rather than keeping a copy, so it has to be called after every
// change of the sound setting and at each show.
void FirstScreenScene::showSoundButtons() {
  soundOn->isVisible = game.global.soundOn;
  soundOff->isVisible = !game.global.soundOn;
}

// The Will phase resets the flags and the sound switch before the title is visible; music and
// consent wait for Did.
void FirstScreenScene::show(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    scene_change = false;
    bubbleSelected = false;
    showSoundButtons();
    if (!shell::is_true(game.zelmor_settings, "hide_gdpr_notice")) game.load_lib_gdpr_notice();
    return;
  }
  game.utils.logScreen(engine().scenes().getSceneName("current"));
  backReady = true;
  // Music that is still playing on its channel is left alone, so coming back to the title does not
  // start the track over.
  if (!engine().audio().isChannelPlaying(TrunelLib::AudioUtils::MusicChannel)) {
    engine::PlayOptions music;
    music.channel = TrunelLib::AudioUtils::MusicChannel;
    music.loops = -1;
    game.load_helper().AudioUtils.playSound(game.global.soundPath("bg_music_garden"), music);
  }
  services::CmpOptions consent;
  consent.display_consent = true;
  consent.settings_button = true;
  consent.button_def.group = view;
  // Evaluated when the button asks, not now: once "play" has set scene_change, the consent button
  // is disabled for the rest of the visit.
  consent.button_def.check_enabled = [this] { return !scene_change; };
  consent.button_def.on_began = [this](const engine::TouchEvent&) {
    game.load_helper().AudioUtils.playSound(game.global.soundPath("snd_generic"));
  };
  consent.callback = [this](const nlohmann::json& event) { game.utils.print_r(event, "init complete:"); };
  game.load_lib_cmp().init(std::move(consent));
}

void FirstScreenScene::hide(const engine::SceneEvent& event) {
  if (event.phase == engine::ScenePhase::Will) {
    backReady = false;
    releaseRes();
    // The button is destroyed explicitly before the pointer is dropped, and the null check covers
    // a title built without one.
    if (moreGamesButton_) moreGamesButton_->destroy();
    moreGamesButton_.reset();
  } else {
    // Pairs with the init in show, which runs again at the next visit.
    game.load_lib_cmp().destroy();
  }
}

void FirstScreenScene::destroy(const engine::SceneEvent&) {
  // Tests the member instead of calling the loader used in create, so that tearing down the scene
  // does not load the library just to destroy it.
  if (game.lib_crosspromo_v3) game.lib_crosspromo_v3->destroy();
}

bool FirstScreenScene::buttonListener(const ButtonEvent& event) {
  if (event.action == "play") {
    if (!scene_change) {
      scene_change = true;
      engine().scenes().gotoScene("scripts.TakeAnOrderScene", {.effect = "crossFade", .time = 250});
    }
  } else if (event.action == "toggle-sound") {
    game.global.toggleSounds();
    showSoundButtons();
    // The switch has to work repeatedly within one visit, so its clicked flag is cleared after
    // each press; "play" leaves its flag as it is. A target that is not a KitButton gives a null
    // cast and is skipped.
    if (auto* button = dynamic_cast<KitButton*>(event.target)) button->clicked = false;
  }
  return true;
}

void FirstScreenScene::openPrivacyPage() {
  // The callback captures the engine and not the scene, so it does not depend on the title still
  // existing when the gate is passed.
  auto* engine_ptr = &engine();
  game.parental_gate->show_dialog({.success_callback = [engine_ptr] {
    services::confirm_privacy_page(*engine_ptr, services::kPrivacyPageUrl);
  }});
}

void FirstScreenScene::onBackPressed() {
  // One question at a time: a back press while it is open leaves it as it is.
  if (exitQuestionOpen_) return;
  using shell::table_text;
  auto& engine_ref = engine();
  const auto& table = game.curr_lang;
  exitQuestionOpen_ = true;
  engine_ref.alerts().show(table_text(table, "native_confirm", "Confirmation"),
                           table_text(table, "native_do_exit", "Do you really want to exit?"),
                           {table_text(table, "native_yes", "Yes"), table_text(table, "native_no", "No")},
                           [this, &engine_ref](int index) {
                             // Cleared for either answer, otherwise a "No" would block every later
                             // back press. Answers count from 1 in the order of the list, so 1 is
                             // "Yes".
                             exitQuestionOpen_ = false;
                             if (index == 1) engine_ref.requestExit();
                           });
}

}  // namespace scripts
