// The interstitial unit of the core: the waterfall walk with its house-ad slots and caps, the pacing
// gates, the show, the adapters' "interstitial_event" and the preload timers.
#include <cmath>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

// A non-null result has a hooks array with at least one entry, so callers index it without further
// checks. The pointer leads into road_map and must not be kept once the map is replaced.
json* LibAdsV2::interstitial_unit() {
  auto it = road_map.find("interstitial");
  if (it == road_map.end() || !it->contains("hooks") || !(*it)["hooks"].is_array() || (*it)["hooks"].empty())
    return nullptr;
  return &*it;
}

// Positions count from 1: a counter of 3 gives hooks[2]. A counter of 0 means no hook is chosen
// and gives null, as does one beyond the end of the list.
json* LibAdsV2::hook_at_counter(json& unit) {
  const int counter = position_of(unit, "counter");
  auto& hooks = unit["hooks"];
  if (counter < 1 || counter > static_cast<int>(hooks.size())) return nullptr;
  return &hooks[static_cast<std::size_t>(counter - 1)];
}

double LibAdsV2::cap_of(const json& hook, const std::string& unit) const {
  // A cap that is not a number counts as the default one.
  const auto* cap = shell::field(hook, "cap");
  const auto number = cap ? to_number(*cap) : std::nullopt;
  return number.value_or(constants.DEFAULT_CAP.at(unit));
}

bool LibAdsV2::holds_loaded_ad(const json& unit, const json& hook) const {
  if (!shell::is_true(hook, "success")) return false;
  // A new load of the unit is awaited: the hook's success is that of an earlier load, whose ad the
  // adapter may no longer hold.
  if (unit.contains("listen_to")) return false;
  // The adapter has the last word if it offers is_interstitial_loaded; without that call the
  // recorded success stands.
  auto it = providers_data.find(shell::text_or(hook, "p", ""));
  if (it != providers_data.end() && it->second.lib && it->second.lib->is_interstitial_loaded)
    return it->second.lib->is_interstitial_loaded(hook);
  return true;
}

// The type is tested first because get<std::string>() throws on null or any other type.
bool LibAdsV2::is_valid_hook_name(const json& name) const {
  return name.is_string() && hook_names.count(name.get<std::string>()) != 0;
}

// Holds at most one timer per unit, since the old one is cancelled before a new one is armed. A
// call without seconds just cancels, which on_interstitial_event() uses once a load has been
// answered.
void LibAdsV2::set_preload_timer(const std::string& unit, std::optional<double> seconds) {
  auto& timers = game_.engine.timers();
  if (auto it = preload_timers.find(unit); it != preload_timers.end()) {
    timers.cancel(it->second);
    preload_timers.erase(it);
  }
  if (!seconds || !ad_unit_enabled(unit)) return;
  debug_("set " + unit + " preload timer: " + std::to_string(*seconds));
  // A fired timer stays recorded until the next call: readiness asked while the load it started is
  // pending must not start a second one.
  preload_timers[unit] = timers.performWithDelay(*seconds * 1000, [this, unit]() {
    // Checked again at firing time, because the unit may have been disabled while the timer ran.
    if (!initialized_ || !ad_unit_enabled(unit) || !can_serve_ads) return;
    (*can_serve_ads)[unit] = true;
    if (unit == "interstitial")
      preload_interstitial();
    else if (unit == "banner")
      show_banner(false, true);
    else if (unit == "video")
      preload_video();
    else if (unit == "panel")
      preload_panel();
  });
}

void LibAdsV2::preload_interstitial() {
  // One step per hook looked at, in a loop: a waterfall of thousands of skipped hooks must not take
  // as many stack frames. An adapter that answers inside its load call asks for the walk again from
  // within it; that walk runs here, once the load call has returned.
  if (preload_walking_) {
    preload_again_ = true;
    return;
  }
  // Clears the flag on every way out, an exception included. If it stayed set, later calls would
  // just note their request and no walk would run again.
  struct Walking {
    bool& flag;
    ~Walking() { flag = false; }
  } walking{preload_walking_ = true};
  // The request flag is cleared before the walk, so a request made during it survives. If an
  // adapter reports a failure inside its load call, the event handler asks again and the next
  // round moves on from that hook.
  do {
    preload_again_ = false;
    while (preload_step()) {
    }
  } while (preload_again_);
}

