// The rewarded-video and panel units of the core: their waterfalls, the readiness of a rewarded video
// with its per-hook-name caps, the shows, and the adapters' "video_event" and "panel_event".
#include <string>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

namespace {

// Look-back windows in seconds, compared with differences between now() values. The day window
// also decides which stored show times is_video_ready() keeps.
constexpr double kDaySeconds = 86400, kHourSeconds = 3600;

}  // namespace

// Takes one step of the rewarded-video waterfall: moves the counter to the next usable hook, asks
// that one adapter to load and stops. The answer arrives later as a "preload" event in
// on_video_event(). The return value does not say that a load began: true also covers a missing
// road map and a hook whose adapter cannot load, while false means videos are disabled, not
// allowed, or the pass has ended.
bool LibAdsV2::preload_video() {
  debug_("preload_video()");
  // Hooks that are passed over move the walk on in a loop, not a chain of calls.
  while (true) {
    if (rewarded_videos_disabled) {
      debug_("preload_video - rewarded videos disabled");
      return false;
    }
    if (!check_can_serve("video")) return true;
    json* found = unit_record("video");
    if (!found) {
      debug_("no video road_map");
      return true;
    }
    json& unit = *found;
    json& hooks = unit["hooks"];
    const int count = static_cast<int>(hooks.size());
    // Positions are 1-based. With three hooks, counter 0 gives position 1, and counter 3 gives 4,
    // which wraps back to 1.
    int position = position_of(unit, "counter") + 1;
    if (position > count) position = 1;
    if (check_allow_video_ads && !check_allow_video_ads()) {
      debug_("check_allow_video_ads(): video ads not allowed");
      return false;
    }
    // starting_id is where this pass began, so meeting it again means the ring has been walked
    // once. Starting at 2 of 3, the walk goes 2, 3, 1 and ends on reaching 2.
    const bool at_start = unit.contains("starting_id") && position_of(unit, "starting_id") == position;
    if (at_start || shell::text_or(unit, "mode", "") == "skipped") {
      // end_pass() may hand back a position to go on with. Without one the road map is reset and a
      // timer is set, its delay depending on whether a hook has reached its cap.
      if (const auto skipped = end_pass(unit, position)) {
        position = *skipped;
      } else {
        const bool capped = any_hook_capped(hooks, "video");
        const double retry = capped ? constants.PRELOAD_DELAY.at("video") : constants.LOOP_RETRY_TIME;
        reset_road_map("video");
        set_preload_timer("video", retry);
        return false;
      }
    }
    // Stored before the hook is judged, because the "continue" below relies on it: otherwise the
    // next round would compute the same position and loop on an unusable hook.
    unit["counter"] = position;
    if (!unit.contains("starting_id")) {
      unit["starting_id"] = position;
      debug_("set video preload counter: " + std::to_string(position));
    }
    json& hook = hooks[static_cast<std::size_t>(position - 1)];
    const std::string p = shell::text_or(hook, "p", "");
    bool eligible = provider_ready(p);
    if (eligible) {
      // The cap is reached when the counts are equal: with a cap of 3, a hook shown twice still
      // loads and one shown three times is passed over.
      const double shown = displayed_of(hook), cap = cap_of(hook, "video");
      debug_("video CAP for " + p + ": " + std::to_string(shown) + "/" + std::to_string(cap));
      if (shown >= cap) {
        debug_("skipping rewarded_video due to reached CAP for provider: " + p);
        eligible = false;
      }
    }
    if (eligible && recently_failed(hook)) eligible = false;
    // A hook with "fpe" equal to 1 is not loaded when its provider was also the last one shown.
    // Only this reason records the position in "skipped"; the other refusals leave no mark there.
    if (eligible && hook.value("fpe", json(0)) == json(1) && unit.contains("last_provider_shown") &&
        p == shell::text_or(unit, "last_provider_shown", "")) {
      debug_("skipping rewarded video due to same last shown provider: " + p);
      eligible = false;
      unit["skipped"].push_back(position);
    }
    if (!eligible) continue;
    const auto lib = providers_data[p].lib;
    // listen_to is set before the adapter is called, so that an answer arriving during the call
    // already finds its provider expected.
    if (shell::text_or(hook, "ty", "") == "rewarded_video" && lib->load_rewarded_video) {
      unit["listen_to"] = p;
      lib->load_rewarded_video(hook);
    }
    return true;
  }
}

