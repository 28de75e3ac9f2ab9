/*
 * Drives interstitials and rewarded videos through a native plugin, with zones taken from the
 * hook's "sid". Start-up happens once, with the app id, the zone list and the consent values, and
 * ends by listening for the plugin's events. Loads and shows then go out as plugin calls, and the
 * outcomes come back through the translation table, where the start-up row leads to the test mode
 * being set.
 */
#include "game/lib_ads/adapters/lib_ads_adcolony.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// No banners; the plugin's start-up report only sets the test mode again.
Translations adcolony_translations() {
  // The "init" row gives on_translated a row whose type it can test when the start-up report
  // arrives.
  return Translations::standard().drop("banner").set({"init", "success", "", "", ""});
}

}  // namespace

LibAdsAdcolony::LibAdsAdcolony(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "AdColonyEvent", "ADCOLONY ADS EVENT:"}, adcolony_translations()) {
  choose_plugin();
  set_debug_mode();
}

bool LibAdsAdcolony::ads_test_mode() const { return shell::is_true(settings(), "ads_test_mode"); }

json LibAdsAdcolony::zone_list(const json& sid) {
  // A value that is not text, such as a ready array, passes through unchanged.
  if (!sid.is_string()) return sid;
  json zones = json::array();
  const std::string text = sid.get<std::string>();
  std::size_t from = 0;
  // With "a,,b" the pieces start at 0, 2 and 3: "a" is kept, the empty one is skipped, "b" is
  // kept, then from becomes 5, past the size of 4, and the loop ends.
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    if (comma > from) zones.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return zones;
}

void LibAdsAdcolony::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  // Set before the ids are checked, so a call without "pid" or "sid" also uses up the one start.
  initialized = true;
  const json pid = hook_field(init_params, "pid");
  json zones = hook_field(init_params, "sid");
  if (!pid.is_null() && !zones.is_null()) {
    if (zones.is_string()) debug("Convert zones to table");
    zones = zone_list(zones);
    game_.utils.print_r(zones, "adcolony zones");
    if (plugin()) {
      const auto& utils = game_.lib_ads_utils;
      call("init", json::array({pid, zones, utils.gdpr_consent, utils.gdpr_request}));
      // On "itunes" the test mode waits for the plugin's start-up report, handled in
      // on_translated.
      if (shell::text_or(settings(), "targetPlatform", "") != "itunes") set_test_mode(ads_test_mode());
    }
  }
  listen();
}

void LibAdsAdcolony::load_interstitial(const json& hook) {
  debug("load_interstitial");
  const json zone = hook_field(hook, "sid");
  if (zone.is_null()) return;
  log("interstitial_load");
  call("load_interstitial", json::array({zone, hook_field(hook, "pid")}));
}

void LibAdsAdcolony::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  call("show_interstitial");
}

void LibAdsAdcolony::load_rewarded_video(const json& hook) {
  debug("load_rewarded_video");
  const json zone = hook_field(hook, "sid");
  if (zone.is_null()) return;
  log("rewarded_load");
  call("load_video", json::array({zone, hook_field(hook, "pid")}));
}

void LibAdsAdcolony::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  const json zone = hook_field(hook, "sid");
  // The readiness question is itself a plugin call, so it comes last, once a plugin and a zone are
  // known. It carries no zone.
  if (plugin() && !zone.is_null() && is_rewarded_video_ready(hook)) call("show_video", json::array({zone}));
}

bool LibAdsAdcolony::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  const bool ready = is_yes(call("is_video_loaded"));
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

void LibAdsAdcolony::set_test_mode(bool on) { call("set_test_mode", json::array({on})); }

void LibAdsAdcolony::on_translated(const EventRow* row, const json&) {
  // The row may be null, so it is tested before its type is read.
  if (row && row->type == "init") set_test_mode(ads_test_mode());
}

std::shared_ptr<engine::Group> LibAdsAdcolony::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  // The buttons run after this method has returned, so their handlers copy these values.
  const json init_params = test_params("init_params"), interstitial = test_params("interstitial_params"),
             rewarded = test_params("rewarded_video_params");
  panel.add("Init", [this, init_params](auto&) { init(init_params); });
  panel.gap();
  add_interstitial_rows(panel, interstitial);
  panel.add("Interstitial ready", [this](auto&) {
    if (plugin()) debug(std::string("Interstitial ready: ") + yes_no(is_yes(call("is_interstitial_loaded"))));
  });
  panel.gap();
  add_rewarded_rows(panel, rewarded);
  panel.gap();
  panel.add("Test mode ON", [this](auto&) { set_test_mode(true); });
  panel.add("Test mode OFF", [this](auto&) { set_test_mode(false); });
  return panel.group();
}

}  // namespace lib_ads::adapters
