/*
 * Runs Kidoz interstitials and rewarded videos without placement ids, so the hooks given to loads
 * and shows are ignored. Calls go out through frame helpers, and the plugin's events come back
 * through a translation table built here from nothing instead of from the standard one. The
 * constructor picks the plugin before setting its debug mode, and init passes its record on to a
 * shared start-up helper.
 */
#include "game/lib_ads/adapters/lib_ads_kidoz.h"

#include "engine/Engine.h"
#include "game/Game.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// Failures are "failed", shown ads "displayed", an earned reward "reward"; no row carries a reason.
Translations kidoz_translations() {
  const std::string i = "interstitial_event", v = "video_event", b = "banner_event", p = "panel_event";
  Translations t;
  // A row reads: ad type and state from the plugin, then the event name, its group, its phase and,
  // for some, an outcome flag. A "failed" rewardedVideo thus becomes "rewarded_noads" in
  // "video_event", phase "preload", outcome false. A state the plugin newly reports needs its own
  // row, since the table starts empty.
  for (const EventRow& row : std::initializer_list<EventRow>{
           {"interstitial", "loaded", "interstitial_loaded", i, "preload", true},
           {"interstitial", "failed", "interstitial_noads", i, "preload", false},
           {"interstitial", "closed", "interstitial_closed", i, "closed"},
           {"interstitial", "displayed", "interstitial_displayed", i, "displayed"},
           {"banner", "loaded", "banner_loaded", b, "show", true},
           {"banner", "failed", "banner_noads", b, "show", false},
           {"panelView", "loaded", "panel_loaded", p, "preload", true},
           {"panelView", "failed", "panel_noads", p, "preload", false},
           {"panelView", "closed", "panel_closed", p, "closed"},
           {"panelView", "displayed", "panel_displayed", p, "displayed"},
           {"rewardedVideo", "loaded", "rewarded_loaded", v, "preload", true},
           {"rewardedVideo", "failed", "rewarded_noads", v, "preload", false},
           {"rewardedVideo", "reward", "rewarded_finished", v, "playback_ended", true},
           {"rewardedVideo", "closed", "rewarded_closed", v, "closed"},
           {"rewardedVideo", "displayed", "rewarded_displayed", v, "displayed"},
       })
    t.set(row);
  return t;
}

}  // namespace

LibAdsKidoz::LibAdsKidoz(game::Game& game)
    : NetworkAdapterOf(game,
                       {.provider = kProvider,
                        .plugin_event = "KidozEvent",
                        .dump_label = "KIDOZ ADS EVENT:",
                        .events_carry_sender = false},
                       kidoz_translations()) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsKidoz::init(const json& init_params) { init_with_pid_and_sid(init_params); }

void LibAdsKidoz::load_interstitial(const json&) {
  relay("load_interstitial", "interstitial_load", "load_interstitial");
}

void LibAdsKidoz::show_interstitial(const json&) {
  relay("show_interstitial", "interstitial_show", "show_interstitial");
}

void LibAdsKidoz::load_rewarded_video(const json&) {
  // The names are the member for debugging, the action for the log and the plugin's operation. The
  // last differs from the member here: the plugin says load_video.
  relay("load_rewarded_video", "rewarded_load", "load_video");
}

bool LibAdsKidoz::show_rewarded_video(const json&) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // The log entry is already written, so a show without a plugin is recorded even though it
  // answers false.
  if (!plugin()) return false;
  // A video that is not loaded is passed over silently, and the answer below is still true;
  // callers cannot take it as proof of playback.
  if (is_yes(call("is_video_loaded"))) call("show_video");
  return true;
}

bool LibAdsKidoz::is_rewarded_video_ready(const json&) {
  return ready_answer(is_yes(call("is_video_loaded")));
}

std::shared_ptr<engine::Group> LibAdsKidoz::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json params = test_params("init_params");
  panel.add("Kidoz Init", [this, params](auto&) { init(params); });
  panel.gap(0.5);
  add_interstitial_rows(panel);
  panel.add("Interstitial ready", [this](auto&) {
    // The plugin is queried just when present; without one the line ends after the colon, which
    // tells "no plugin" apart from "not ready".
    debug(std::string("interstitial ready: ") +
          (plugin() ? yes_no(is_yes(call("is_interstitial_loaded"))) : ""));
  });
  panel.gap(0.5);
  panel.add("Load Rewarded", [this](auto&) { load_rewarded_video(); });
  panel.add("Show Rewarded", [this](auto&) { show_rewarded_video(); });
  panel.add("is Rewarded Ready", [this](auto&) { is_rewarded_video_ready(); });
  return panel.group();
}

}  // namespace lib_ads::adapters
