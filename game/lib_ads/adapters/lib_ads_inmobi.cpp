/*
 * Turns ad hooks into InMobi plugin calls, with the hook's `pid` as the key of a placement. The
 * constructor picks the plugin and its debug mode; init hands over the account id and consent,
 * then starts listening for plugin events. Loads pass their ids on through frame helpers, while a
 * rewarded show first asks the plugin whether that placement is loaded. The test panel drives the
 * same members with the ids from the test settings.
 */
#include "game/lib_ads/adapters/lib_ads_inmobi.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsInmobi::LibAdsInmobi(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "InMobiEvent", "INMOBI ADS EVENT:"}, Translations::standard()) {
  choose_plugin();
  set_debug_mode();
}

// The parameters are ignored, since the account id comes from the settings. The flag is set before
// the plugin check, so a first call without a plugin still counts as the one start and still
// begins listening.
void LibAdsInmobi::init(const json&) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  if (plugin()) {
    // The SDK takes GDPR as a number and the age restriction always on.
    const int gdpr = game_.lib_ads_utils.gdpr_request ? 1 : 0;
    debug("gdpr: " + std::to_string(gdpr));
    debug("age restricted: true");
    // Positional arguments: account id, consent, GDPR number, age restriction. A request without
    // consent goes out as [id, false, 1, true].
    call("init", json::array({hook_field(settings(), "inmobi_account_id"), game_.lib_ads_utils.gdpr_consent,
                              gdpr, true}));
  }
  listen();
}

void LibAdsInmobi::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"pid"}, "interstitial_load", "load_interstitial");
}

void LibAdsInmobi::show_interstitial(const json& hook) {
  debug("show_interstitial");
  // Logged ahead of the `pid` check, so a show without a placement is recorded although nothing
  // reaches the plugin.
  log("interstitial_show");
  const json placement = hook_field(hook, "pid");
  if (!placement.is_null()) call("show_interstitial", json::array({placement}));
}

void LibAdsInmobi::load_banner(const json& hook) {
  debug("load_banner");
  if (json args = banner_ids(hook, {"pid"}); !args.is_null()) call_or_note("load_banner", args);
}

void LibAdsInmobi::hide_banner(const json&) {
  debug("hide_banner");
  call_or_note("hide_banner");
}

void LibAdsInmobi::show_banner(const json&) {
  debug("show_banner");
  call_or_note("show_banner");
}

void LibAdsInmobi::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"pid"}, "rewarded_load", "load_video");
}

void LibAdsInmobi::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  const json placement = hook_field(hook, "pid");
  if (!placement.is_null() && is_rewarded_video_ready(hook)) call("show_video", json::array({placement}));
}

bool LibAdsInmobi::is_rewarded_video_ready(const json& hook) {
  debug("is_rewarded_video_ready");
  const json placement = hook_field(hook, "pid");
  // A missing `pid` short-circuits to false, and the plugin is not asked.
  return ready_answer(!placement.is_null() && is_yes(call("is_video_loaded", json::array({placement}))));
}

std::shared_ptr<engine::Group> LibAdsInmobi::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  panel.add("Init", [this](auto&) { init(); });
  panel.gap();
  // One set of test ids per kind, and a second where the test placements hold one.
  for (const char* suffix : {"", "_2"}) {
    const json params = test_params(std::string("interstitial_params") + suffix);
    if (*suffix && params.empty()) continue;
    const std::string n = *suffix ? " 2" : "";
    add_interstitial_rows(panel, params, params, n);
    // The parameters are captured by value because the button outlives this loop pass. Without a
    // `pid` the query still goes out, with an empty argument list.
    panel.add("Interstitial ready" + n, [this, params](auto&) {
      const json placement = hook_field(params, "pid");
      const json args = placement.is_null() ? json::array() : json::array({placement});
      debug(std::string("interstitial ready: ") + yes_no(is_yes(call("is_interstitial_loaded", args))));
    });
    panel.gap();
  }
  for (const char* suffix : {"", "_2"}) {
    const json params = test_params(std::string("rewarded_video_params") + suffix);
    // Just the "_2" set is skipped when empty; the first set gets its rows regardless.
    if (*suffix && params.empty()) continue;
    const std::string n = *suffix ? " 2" : "";
    add_rewarded_rows(panel, params, n);
    panel.gap();
  }
  return panel.group();
}

}  // namespace lib_ads::adapters
