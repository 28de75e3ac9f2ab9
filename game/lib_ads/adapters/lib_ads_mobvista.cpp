/*
 * Passes the game's interstitial, skippable video and rewarded video requests to the native
 * Mobvista plugin. init starts the SDK once per adapter and then begins listening; loads carry the
 * hook's sid, while showing an interstitial or a skippable video names no placement. The rewarded
 * show is the strict one: it needs two ids and a positive readiness answer from the plugin before
 * it calls anything.
 */
#include "game/lib_ads/adapters/lib_ads_mobvista.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsMobvista::LibAdsMobvista(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "MobvistaEvent", "MOBVISTA NATIVE ADS EVENT:"},
                       Translations::standard().drop("banner")) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsMobvista::init(const json& init_params) {
  debug("init");
  // The flag is set before pid is read, so a first call without a pid still uses up the start, and
  // a later call that has one returns here.
  if (initialized) return;
  log("init");
  initialized = true;
  const json pid = hook_field(init_params, "pid");
  if (!pid.is_null() && plugin()) {
    const auto& utils = game_.lib_ads_utils;
    call("init", json::array({pid, shell::text_or(settings(), "mobvista_app_key", ""), utils.gdpr_consent,
                              utils.gdpr_request}));
  }
  listen();
}

void LibAdsMobvista::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"sid"}, "interstitial_load", "load_interstitial");
}

void LibAdsMobvista::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  call("show_interstitial");
}

void LibAdsMobvista::load_video(const json& hook) {
  // The plugin's plain load_video is the rewarded one, so skippable videos must go to
  // load_skippable_video.
  relay_ids("load_video", hook, {"sid"}, "video_load", "load_skippable_video");
}

bool LibAdsMobvista::show_video(const json&) {
  debug("show_video");
  log("video_show");
  // The result tells whether a plugin was there to ask, not whether a video was loaded or shown.
  if (!plugin()) return false;
  call("show_skippable_video");
  return true;
}

void LibAdsMobvista::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"sid"}, "rewarded_load", "load_video");
}

void LibAdsMobvista::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  const json tid = hook_field(hook, "tid"), sid = hook_field(hook, "sid");
  // Readiness is tested last, so a hook without tid or sid costs no plugin query. The
  // rewarded_show log line is already written by then and counts attempts.
  if (plugin() && !tid.is_null() && !sid.is_null() && is_rewarded_video_ready(hook))
    call("show_video", json::array({tid, sid}));
}

bool LibAdsMobvista::is_rewarded_video_ready(const json& hook) {
  debug("is_rewarded_video_ready");
  const json sid = hook_field(hook, "sid");
  const bool ready = !sid.is_null() && is_yes(call("is_video_loaded", json::array({sid})));
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

std::shared_ptr<engine::Group> LibAdsMobvista::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  game_.utils.print_r(test_entry(), "mobvista test params");
  const json interstitial = test_params("interstitial_params"), video = test_params("video_params"),
             rewarded = test_params("rewarded_video_params");
  // The buttons are pressed after test() has returned, so they hold their own copies of the
  // records. The interstitial record serves for the start because it carries the app's pid.
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  add_interstitial_rows(panel, interstitial);
  panel.add("Interstitial Ready", [this](auto&) {
    debug(std::string("interstitial ready: ") + yes_no(is_yes(call("is_interstitial_loaded"))));
  });
  panel.add("Load Video", [this, video](auto&) { load_video(video); });
  panel.add("Show Video", [this, video](auto&) { show_video(video); });
  panel.add("Video Ready", [this](auto&) {
    debug(std::string("skippable video ready: ") + yes_no(is_yes(call("is_skippable_video_loaded"))));
  });
  add_rewarded_rows(panel, rewarded);
  return panel.group();
}

}  // namespace lib_ads::adapters