// Shows the hook at the counter if its preload succeeded; otherwise it returns without starting a
// load. Bookkeeping follows the adapter call and ends with counter 0, so the next preload begins
// at the first hook and is_video_ready() answers "bad_hook_settings_0" until then.
void LibAdsV2::show_video(const json& hook_name) {
  debug_("show_video()");
  if (stand_ins.show_video) {
    stand_ins.show_video(hook_name.is_string() ? hook_name.get<std::string>() : "");
    return;
  }
  if (rewarded_videos_disabled) {
    debug_("show_video - rewarded videos disabled");
    return;
  }
  if (!check_can_serve("video")) return;
  json* unit = unit_record("video");
  json* hook = unit ? hook_at_counter(*unit) : nullptr;
  if (!hook || !shell::is_true(*hook, "success")) return;
  const std::string p = shell::text_or(*hook, "p", "");
  if (!provider_ready(p) || shell::text_or(*hook, "ty", "") != "rewarded_video") return;
  const auto lib = providers_data[p].lib;
  if (!lib->show_rewarded_video) return;

  // Both calls are internal: hide_panel(true) leaves keep_panel_hidden alone, so the panel may
  // come back after the video.
  hide_banner(false, true);
  hide_panel(true);
  // These times are what is_video_ready() counts against the caps of this name. Without a string
  // name nothing is stored, so the show counts towards no such cap.
  if (hook_name.is_string()) {
    json& times = data[hook_name.get<std::string>()];
    if (!times.is_array()) times = json::array();
    times.push_back(now());
    save_data_file();
  }
  show_ad_loading_screen(true);
  fullscreen_adverisment_mode = true;
  fullscreen_adverisment_type = "rewarded";
  last_video_hookname = hook_name.is_string() ? hook_name.get<std::string>() : "no_hookname_provided";
  last_video_shown_time = game_.engine.clock().nowMs();
  lib->show_rewarded_video(*hook);
  (*unit)["last_provider_shown"] = p;
  // In "skipped" mode both marks outlive the show, which sends the next preload_video() straight
  // to end_pass().
  if (shell::text_or(*unit, "mode", "") != "skipped") {
    unit->erase("skipped");
    unit->erase("mode");
  }
  const double shown = displayed_of(*hook) + 1;
  (*hook)["displayed"] = shown;
  const json mid = hook->value("mid", json(0));
  // Hooks with the same non-zero "mid" share one display count: if this hook goes from 2 to 3, the
  // others with that "mid" are set to 3 as well. A missing or zero "mid" keeps the count to the
  // hook itself.
  if (to_number(mid).value_or(0) != 0)
    for (auto& other : (*unit)["hooks"])
      if (&other != hook && other.value("mid", json(0)) == mid) other["displayed"] = shown;
  (*unit)["counter"] = 0;
}

