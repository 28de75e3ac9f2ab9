/*
 * Plays interstitials and rewarded videos through a native plugin, with the hook's zone as the
 * only argument, or none when the hook lacks one. Start-up runs once and ends by listening for the
 * plugin's events, which the translation table turns into the game's own. Interstitial calls and
 * rewarded loads are simply relayed, while a rewarded show first asks the plugin whether a video
 * is loaded.
 */
#include "game/lib_ads/adapters/lib_ads_applovin.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// No banners; an interstitial is shown as "displayed"; a rewarded video fails with an error or by being
// cancelled.
Translations applovin_translations() {
  // Two of the dropped rows have a successor below: "displayed" stands in for "opened", and
  // "show_video_cancelled" for "show_video_aborted". The cancelled row ends in false, so the end
  // of playback is not reported as a success.
  return Translations::standard()
      .drop("banner")
      .drop("interstitial", "opened")
      .drop("rewardedVideo", "show_video_aborted")
      .set({"interstitial", "displayed", "interstitial_displayed", "interstitial_event", "displayed"})
      .set({"rewardedVideo", "show_video_cancelled", "rewarded_cancelled", "video_event", "playback_ended",
            false});
}

// The plugin's arguments for a hook: its zone as it stands (an empty text too), or none.
json zone(const json& hook) {
  // A "sid" of "abc" gives ["abc"], an empty text gives [""], and a missing or null one gives [].
  const json sid = hook_field(hook, "sid");
  return sid.is_null() ? json::array() : json::array({sid});
}

}  // namespace

LibAdsApplovin::LibAdsApplovin(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "ApplovinEvent", "APPLOVIN ADS EVENT:"}, applovin_translations()) {
  // Read once here, so a later change of the setting does not alter the panel that test builds.
  max_mode = shell::is_true(settings(), "applovin_max");
  choose_plugin();
  set_debug_mode();
}

// The parameters are ignored: the plugin is started with the consent values alone, and zones
// travel with the later calls.
void LibAdsApplovin::init(const json&) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  if (plugin()) {
    call("init", json::array({game_.lib_ads_utils.gdpr_consent, game_.lib_ads_utils.gdpr_request}));
    call("set_test_mode", json::array({shell::is_true(settings(), "ads_test_mode")}));
  }
  listen();
}

void LibAdsApplovin::load_interstitial(const json& hook) {
  relay("load_interstitial", "interstitial_load", "load_interstitial", zone(hook));
}

void LibAdsApplovin::show_interstitial(const json& hook) {
  relay("show_interstitial", "interstitial_show", "show_interstitial", zone(hook));
}

void LibAdsApplovin::load_rewarded_video(const json& hook) {
  relay("load_rewarded_video", "rewarded_load", "load_video", zone(hook));
}

void LibAdsApplovin::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // The question and the show use the same hook, so both name the same zone. The show is logged
  // before the check and so counts attempts.
  if (is_rewarded_video_ready(hook))
    call("show_video", zone(hook));
  else
    debug("Rewarded not ready");
}

bool LibAdsApplovin::is_rewarded_video_ready(const json& hook) {
  return ready_answer(is_yes(call("is_video_loaded", zone(hook))));
}

std::shared_ptr<engine::Group> LibAdsApplovin::test(double x, double y) {
  auto built = test_panel(x, y, 0);
  if (!built) return nullptr;
  auto& panel = *built;
  const json interstitial = test_params("interstitial_params"),
             rewarded = test_params("rewarded_video_params");
  panel.add("Init", [this](auto&) { init(); });
  panel.gap();
  add_interstitial_rows(panel, interstitial, interstitial);
  panel.add("is Interstitial Ready", [this, interstitial](auto&) {
    // Asked of the plugin directly, with the same zone that the panel's load button uses.
    const bool ready = is_yes(call("is_interstitial_loaded", zone(interstitial)));
    debug(std::string("interstitial ready: ") + yes_no(ready));
    raise("info_event", {{"interstitial_ready", yes_no(ready)}});
  });
  panel.gap();
  if (!max_mode) {
    // The default null hook makes zone() return an empty array, so the plugin is called without a
    // zone.
    panel.add("Load interstitial NO zone", [this](auto&) { load_interstitial(); });
    panel.gap();
  }
  panel.add("Load Rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show Rewarded", [this, rewarded](auto&) { show_rewarded_video(rewarded); });
  panel.add("is Rewarded Ready", [this, rewarded](auto&) {
    const bool ready = is_rewarded_video_ready(rewarded);
    debug(std::string("video ready: ") + yes_no(ready));
    raise("info_event", {{"rewarded_ready", yes_no(ready)}});
  });
  panel.gap();
  // Outside max mode the last button loads a rewarded video without a zone; in max mode its place
  // goes to the mediation debugger.
  if (!max_mode)
    panel.add("Load Rewarded NO zone", [this](auto&) { load_rewarded_video(); });
  else
    panel.add("Mediation Debugger", [this](auto&) { call("show_mediation_debugger"); });
  panel.gap();
  return panel.group();
}

}  // namespace lib_ads::adapters