// Handles one position of the waterfall: pick it, see whether the pass has come full circle, test
// the hook, start its load. True means go on to the next position; false ends the walk, because a
// load was started or nothing can be done now.
bool LibAdsV2::preload_step() {
  if (interstitials_disabled) {
    debug_("preload_interstitial - interstitials disabled");
    return false;
  }
  if (!check_can_serve("interstitial")) return false;
  debug_(xp_counted_mode_ ? std::string("preload_interstitial() - xp_backfill_mode: ") +
                                (xp_backfill_mode ? "true" : "false")
                          : std::string("preload_interstitial()"));
  json* found_unit = interstitial_unit();
  if (!found_unit) {
    debug_("no interstitial road_map");
    return false;
  }
  json& unit = *found_unit;
  json& hooks = unit["hooks"];
  const int count = static_cast<int>(hooks.size());
  // While this holds, a kHouseAds hook may load just at its slot. Backfill mode lifts that limit.
  const bool slot_counting = xp_counted_mode_ && !xp_backfill_mode;

  int candidate = position_of(unit, "counter") + 1;
  if (candidate > count) candidate = 1;
  debug_("interstitial waterfall position: " + std::to_string(candidate));
  bool slot_found = false;
  // xp_position_counter is used as an index from 0: at 2 it looks at hooks[2] and, if that is a
  // kHouseAds hook, makes position 3 the candidate ahead of the normal order. The bound check
  // keeps the index inside the list.
  if (slot_counting && xp_position_counter + 1 <= count &&
      shell::text_or(hooks[static_cast<std::size_t>(xp_position_counter)], "p", "") == kHouseAds) {
    candidate = xp_position_counter + 1;
    slot_found = true;
    debug_("WARNING: found xp position at: " + std::to_string(candidate));
  }

  // starting_id marks where the pass began. With 3 hooks and a counter of 1 the pass looks at 2, 3
  // and 1, then meets 2 again and ends. In "skipped" mode each step comes here, as the candidates
  // then come from the skipped list and not from the counter.
  const bool at_start = unit.contains("starting_id") && position_of(unit, "starting_id") == candidate;
  if (at_start || shell::text_or(unit, "mode", "") == "skipped") {
    if (const auto skipped = end_pass(unit, candidate)) {
      candidate = *skipped;
    } else {
      // Nothing is left to try in this pass. A reached cap means ads have been shown, and the walk
      // waits the normal preload delay; otherwise it waits LOOP_RETRY_TIME, but first backfill
      // mode gets its turn.
      const bool capped = any_hook_capped(hooks, "interstitial");
      const double delay = capped ? constants.PRELOAD_DELAY.at("interstitial") : constants.LOOP_RETRY_TIME;
      if (!capped && !xp_backfill_mode) {
        debug_("WARNING: enabling xp backfill mode");
        // The flag allows this restart once: if the walk comes back here empty-handed, the branch
        // is closed and the reset below runs, which clears the flag again.
        xp_backfill_mode = true;
        unit["counter"] = 0;
        return true;
      }
      debug_("WARNING: reset interstitial road map");
      reset_road_map("interstitial");
      xp_position_counter = 0;
      xp_backfill_mode = false;
      debug_("set interstitial preload counter: " + std::to_string(delay));
      // The walk ends here and the timer takes it up later; going on at once would circle through
      // the same refused hooks without a pause.
      set_preload_timer("interstitial", delay);
      return false;
    }
  }

  // Stored before the hook is tested, so that a refused hook still moves the walk forward. The
  // first position of a pass also becomes its starting_id.
  unit["counter"] = candidate;
  if (!unit.contains("starting_id")) unit["starting_id"] = candidate;
  debug_("interstitial road map counter: " + std::to_string(candidate));
  json& hook = hooks[static_cast<std::size_t>(candidate - 1)];
  const std::string p = shell::text_or(hook, "p", "");
  bool eligible = provider_ready(p);
  if (eligible && slot_counting && !slot_found && p == kHouseAds) {
    debug_("WARNING: skip xp ad on non xp position - hook id: " + std::to_string(candidate) +
           " xp pos: " + std::to_string(xp_position_counter));
    eligible = false;
  }
  if (eligible) {
    const double shown = displayed_of(hook), cap = cap_of(hook, "interstitial");
    debug_("CAP for " + p + ": " + std::to_string(shown) + "/" + std::to_string(cap));
    // With a cap of 3 a hook loads at 0, 1 and 2 displays and is passed over from 3 on. A cap of 0
    // shuts it out altogether.
    if (shown >= cap) {
      debug_("skipping interstitial due to reached CAP for provider: " + p);
      eligible = false;
      // A capped slot would be picked again on each step, so the slot index moves on and the pass
      // starts anew from the top.
      if (p == kHouseAds && slot_counting) {
        ++xp_position_counter;
        unit["counter"] = 0;
        unit.erase("starting_id");
      }
    }
  }
  // A hook whose last try failed rests for NO_FILL_RETRY_TIME. One that was never tried, or whose
  // last try succeeded, is not held back.
  if (eligible && !shell::is_true(hook, "success") && hook.contains("last_try")) {
    const double since = now() - to_number(hook["last_try"]).value_or(0);
    if (since < constants.NO_FILL_RETRY_TIME) {
      debug_("skipping interstitial due to recent no fill: " + std::to_string(since) + " / " +
             std::to_string(constants.NO_FILL_RETRY_TIME));
      eligible = false;
    }
  }
  // A hook with fpe 1 gives way if its provider showed the last ad. Its position is remembered,
  // and end_pass() offers it again when the rest of the waterfall has brought nothing.
  if (eligible && hook.value("fpe", json(0)) == json(1) && !xp_counted_mode_ &&
      unit.contains("last_provider_shown") && p == shell::text_or(unit, "last_provider_shown", "")) {
    debug_("skipping interstitial due to same last shown provider: " + p);
    eligible = false;
    unit["skipped"].push_back(candidate);
  }
  if (!eligible) return true;
  if (!provider_ready(p)) return false;
  const auto lib = providers_data[p].lib;  // kept alive through the call
  const std::string type = shell::text_or(hook, "ty", "");
  if (type == "interstitial_video" && lib->load_video) {
    // Set before the load call, because an adapter may answer from inside it and
    // on_interstitial_event() ignores an answer that nobody is listening for.
    unit["listen_to"] = p;
    lib->load_video(hook);
  } else if (type == "interstitial" && lib->load_interstitial) {
    unit["listen_to"] = p;
    lib->load_interstitial(hook);
  } else {
    debug_("adapter cannot load " + type + ": " + p);
  }
  return false;
}

