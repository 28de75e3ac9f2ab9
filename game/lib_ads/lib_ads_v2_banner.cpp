// The banner unit of the core: the banner waterfall, the hide and show requests of the game and of the
// core itself, the frame image behind the banner and the house banner, which stays off.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_house_banner.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

namespace {

constexpr double kBannerFrameWidth = 570, kBannerFrameHeight = 60;

}  // namespace

json* LibAdsV2::unit_record(const std::string& unit) {
  auto it = road_map.find(unit);
  if (it == road_map.end() || !it->contains("hooks") || !(*it)["hooks"].is_array() || (*it)["hooks"].empty())
    return nullptr;
  return &*it;
}

bool LibAdsV2::recently_failed(const json& hook) const {
  if (shell::is_true(hook, "success") || !hook.contains("last_try")) return false;
  return now() - to_number(hook["last_try"]).value_or(0) < constants.NO_FILL_RETRY_TIME;
}

bool LibAdsV2::show_banner(bool next, bool internal) {
  // One pass over the waterfall is a loop here, not a chain of calls: a hook that is passed over
  // moves on to the next position of the same pass.
  while (true) {
    if (!ad_unit_enabled("banner") || banners_disabled) {
      debug_("show_banner() - banners disabled");
      return false;
    }
    if (!first_open_checked_banner) {
      if (in_first_open_delay("banner", "fo_delay_banner")) return false;
      first_open_checked_banner = true;
    }
    if (!internal) keep_banner_hidden = false;
    if (keep_banner_hidden) return false;
    json& unit = road_map["banner"];
    json& hooks = unit["hooks"];
    show_banner_border(true, &hooks.front());
    if (!check_can_serve("banner")) return true;

    const int count = static_cast<int>(hooks.size());
    int counter = position_of(unit, "counter");
    if (counter == 0) next = true;
    if (next) {
      if (!advance_counter(unit, counter, count, "show banner")) {
        set_preload_timer("banner", constants.LOOP_RETRY_TIME);
        return false;
      }
    }
    json& hook = hooks[static_cast<std::size_t>(counter - 1)];
    const std::string p = shell::text_or(hook, "p", "");
    if (recently_failed(hook) || !provider_ready(p)) {
      next = true;
      internal = true;
      continue;
    }
    const auto lib = providers_data[p].lib;
    if (shell::text_or(hook, "ty", "") == "banner" && lib->load_banner) lib->load_banner(hook);
    return true;
  }
}

void LibAdsV2::hide_banner(bool destroy, bool internal) {
  debug_(std::string("hide_banner() ") + (destroy ? "true" : "false"));
  if (!internal) keep_banner_hidden = true;
  if (json* unit = unit_record("banner")) {
    const json hooks = (*unit)["hooks"];  // an adapter's answer may replace the road map under the loop
    for (const auto& hook : hooks) {
      auto it = providers_data.find(shell::text_or(hook, "p", ""));
      if (it == providers_data.end() || !it->second.lib) continue;
      const auto lib = it->second.lib;
      if (destroy && lib->destroy_banner)
        lib->destroy_banner(hook);
      else if (lib->hide_banner)
        lib->hide_banner(hook);
    }
  }
  show_banner_border(false, nullptr, destroy);
}

void LibAdsV2::show_admob_banner(const json& on) {
  if (on.is_boolean() && on.get<bool>())
    show_banner();
  else
    hide_banner();
}

void LibAdsV2::show_banner_border(bool show, const json* hook, bool destroy) {
  if (!banner_border_enabled) return;
  if (banners_disabled) {
    debug_("show_banner_border - banners disabled");
    return;
  }
  auto& engine = game_.engine;
  if (show && ad_unit_enabled("banner")) {
    if (keep_banner_hidden) return;
    if (!banner_bg_ || banner_bg_->removed()) {
      banner_bg_ = engine.stage().newImageRect(nullptr, "lib_ads/lib_ads_banner.png", kBannerFrameWidth,
                                               kBannerFrameHeight);
      banner_bg_->anchorY = 0;
      banner_bg_->x = engine.screen().contentWidth() / 2;
      // The frame swallows every touch, so nothing under the banner reacts to a tap on it.
      banner_bg_->addTouchListener([](const engine::TouchEvent&) { return true; });
      banner_bg_->addTapListener([](const engine::TapEvent&) { return true; });
    }
    const double offset = shell::text_or(zelmor_settings(), "orientation", "") == "landscape" ? -8 : 0;
    const bool bottom = hook && shell::text_or(*hook, "yAlign", "") == "bottom";
    banner_bg_->rotation = bottom ? 180 : 0;
    banner_bg_->y = bottom ? engine.screen().contentHeight() - game_.screen_origin.y - offset
                           : game_.screen_origin.y + offset;
  } else if (!show && destroy && banner_bg_) {
    banner_bg_->removeSelf();
    banner_bg_.reset();
  }
  if (banner_bg_) banner_bg_->isVisible = show;
}

void LibAdsV2::on_banner_event(const json& event) {
  if (debug_.enabled()) {
    debug_("-- BANNER EVENT");
    game_.utils.print_r(event);
  }
  if (shell::text_or(event, "action", "") != "show") return;
  json* unit = unit_record("banner");
  if (unit) {
    const int counter = position_of(*unit, "counter");
    auto& hooks = (*unit)["hooks"];
    if (counter >= 1 && counter <= static_cast<int>(hooks.size())) {
      auto& hook = hooks[static_cast<std::size_t>(counter - 1)];
      hook["last_try"] = now();
      hook["success"] = shell::is_true(event, "success");
    }
  }
  set_preload_timer("banner");
  if (!shell::is_true(event, "success")) {
    // The failed banner is taken down before the next hook is tried, and the walk goes on either way.
    if (destroy_banner_on_no_fill) hide_banner(true, true);
    show_banner(true, true);
    return;
  }
  if (unit) unit->erase("starting_id");
  zelmor_banner_disabled = true;
  constants.PRELOAD_AFTER_TIME["banner"] = 5;
}

void LibAdsV2::show_zelmor_banner(bool show) {
  if (banners_disabled || !ad_unit_enabled("banner")) {
    debug_("show_zelmor_banner - banners disabled");
    return;
  }
  if (zelmor_banner_disabled) {
    debug_("show_zelmor_banner - zelmor banner disabled");
    return;
  }
  // Nothing in the program clears zelmor_banner_disabled, so the house banner never gets this far.
  debug_(std::string("show_zelmor_banner ") + (show ? "true" : "false"));
  if (!house_banner_) house_banner_ = std::make_unique<HouseBanner>(game_, *this);
  const json* unit = unit_record("banner");
  const bool bottom = unit && shell::text_or((*unit)["hooks"].front(), "yAlign", "") == "bottom";
  house_banner_->show(show && !keep_banner_hidden, bottom);
}

}  // namespace lib_ads
