/*
 * Loads and shows interstitials, rewarded videos and banners through a native plugin, and sends no
 * ad command when there is none. init passes on the consent values, sets up the banner and
 * subscribes to events. Interstitial and rewarded loads need a placement in the hook, which slot()
 * may swap for a test one, and their shows ask the plugin for readiness first. Banner commands
 * also depend on a switch read once at construction.
 */
#include "game/lib_ads/adapters/lib_ads_huawei.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// On screen is "displayed", a cancelled video "show_video_cancelled"; banner outcomes reach the core so
// that its banner walk can move on.
Translations huawei_translations() {
  return Translations::standard()
      .drop("interstitial", "opened")
      .drop("rewardedVideo", "show_video_aborted")
      .set({"interstitial", "displayed", "interstitial_displayed", "interstitial_event", "displayed"})
      .set({"rewardedVideo", "show_video_cancelled", "rewarded_cancelled", "video_event", "playback_ended",
            false});
}

}  // namespace

// The banner switch is on unless banners_disabled is set. It is fixed here, so changing the
// setting later does not affect this adapter.
LibAdsHuawei::LibAdsHuawei(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "HuaweiAdsEvent", "HUAWEI ADS EVENT:", false, true},
                       huawei_translations()),
      banners_enabled_(!shell::is_true(game.zelmor_settings, "banners_disabled")) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsHuawei::init(const json&) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  if (plugin()) {
    const auto& utils = game_.lib_ads_utils;
    // The consent values are taken as they stand now; init runs once, so a later change does not
    // reach the plugin from here.
    call("init", json::array({utils.gdpr_consent, utils.gdpr_request}));
    apply_banner_sticker();
  }
  // Outside the plugin check, so the adapter subscribes even when there was nothing to start.
  listen();
}

// Returns the hook's own pid unless there is a plugin and huawei_ads_test_ids is on. Test slots 0
// and 1 serve interstitials, 2 rewarded videos and 3 any other unit, such as a banner, so
// kTestSlots needs at least four entries. Interstitial calls change test_pid_index, so call this
// once per load.
json LibAdsHuawei::slot(const json& hook, const std::string& unit) {
  const json pid = hook_field(hook, "pid");
  if (!plugin() || !shell::is_true(settings(), "huawei_ads_test_ids")) return pid;
  std::size_t index = 3;
  if (unit == "interstitial") {
    // Alternates between 1 and 2: from 1 it becomes 1 + 1 = 2 and picks slot 1, from 2 it becomes
    // 1 + 0 = 1 and picks slot 0. Successive loads thus try both interstitial ids.
    test_pid_index = 1 + test_pid_index % 2;
    index = static_cast<std::size_t>(test_pid_index - 1);
  } else if (unit == "rewarded video") {
    index = 2;
  }
  const std::string id = kTestSlots[index];
  debug("Warning: using test id for " + unit + " - " + id);
  return id;
}

void LibAdsHuawei::load_interstitial(const json& hook) {
  debug("load_interstitial");
  // The hook must carry a pid even when a test id will replace it. Without one the load ends here,
  // unlogged and with no event.
  if (hook_field(hook, "pid").is_null()) return;
  log("interstitial_load");
  if (plugin()) call("load_interstitial", json::array({slot(hook, "interstitial")}));
}

// An ad that is not ready is only printed; no event is raised from here.
void LibAdsHuawei::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  if (!plugin()) return;
  if (is_yes(call("is_interstitial_loaded")))
    call("show_interstitial");
  else
    debug("interstitial not ready");
}

void LibAdsHuawei::load_rewarded_video(const json& hook) {
  debug("load_rewarded_video");
  if (hook_field(hook, "pid").is_null()) return;
  log("rewarded_load");
  if (plugin()) call("load_video", json::array({slot(hook, "rewarded video")}));
}

void LibAdsHuawei::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  if (!plugin()) return;
  // The hook is passed along for the signature's sake: the readiness check asks about the loaded
  // video, whatever the placement.
  if (is_rewarded_video_ready(hook))
    call("show_video");
  else
    debug("rewarded not ready");
}