bool LibAdsV2::should_show_interstitial(const json& hook, bool check_only) {
  const double current = now();
  if (!first_open_checked_interstitial) {
    if (in_first_open_delay("interstitial", "fo_delay_interstitial")) return false;
    first_open_checked_interstitial = true;
  }
  debug_("global_last_ad_shown difference " + std::to_string(std::abs(global_last_ad_shown - current)));
  bool allowed = true;
  // The first request of the run is settled by the hook's s value: 1 lets the ad through, anything
  // else refuses it. A refusal uses up the first try, so the next request is judged by time.
  if (!was_tried_before) {
    if (to_number(hook.value("s", json(0))).value_or(0) == 1) {
      debug_("initial show is true, force show");
      if (!check_only) was_tried_before = true;
    } else {
      debug_("initial show is false, dont allow ad");
      was_tried_before = true;
      allowed = false;
    }
  } else {
    debug_("initial show was tried, check times");
    // The absolute value matters if now() reads earlier than the stamp: with a stamp of 5000 and a
    // time of 1400 the gap counts as 3600, where a plain subtraction would give -3600 and refuse.
    const double difference = std::abs(global_last_ad_shown - current);
    if (difference < constants.MIN_TIME_BETWEEN_ADS) {
      debug_("Not displaying: too small GLOBAL time difference: " + std::to_string(difference) + " / " +
             std::to_string(constants.MIN_TIME_BETWEEN_ADS));
      allowed = false;
    }
  }
  debug_("----------------------------------------");
  debug_(std::string("Should show (interstitial): ") + (allowed ? "true" : "false"));
  debug_("----------------------------------------");
  // The time is taken when permission is given, before the ad is up; the "closed" event stamps
  // global_last_ad_shown again, so the gap then runs from the end of the ad.
  if (allowed && !check_only) {
    global_last_ad_shown = current;
    data["last_suspend"] = current;
    save_data_file();
  }
  return allowed;
}