// Answers with a flag and a reason. The road map, provider and adapter are checked first, and the
// caps of the hook name only once a video is really there. With check_only set, a missing video
// does not start a preload timer.
LibAdsV2::VideoReadiness LibAdsV2::is_video_ready(const json& hook_name, bool check_only) {
  if (stand_ins.is_video_ready)
    return {stand_ins.is_video_ready(hook_name.is_string() ? hook_name.get<std::string>() : ""), "stood_in"};
  if (rewarded_videos_disabled) return {false, "rewarded_videos_disabled"};
  // Only labels the positive answers further down; it never turns readiness into a refusal.
  const std::string preliminary = !initialized_    ? "not_initialized"
                                  : !show_rewarded ? "videos_disabled"
                                                   : "unknown";
  if (!check_can_serve("video")) {
    debug_("is_video_ready - cant serve video");
    return {false, "not_initialized"};
  }
  json* unit = unit_record("video");
  if (!unit) return {false, "bad_video_roadmap"};
  const int position = unit->contains("counter") ? position_of(*unit, "counter") : 1;
  auto& hooks = (*unit)["hooks"];
  if (position < 1 || position > static_cast<int>(hooks.size()))
    return {false, "bad_hook_settings_" + std::to_string(position)};
  json& hook = hooks[static_cast<std::size_t>(position - 1)];
  const std::string p = shell::text_or(hook, "p", "");
  if (!provider_ready(p)) return {false, "bad_provider"};
  if (shell::text_or(hook, "ty", "") != "rewarded_video") return {false, "bad_type"};
  const auto lib = providers_data[p].lib;
  if (!lib->is_rewarded_video_ready) return {false, "missing_check_function"};
  const bool ready = lib->is_rewarded_video_ready(hook);
  debug_("is_video_ready - check provider lib: " + p + " - " + (ready ? "true" : "false") +
         " /pid: " + hook.value("pid", json()).dump() + " /sid: " + hook.value("sid", json()).dump());
  // The timer is set only if none is pending, so a game that polls readiness often does not set it
  // again on every call.
  if (!ready) {
    if (check_only) {
      debug_("is_video_ready - check only");
    } else if (!auto_load_video) {
      debug_("is_video_ready - autoload video is off");
    } else if (!preload_timers.count("video")) {
      debug_("is_video_ready - no video, preload new one");
      set_preload_timer("video", 1);
    } else {
      debug_("video preload timer already active");
    }
    return {false, "no_fill"};
  }
  if (!hook_name.is_string()) return {true, preliminary};
  const std::string name = hook_name.get<std::string>();
  debug_("checking availability for " + name);
  const json* caps = shell::field(hook, name);
  // The caps sit in the hook under the hook name itself. A missing object, or one without a usable
  // number, means no cap.
  if (!caps || !caps->is_object()) return {true, preliminary};
  const auto per_day = to_number(caps->value("shows_per_day", json()));
  const auto per_hour = to_number(caps->value("shows_per_hour", json()));
  if (!per_day && !per_hour) return {true, preliminary};
  // A limit of zero or less switches the name off, whatever the stored show times say.
  if ((per_day && *per_day <= 0) || (per_hour && *per_hour <= 0)) return {false, "hookname_disabled"};
  json* times = data.contains(name) && data[name].is_array() ? &data[name] : nullptr;
  if (!times) return {true, preliminary};
  const double current = now();
  json kept = json::array();
  // Drops show times older than a day, which keeps the stored list short and lets its size serve
  // as the day count below.
  for (const auto& t : *times)
    if (current - to_number(t).value_or(0) <= kDaySeconds) kept.push_back(t);
  *times = std::move(kept);
  save_data_file();
  const double day_count = static_cast<double>(times->size());
  double hour_count = 0;
  for (const auto& t : *times)
    if (current - to_number(t).value_or(0) < kHourSeconds) ++hour_count;
  debug_("rewarded views last day:  " + std::to_string(static_cast<int>(day_count)));
  debug_("rewarded views last hour: " + std::to_string(static_cast<int>(hour_count)));
  // A limit is reached when the count equals it, and the hour is tested first: with limits of 2
  // per hour and 5 per day, five shows today of which two fell in the last hour give
  // "hour_cap_reached".
  if (per_hour && *per_hour <= hour_count) return {false, "hour_cap_reached"};
  if (per_day && *per_day <= day_count) return {false, "day_cap_reached"};
  return {true, preliminary};
}

