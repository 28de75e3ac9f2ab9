/*
 * Passes interstitial, banner and rewarded video requests to the native myTarget plugin. The start
 * needs no ids, just the two consent values, and happens once per adapter. Loads are keyed by the
 * hook's sid, while the show and hide methods ignore their hook and act on what was loaded before.
 * Rewarded readiness comes from a flag held on this side, without a question to the plugin.
 */
#include "game/lib_ads/adapters/lib_ads_mytarget.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsMytarget::LibAdsMytarget(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "MyTargetEvent", "MYTARGET ADS EVENT:"}, Translations::standard()) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsMytarget::init(const json&) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  // Consent is read at this moment. A second init returns above, so later changes to these values
  // do not reach the plugin through here.
  call("init", json::array({game_.lib_ads_utils.gdpr_consent, game_.lib_ads_utils.gdpr_request}));
  listen();
}

void LibAdsMytarget::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"sid"}, "interstitial_load", "load_interstitial");
}

void LibAdsMytarget::show_interstitial(const json&) {
  relay("show_interstitial", "interstitial_show", "show_interstitial");
}

void LibAdsMytarget::load_banner(const json& hook) {
  debug("load_banner");
  // A null from banner_ids means there is nothing to load, and the plugin is not called.
  if (json args = banner_ids(hook, {"sid"}); !args.is_null()) call_or_note("load_banner", args);
}

void LibAdsMytarget::hide_banner(const json&) {
  debug("hide_banner");
  call_or_note("hide_banner");
}

void LibAdsMytarget::show_banner(const json&) {
  debug("show_banner");
  call_or_note("show_banner");
}

void LibAdsMytarget::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"sid"}, "rewarded_load", "load_video");
}

void LibAdsMytarget::show_rewarded_video(const json&) { show_preloaded_video(); }

bool LibAdsMytarget::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  // The hook is ignored, so the answer is the same whichever sid the caller asks about.
  return ready_answer(rewarded_video_preloaded);
}

std::shared_ptr<engine::Group> LibAdsMytarget::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json banner = test_params("banner_params"), interstitial = test_params("interstitial_params"),
             rewarded = test_params("rewarded_video_params");
  panel.add("Init", [this](auto&) { init(); });
  panel.gap();
  add_banner_rows(panel, banner);
  panel.gap();
  add_interstitial_rows(panel, interstitial);
  panel.gap();
  add_rewarded_rows(panel, rewarded);
  return panel.group();
}

}  // namespace lib_ads::adapters