// Takes the same path as a real request, up to the point where an adapter call has been found, and
// shows and preloads nothing.
bool LibAdsV2::check_will_show_interstitial(const json& hook_name, const json& force) {
  debug_("BEGIN check_will_show_interstitial()");
  const bool result = show_interstitial(hook_name, force, nullptr, true);
  debug_(std::string("END check_will_show_interstitial() = ") + (result ? "true" : "false"));
  return result;
}

bool LibAdsV2::show_interstitial(const json& hook_name, const json& force_arg, const json& disable_panel_next,
                                 bool check_only) {
  if (interstitials_disabled) {
    debug_("show_interstitial - interstitials disabled");
    return false;
  }
  // A real boolean true is needed; null, numbers and strings do not force. Forcing skips the
  // pacing gate alone: the hook name, the loaded ad and the provider are still checked.
  const bool force = force_arg.is_boolean() && force_arg.get<bool>();
  debug_("show_interstitial(" + (hook_name.is_string() ? hook_name.get<std::string>() : hook_name.dump()) +
         ") - force show: " + (force ? "true" : "false"));
  if (!check_can_serve("interstitial")) return false;
  if (!is_valid_hook_name(hook_name)) {
    debug_("show_interstitial() - bad hook name: " + hook_name.dump());
    return false;
  }
  json* found_unit = interstitial_unit();
  if (!found_unit) return false;
  json& unit = *found_unit;
  json* hook = hook_at_counter(unit);
  if (!hook || !holds_loaded_ad(unit, *hook)) {
    if (hook && shell::is_true(*hook, "success") && !unit.contains("listen_to")) {
      // The adapter says its ad is gone: the load result no longer holds.
      hook->erase("success");
    }
    // The request is not kept for later: the preload serves a future call, and this one returns
    // false at once.
    if (!check_only) preload_interstitial();
    return false;
  }
  if (force)
    debug_("trying to force show interstitial");
  else if (!should_show_interstitial(*hook, check_only))
    return false;
  const std::string p = shell::text_or(*hook, "p", "");
  if (!provider_ready(p)) return false;
  if (!check_only) panel_disabled_on_next_show = disable_panel_next;
  if (debug_.enabled()) {
    debug_("Trying to show:");
    game_.utils.print_r(*hook);
  }
  const auto lib = providers_data[p].lib;
  const std::string type = shell::text_or(*hook, "ty", "");
  // The call is looked up before anything on screen changes, so a type the adapter cannot show
  // leaves banner and panel alone. The pointer leads into the adapter, which lib keeps alive.
  const Adapter::HookCall* show = nullptr;
  if (type == "interstitial_video" && lib->show_video) show = &lib->show_video;
  if (type == "interstitial" && lib->show_interstitial) show = &lib->show_interstitial;
  if (!show) return false;
  if (check_only) return true;

  // Hidden but not destroyed, and as an internal request, so keep_banner_hidden stays as the game
  // left it and the timer armed after the close can bring the banner back.
  hide_banner(false, true);
  hide_panel(true);
  show_ad_loading_screen(true);
  (*show)(*hook);

  unit["last_provider_shown"] = p;
  // In "skipped" mode the list is kept, so its remaining positions come next. Otherwise it is
  // dropped, and the coming pass collects its own.
  if (shell::text_or(unit, "mode", "") != "skipped") {
    unit.erase("skipped");
    unit.erase("mode");
  }
  const double shown = displayed_of(*hook) + 1;
  (*hook)["displayed"] = shown;
  const json mid = hook->value("mid", json(0));
  // Hooks with the same non-zero mid share one display count. They are set to this hook's new
  // value, not raised by one: with 2 here and 1 on a sibling, both end at 3.
  if (to_number(mid).value_or(0) != 0) {
    debug_("is multi " + mid.dump());
    auto& hooks = unit["hooks"];
    for (std::size_t i = 0; i < hooks.size(); ++i)
      if (&hooks[i] != hook && hooks[i].value("mid", json(0)) == mid) {
        debug_("found multi " + std::to_string(i + 1));
        hooks[i]["displayed"] = shown;
      }
  }
  // Back to no chosen hook: another show request finds nothing to show and starts a preload, which
  // begins at the top of the waterfall.
  unit["counter"] = 0;
  return true;
}

