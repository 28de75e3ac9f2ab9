/*
 * Passes interstitial, banner and rewarded video requests to the native StartApp plugin. The app
 * id given to init is the sole id in use, so the later calls carry no placement; a banner load
 * sends just its alignment. Rewarded readiness is asked of the plugin at the moment of the
 * question, and the rewarded show depends on that same answer.
 */
#include "game/lib_ads/adapters/lib_ads_startapp.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsStartapp::LibAdsStartapp(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "StartAppEvent", "STARTAPP ADS EVENT:", false, true},
                       Translations::standard()) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsStartapp::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  // A first start-up record without an app id leaves the SDK unstarted for the run.
  if (const json app_id = hook_field(init_params, "pid"); !app_id.is_null())
    call("init", json::array({app_id}));
  // Listening starts even when there was no app id and the SDK was not asked to start.
  listen();
}

void LibAdsStartapp::load_interstitial(const json&) {
  relay("load_interstitial", "interstitial_load", "load_interstitial");
}

void LibAdsStartapp::show_interstitial(const json&) {
  relay("show_interstitial", "interstitial_show", "show_interstitial");
}

void LibAdsStartapp::load_banner(const json& hook) {
  // A hook that names no yAlign sends ["top"].
  relay("load_banner", "banner_load", "load_banner", json::array({hook_text(hook, "yAlign", "top")}));
}

void LibAdsStartapp::hide_banner(const json&) { relay("hide_banner", "", "hide_banner"); }

void LibAdsStartapp::show_banner(const json&) { relay("show_banner", "", "show_banner"); }

void LibAdsStartapp::load_rewarded_video(const json&) {
  relay("load_rewarded_video", "rewarded_load", "load_video");
}

void LibAdsStartapp::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // The log line above comes before this test, so rewarded_show also counts attempts that found no
  // video ready.
  if (is_rewarded_video_ready(hook)) call("show_video");
}

bool LibAdsStartapp::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  return ready_answer(is_yes(call("is_video_loaded")));
}

std::shared_ptr<engine::Group> LibAdsStartapp::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  // The double braces make an object with the one key pid, the shape init reads. Without
  // startapp_test_app_id in the settings pid is null, and pressing Init then uses up the start
  // without calling the plugin's init.
  const json params = {{"pid", hook_field(settings(), "startapp_test_app_id")}};
  panel.add("Init", [this, params](auto&) { init(params); });
  panel.gap();
  // The rows get no records because these loads and shows need no placement ids.
  add_banner_rows(panel);
  panel.gap();
  add_interstitial_rows(panel);
  panel.add("Interstitial ready", [this](auto&) {
    debug(std::string("interstitial ready: ") + yes_no(is_yes(call("is_interstitial_loaded"))));
  });
  panel.gap();
  add_rewarded_rows(panel);
  return panel.group();
}

}  // namespace lib_ads::adapters