bool LibAdsHuawei::is_rewarded_video_ready(const json&) {
  const bool ready = is_yes(call("is_video_loaded"));
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

// The checks run from cheap to costly, and the log entry comes after the first two, so a disabled
// banner or a missing hook is not counted as a load.
void LibAdsHuawei::load_banner(const json& hook) {
  debug("load_banner");
  if (!banners_enabled_) {
    debug("banners disabled");
    return;
  }
  if (hook.is_null()) {
    debug("no params specified");
    return;
  }
  log("banner_load");
  if (!offers("load_banner")) {
    debug("callback not found: huawei_ads.load_banner");
    return;
  }
  // The plugin takes five arguments by position: slot, vertical alignment, size name, width and
  // height. A 320 by 50 banner at the default place ends in "top", its size name, 320, 50.
  const BannerSize size = banner_size_of(hook, settings(), 320, 50);
  call("load_banner", json::array({slot(hook, "banner"), hook_text(hook, "yAlign", "top"), size.name,
                                   size.width, size.height}));
}

// The name serves both as the printed line and as the plugin's command, so it must keep the
// plugin's spelling.
void LibAdsHuawei::banner_call(const char* op) {
  debug(op);
  if (!banners_enabled_)
    debug("banners disabled");
  else
    call(op);
}

void LibAdsHuawei::show_banner(const json&) { banner_call("show_banner"); }
void LibAdsHuawei::hide_banner(const json&) { banner_call("hide_banner"); }
void LibAdsHuawei::destroy_banner(const json&) { banner_call("destroy_banner"); }

std::shared_ptr<engine::Group> LibAdsHuawei::test(double x, double y) {
  auto built = test_panel(x, y, 0);
  if (!built) return nullptr;
  auto& panel = *built;
  panel.add("Init", [this](auto&) { init(); });
  // With banners disabled their rows are left out, since the commands behind them would only print
  // a refusal.
  if (banners_enabled_) {
    // The toggle and the reload rows below are handed the same test_banner_position_, which ties
    // the chosen position to the banners loaded from this panel.
    add_banner_position_toggle(panel, test_banner_position_);
    add_banner_sticker_toggle(panel);
    const json banner = test_params("banner_params");
    add_banner_reloads(panel, test_banner_position_,
                       {{"pid", hook_field(banner, "pid")}, {"sid", hook_field(banner, "sid")}},
                       banner_test_sizes("Show banner", "Show banner", 320, 50));
    add_banner_visibility_rows(panel);
  }
  const json image = test_params("interstitial_params_i"), video = test_params("interstitial_params_v"),
             rewarded = test_params("rewarded_video_params");
  panel.add("Load interstitial image", [this, image](auto&) { load_interstitial(image); });
  panel.add("Load interstitial video", [this, video](auto&) { load_interstitial(video); });
  panel.add("Show interstitial", [this](auto&) { show_interstitial(); });
  // Prints the answer and also raises it as info_event, so listeners outside the debug output can
  // see it.
  panel.add("is Interstitial Ready", [this](auto&) {
    const bool ready = is_yes(call("is_interstitial_loaded"));
    debug(std::string("interstitial ready: ") + yes_no(ready));
    raise("info_event", {{"interstitial_ready", ready}});
  });
  panel.add("Load Rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show Rewarded", [this](auto&) { show_rewarded_video(); });
  panel.add("is Rewarded Ready", [this](auto&) {
    raise("info_event", {{"rewarded_ready", is_rewarded_video_ready()}});
  });
  // Each button copies the pointer to its own rating. The pointers lead to string literals, which
  // last for the whole run, so they stay valid after the loop; capturing the loop variable by
  // reference would not.
  for (const char* rating : {"W", "PI", "J", "A"})
    panel.add(std::string("Set Content ") + rating, [this, rating](auto&) {
      debug(std::string("Set ad content rating: ") + rating);
      call("set_content_rating", json::array({rating}));
    });
  panel.add("Clear Content Rating", [this](auto&) {
    debug("Set ad content rating: UNKNOWN");
    // The same command as above, but with no argument, which is how a rating is cleared.
    call("set_content_rating");
  });
  return panel.group();
}

}  // namespace lib_ads::adapters