// Says whether an ad is loaded, without asking the pacing gate, so show_interstitial() may still
// refuse after a yes here.
bool LibAdsV2::is_interstitial_available() {
  if (interstitials_disabled || !check_can_serve("interstitial")) return false;
  json* unit = interstitial_unit();
  json* hook = unit ? hook_at_counter(*unit) : nullptr;
  return hook && holds_loaded_ad(*unit, *hook);
}

// Runs when a provider other than kHouseAds fills during backfill. Zeroing the display counts
// reopens hooks that had reached their caps, and the slot index starts over with them.
void LibAdsV2::disable_xp_backfill_mode() {
  debug_("WARNING: disabling xp backfill mode");
  if (json* unit = interstitial_unit())
    for (auto& hook : (*unit)["hooks"]) hook["displayed"] = 0;
  xp_position_counter = 0;
  xp_backfill_mode = false;
}

void LibAdsV2::on_interstitial_event(const json& event) {
  if (debug_.enabled()) {
    debug_("-- INTERSTITIAL EVENT");
    game_.utils.print_r(event);
  }
  const std::string action = shell::text_or(event, "action", "");
  const std::string provider = shell::text_or(event, "provider", "");
  const bool slot_counting = xp_counted_mode_ && !xp_backfill_mode;
  if (action == "preload") {
    json* found_unit = interstitial_unit();
    if (!found_unit) return;
    json& unit = *found_unit;
    json* hook = hook_at_counter(unit);
    if (!hook) {
      debug_("interstitial counter not set, exiting listener");
      return;
    }
    debug_("interstitial provider - expected: " + shell::text_or(unit, "listen_to", "") +
           ", got: " + provider);
    // A late answer from another provider must not be booked on the hook now at the counter.
    // listen_to is erased right after, so a repeated answer to the same load is ignored too.
    if (!unit.contains("listen_to") || shell::text_or(unit, "listen_to", "") != provider) {
      debug_("interstitial providers dont match, ignoring preload event");
      return;
    }
    unit.erase("listen_to");
    const bool success = shell::is_true(event, "success");
    (*hook)["last_try"] = now();
    (*hook)["success"] = success;
    // The answer has arrived, so a timer still running is dropped; left alone it would start
    // another walk on top of this result.
    if (auto it = preload_timers.find("interstitial"); it != preload_timers.end() && it->second.active()) {
      debug_("reset interstitial preload counter");
      set_preload_timer("interstitial");
    }
    if (!success) {
      // The slot did not fill: the slot index moves to the next position and the walk starts from
      // the top, or the same slot would be picked again.
      if (slot_counting && provider == kHouseAds) {
        ++xp_position_counter;
        debug_("xp_position_counter: " + std::to_string(xp_position_counter));
        unit["counter"] = 0;
        unit.erase("starting_id");
      }
      preload_interstitial();
    } else {
      if (xp_counted_mode_ && xp_backfill_mode && provider != kHouseAds) disable_xp_backfill_mode();
      unit.erase("starting_id");
    }
  } else if (action == "closed") {
    global_last_ad_shown = now();
    set_preload_timer("banner", 1);
    // The next load is armed here and not at the show, so its delay runs from the close of the ad.
    set_preload_timer("interstitial", constants.PRELOAD_DELAY.at("interstitial"));
    on_ios_ads_event({{"mode", true}});
    game_.engine.events().dispatchEvent("interstitialClose");
  } else if (action == "display_error") {
    // No close follows a show that failed: the preloads are armed again as after one, or no
    // interstitial would load for the rest of the run.
    debug_("interstitial display error: " + shell::text_or(event, "info", ""));
    set_preload_timer("banner", 1);
    set_preload_timer("interstitial", constants.PRELOAD_DELAY.at("interstitial"));
  } else if (action == "displayed") {
    // Displays by other providers push the slot index forward. Starting from 0, two of them make
    // it 2, so a kHouseAds hook at position 3 is then due.
    if (slot_counting && provider != kHouseAds) {
      ++xp_position_counter;
      debug_("xp_position_counter: " + std::to_string(xp_position_counter));
    }
    log_ads_displayed(event);
    // The sound stays on during a kHouseAds ad.
    if (provider != kHouseAds) on_ios_ads_event({{"mode", false}});
  }
  if (shell::is_true(zelmor_settings(), "debug") && on_interstitial_event_test)
    on_interstitial_event_test(event);
}