// Runs for "playback_ended" and again for "closed", so the time stamps end up at the later of the
// two and replace the one show_video() set at the start.
void LibAdsV2::end_fullscreen_mode() {
  fullscreen_adverisment_mode = false;
  fullscreen_adverisment_type.clear();
  last_video_shown_time = game_.engine.clock().nowMs();
  global_last_ad_shown = now();
  was_tried_before = true;
}

// Handles the adapters' answers to a load and the stages of a show. Across the stages
// rewarded_video_success carries the result: "displayed" clears it, "playback_ended" stores it,
// and "closed" reads and clears it.
void LibAdsV2::on_video_event(const json& event) {
  if (debug_.enabled()) {
    debug_("-- VIDEO EVENT");
    game_.utils.print_r(event);
  }
  const std::string action = shell::text_or(event, "action", "");
  const bool success = shell::is_true(event, "success");
  auto& events = game_.engine.events();
  // The banner gets a timer too, because show_video() hid it.
  auto reload_after_playback = [this] {
    if (auto_load_video) set_preload_timer("video", constants.PRELOAD_DELAY.at("video"));
    set_preload_timer("banner", 1);
  };
  if (action == "preload") {
    json* unit = unit_record("video");
    // Counter 0 means no load is being waited for, for instance after a show, so a late answer
    // must not be written to a hook.
    if (!unit || position_of(*unit, "counter") == 0) {
      debug_("rewarded video counter not set, exiting listener");
      return;
    }
    const std::string provider = shell::text_or(event, "provider", "");
    if (shell::text_or(*unit, "listen_to", "") != provider || !unit->contains("listen_to")) {
      debug_("rewarded video provider - expected: " + shell::text_or(*unit, "listen_to", "") +
             ", got: " + provider);
      debug_("rewarded video providers dont match, ignoring preload event");
      return;
    }
    // Each load accepts one answer: a second one from the same provider no longer matches and is
    // ignored.
    unit->erase("listen_to");
    json* hook = hook_at_counter(*unit);
    if (hook) {
      (*hook)["last_try"] = now();
      (*hook)["success"] = success;
    }
    events.dispatchEvent("rewarded_video_event", {{"action", "preload"}, {"success", success}});
    set_preload_timer("video");
    // A failure leaves counter and starting_id in place, so the next preload_video() goes on with
    // the following hook. A success ends the pass but keeps the counter, which show_video() needs
    // to find the loaded hook.
    if (!success) {
      if (auto_load_video) set_preload_timer("video", constants.PRELOAD_DELAY.at("video"));
    } else {
      debug_("reset interstitial preload counter");
      unit->erase("starting_id");
    }
  } else if (action == "playback_ended") {
    end_fullscreen_mode();
    rewarded_video_success = success;
    events.dispatchEvent("rewarded_video_event", {{"action", "playback_ended"}, {"success", success}});
    reload_after_playback();
    on_ios_ads_event({{"mode", true}});
  } else if (action == "closed") {
    end_fullscreen_mode();
    // Closing without an earlier success is reported to the game as a failed playback. After a
    // successful "playback_ended" the game hears nothing more here, so the reward is not announced
    // twice.
    if (!rewarded_video_success) {
      events.dispatchEvent("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
      reload_after_playback();
    }
    rewarded_video_success = false;
    on_ios_ads_event({{"mode", true}});
  } else if (action == "displayed") {
    rewarded_video_success = false;
    log_ads_displayed(event);
    on_ios_ads_event({{"mode", false}});
  }
}

// Walks the panel waterfall until an adapter can be asked. With next false it first retries the
// hook at the counter. It returns false only when advance_counter() gives up; true does not
// promise that a load began.
bool LibAdsV2::preload_panel(bool next) {
  debug_("preload_panel()");
  while (true) {
    if (!check_can_serve("panel")) return true;
    json* found = unit_record("panel");
    if (!found) {
      debug_("no panel road_map");
      return true;
    }
    json& unit = *found;
    json& hooks = unit["hooks"];
    int counter = position_of(unit, "counter");
    // Counter 0 points at no hook, and the index below is counter - 1, so the walk has to advance
    // first.
    if (counter == 0) next = true;
    if (next) {
      if (!advance_counter(unit, counter, static_cast<int>(hooks.size()), "show panel")) return false;
    }
    json& hook = hooks[static_cast<std::size_t>(counter - 1)];
    const std::string p = shell::text_or(hook, "p", "");
    if (recently_failed(hook) || !provider_ready(p)) {
      // Without this the next round would judge the same hook again.
      next = true;
      continue;
    }
    const auto lib = providers_data[p].lib;
    if (shell::text_or(hook, "ty", "") == "panel" && lib->load_panel) lib->load_panel(hook);
    return true;
  }
}

// A failed preload moves on to the next hook at once, and a successful one is shown at once.
void LibAdsV2::on_panel_event(const json& event) {
  if (debug_.enabled()) {
    debug_("-- PANEL EVENT");
    game_.utils.print_r(event);
  }
  if (shell::text_or(event, "action", "") != "preload") return;
  json* unit = unit_record("panel");
  const bool success = shell::is_true(event, "success");
  if (unit)
    if (json* hook = hook_at_counter(*unit)) {
      (*hook)["last_try"] = now();
      (*hook)["success"] = success;
    }
  if (!success) {
    preload_panel(true);
    return;
  }
  debug_("reset panel preload counter");
  if (unit) unit->erase("starting_id");
  // The internal call respects keep_panel_hidden: a panel the game hid while it was loading stays
  // hidden.
  show_panel(false, true);
}

// With hide set it only records the wish and takes nothing down; hide_panel() does that. An
// external show clears the wish, an internal one obeys it.
bool LibAdsV2::show_panel(bool hide, bool internal) {
  debug_("show_panel()");
  if (hide) {
    keep_panel_hidden = true;
    return false;
  }
  if (!internal) keep_panel_hidden = false;
  if (keep_panel_hidden) return false;
  const json& disabled = panel_disabled_on_next_show;
  // Works once: any value but null and false suppresses this show and is then cleared, so the
  // following show goes through.
  if (!disabled.is_null() && disabled != false) {
    panel_disabled_on_next_show = nullptr;
    debug_("show_panel() - panel_disabled_on_next_show");
    return false;
  }
  if (!check_can_serve("panel")) return true;
  json* unit = unit_record("panel");
  json* hook = unit ? hook_at_counter(*unit) : nullptr;
  if (hook && shell::is_true(*hook, "success")) {
    const std::string p = shell::text_or(*hook, "p", "");
    if (provider_ready(p) && shell::text_or(*hook, "ty", "") == "panel" &&
        providers_data[p].lib->show_panel) {
      const auto lib = providers_data[p].lib;
      lib->show_panel(*hook);
      return true;
    }
  }
  // Nothing is loaded yet. The show is completed by on_panel_event(), which calls back here when
  // the preload succeeds.
  preload_panel(true);
  return true;
}

void LibAdsV2::hide_panel(bool internal) {
  debug_("hide_panel()");
  if (!internal) keep_panel_hidden = true;
  json* unit = unit_record("panel");
  if (!unit) return;
  // The loop walks a copy, so an adapter call that changes the unit cannot disturb it. Every
  // hook's adapter is asked, not just the one at the counter, since the counter may have moved
  // since the panel was shown.
  const json hooks = (*unit)["hooks"];
  for (const auto& hook : hooks) {
    auto it = providers_data.find(shell::text_or(hook, "p", ""));
    if (it != providers_data.end() && it->second.lib && it->second.lib->hide_panel) {
      const auto lib = it->second.lib;
      lib->hide_panel(hook);
    }
  }
}

}  // namespace lib_ads
