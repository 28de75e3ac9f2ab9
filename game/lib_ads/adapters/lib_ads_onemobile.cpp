/*
 * Passes interstitial and banner requests to the native OneMobile plugin. Both kinds of load need
 * the hook's pid and sid together and stop silently when one is missing; the show and hide methods
 * then work without ids. The event table leaves out rewarded videos, which this adapter does not
 * offer.
 */
#include "game/lib_ads/adapters/lib_ads_onemobile.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsOnemobile::LibAdsOnemobile(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "OnemobileEvent", "ONEMOBILE ADS EVENT:", false, true},
                       Translations::standard().drop("rewardedVideo")) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsOnemobile::init(const json& init_params) { init_with_app_id(init_params); }

void LibAdsOnemobile::load_interstitial(const json& hook) {
  debug("load_interstitial");
  const json pid = hook_field(hook, "pid"), sid = hook_field(hook, "sid");
  // The check comes before the log line, so interstitial_load counts just those loads that had
  // both ids.
  if (pid.is_null() || sid.is_null()) return;
  log("interstitial_load");
  call("load_interstitial", json::array({pid, sid}));
}

void LibAdsOnemobile::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  call("show_interstitial");
}

void LibAdsOnemobile::load_banner(const json& hook) {
  debug("load_banner");
  const json pid = hook_field(hook, "pid"), sid = hook_field(hook, "sid");
  if (pid.is_null() || sid.is_null()) return;
  log("banner_load");
  // The plugin takes these four by position. A hook with pid "test-om-site" and sid
  // "test-om-banner" and nothing else sends those two followed by "top" and "small".
  call("load_banner",
       json::array({pid, sid, hook_text(hook, "yAlign", "top"), hook_text(hook, "size", "small")}));
}

void LibAdsOnemobile::show_banner(const json&) { relay("show_banner", "", "show_banner"); }

void LibAdsOnemobile::hide_banner(const json&) { relay("hide_banner", "", "hide_banner"); }

std::shared_ptr<engine::Group> LibAdsOnemobile::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  game_.utils.print_r(test_entry(), "onemobile test params");
  const json interstitial = test_params("interstitial_params"), banner = test_params("banner_params");
  // The interstitial record doubles as the start-up record, as the onemobile test entry has no
  // init_params.
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  add_banner_rows(panel, banner);
  add_interstitial_rows(panel, interstitial);
  return panel.group();
}

}  // namespace lib_ads::adapters