// A missing or non-numeric value reads as 0, the position before the first hook, so a fresh unit
// starts its walk at 1.
int LibAdsV2::position_of(const json& unit, const char* key) {
  const auto* v = shell::field(unit, key);
  return v && v->is_number() ? v->get<int>() : 0;
}

double LibAdsV2::displayed_of(const json& hook) {
  return to_number(hook.value("displayed", json(0))).value_or(0);
}

// Steps the banner waterfall and writes the position to both the unit and the caller's counter.
// With 3 hooks and a start at 0 it gives 1, 2 and 3; the fourth call would reach 1 again, so it
// returns false, leaves the counter at 3 and clears starting_id, and the call after that opens a
// new pass.
bool LibAdsV2::advance_counter(json& unit, int& counter, int count, const std::string& what) {
  const int position = counter + 1 > count ? 1 : counter + 1;
  if (unit.contains("starting_id") && position_of(unit, "starting_id") == position) {
    debug_("stop " + what + " loop at counter: " + std::to_string(position));
    unit.erase("starting_id");
    return false;
  }
  unit["counter"] = counter = position;
  if (!unit.contains("starting_id")) {
    unit["starting_id"] = position;
    debug_("set " + what + " counter: " + std::to_string(position));
  }
  return true;
}

// Hands out the skipped positions one at a time: a list of 2 and 4 gives 2, then 4, then nothing.
// The mode set here is what brings preload_step() back for the next one.
std::optional<int> LibAdsV2::end_pass(json& unit, int position) {
  debug_("stop preload loop at counter: " + std::to_string(position) +
         " - mode: " + shell::text_or(unit, "mode", ""));
  unit.erase("starting_id");
  auto skipped = unit.find("skipped");
  if (skipped == unit.end() || !skipped->is_array() || skipped->empty()) return std::nullopt;
  unit["mode"] = "skipped";
  // Forgotten so that the fpe test in preload_step() lets the skipped hook through; otherwise it
  // would be refused again and put back on the list.
  unit.erase("last_provider_shown");
  const int next = skipped->front().get<int>();
  skipped->erase(skipped->begin());
  debug_("Trying skipped hook: " + std::to_string(next));
  return next;
}

bool LibAdsV2::any_hook_capped(const json& hooks, const std::string& unit) const {
  for (const auto& hook : hooks)
    if (displayed_of(hook) >= cap_of(hook, unit)) return true;
  return false;
}

// With first_run at 1000 and a delay of 60, a request at 1040 is denied and one at 1060 passes. A
// missing delay counts as 0. Callers note the first pass in a flag and do not ask again.
bool LibAdsV2::in_first_open_delay(const char* unit, const char* setting) const {
  const double elapsed = now() - to_number(game_.session.value("first_run", json(0))).value_or(0);
  const double delay = to_number(zelmor_settings().value(setting, json(0))).value_or(0);
  if (elapsed >= delay) return false;
  debug_(std::string("WARNING: ") + unit + " denied before first open delay: " + std::to_string(elapsed) +
         " / " + std::to_string(delay));
  return true;
}

}  // namespace lib_ads
