// The core's side features: the audio around full-screen ads on the iOS store edition, the
// interstitial on every N-th scene change, and the debug aids.
#include <string>

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

namespace {
// Above zero on purpose of the code path that uses it: the game's sounds are paused first, and the
// restore later sets the volume to 1, not to whatever it was before the ad.
constexpr double kMutedVolume = 0.0001;
constexpr double kAudioRestoreMs = 1000;
constexpr const char* kTestHookName = "hookname_1";

// The panel's buttons stand in columns of seven from the group's origin, so that the whole panel lies
// inside the content area, which every device shows.
constexpr int kPanelRows = 7;
constexpr double kPanelColumnStep = 160, kPanelRowStep = 35;

// A label wider than its plate is shrunk to fit it.
void fit_label(engine::PushButton& button) {
  // The label gets 8 units less than the plate. With a plate of 150 the room is 142, so a label of
  // 284 is scaled to 0.5, while a label of 100 keeps scale 1.
  auto& label = *button.label();
  const double room = button.plate()->width() - 8;
  const double scale = label.width() > room ? room / label.width() : 1;
  label.xScale = label.yScale = scale;
}
}  // namespace

// The decision falls in this order: force wins, then a boolean lib_ads_apply_audio_fix, which can
// also switch the fix off, and last the platform rule, which needs both the itunes target and
// ironsource in provider_list. A setting that is not a boolean is passed over and the platform
// rule decides.
void LibAdsV2::audio_fix(bool force) {
  const auto& s = zelmor_settings();
  bool apply = force;
  if (!force) {
    if (const auto* fix = shell::field(s, "lib_ads_apply_audio_fix"); fix && fix->is_boolean())
      apply = fix->get<bool>();
    else
      apply = shell::text_or(s, "targetPlatform", "") == "itunes" && provider_list.count("ironsource");
  }
  if (!apply) {
    debug_("AUDIO_FIX: audio fix NOT applied");
    return;
  }
  game_.engine.audio().setSessionMixMode("ambient");
  // The desktop has no audio session whose properties could be set.
  debug_("AUDIO_FIX: audio session property not supported");
}

// A mode of false silences the game for an ad and true brings the sound back; an event without a
// mode counts as true. on_interstitial_event() sends false on "displayed" from a provider other
// than kHouseAds, and true on "closed".
void LibAdsV2::on_ios_ads_event(const json& event) {
  if (shell::text_or(zelmor_settings(), "targetPlatform", "") != "itunes" || !event.is_object()) return;
  const bool mode = !event.contains("mode") || shell::is_true(event, "mode");
  auto& engine = game_.engine;
  auto& audio = engine.audio();
  // Cancelled before either branch: a restore still pending from the last ad would otherwise turn
  // the sound on in the middle of a new ad that starts within the second.
  engine.timers().cancel(ios_audio_timer_);
  if (!mode) {
    audio.pauseAll();
    audio.setMasterVolume(kMutedVolume);
    debug_("on_ios_ads_event - volume set to: " + std::to_string(kMutedVolume));
    return;
  }
  ios_audio_timer_ = engine.timers().performWithDelay(kAudioRestoreMs, [&audio] {
    audio.resumeAll();
    audio.setMasterVolume(1);
  });
  if (game_.Particles) game_.Particles->resetTimeBase();
}

// The answer has three forms: null when interstitials are disabled or the hook name is bad, false
// when no ad is due or ready, and otherwise the result of show_interstitial().
json LibAdsV2::change_scene(const json& hook_name) {
  if (interstitials_disabled) {
    debug_("change scene - interstitials disabled");
    return nullptr;
  }
  json* unit = unit_record("interstitial");
  if (!unit || !check_can_serve("interstitial")) {
    debug_("change scene() - interstitals not ready");
    return false;
  }
  // Scene changes count from the moment the unit can serve. With a maximum of 3 the first two
  // calls stop below and the third goes on; if a later check refuses it, the counter stays high
  // and the next scene change tries again.
  ++change_scene_counter;
  debug_("Change scene " + std::to_string(change_scene_counter) + " / " +
         std::to_string(static_cast<int>(change_scene_max_counter)));
  if (!shell::is_true(zelmor_settings(), "showAds") || !initialized_ ||
      change_scene_counter < change_scene_max_counter)
    return false;
  if (!is_valid_hook_name(hook_name)) {
    debug_("change scene() - bad hook name: " + hook_name.dump());
    return nullptr;
  }
  const int counter = unit->value("counter", 0);
  auto& hooks = (*unit)["hooks"];
  // A counter of 0 means no hook is chosen yet, so the first hook is asked about pacing. A counter
  // past the end, such as 5 with 3 hooks, leads to a preload, which wraps round to position 1.
  const std::size_t position = counter >= 1 ? static_cast<std::size_t>(counter) : 1;
  if (position > hooks.size()) {
    preload_interstitial();
    return false;
  }
  // Asked with check_only false, so a yes already stamps global_last_ad_shown with the current
  // time. That is why the show below is forced: a second pacing check would measure a gap of about
  // zero.
  if (!should_show_interstitial(hooks[position - 1], false)) return false;
  change_scene_counter = 0;
  // Only a shown interstitial counts as a scene-change ad.
  return show_interstitial(hook_name, true);
}

void LibAdsV2::set_debug_params(const json& params) {
  if (!shell::is_true(zelmor_settings(), "debug") || !params.is_object()) return;
  game_.utils.print_r(params, "WARNING: lib_ads_v2 set_debug_params:");
  // A key whose value yields no number leaves its constant as it was, so a partial set of
  // parameters is fine.
  auto number = [&params](const char* key) { return to_number(params.value(key, json())); };
  if (params.contains("download_settings_url") && params["download_settings_url"].is_string())
    download_settings_url = params["download_settings_url"].get<std::string>();
  if (params.contains("get_remote_settings_disabled"))
    get_remote_settings_disabled = shell::is_true(params, "get_remote_settings_disabled");
  // The meaning is inverted: true for skip_simulator_check clears simulator_, false sets it.
  if (params.contains("skip_simulator_check")) simulator_ = !shell::is_true(params, "skip_simulator_check");
  if (auto v = number("interstitial_preload_after_time")) constants.PRELOAD_AFTER_TIME["interstitial"] = *v;
  if (auto v = number("video_preload_after_time")) constants.PRELOAD_AFTER_TIME["video"] = *v;
  if (auto v = number("min_time_between_ads")) constants.MIN_TIME_BETWEEN_ADS = *v;
  if (auto v = number("change_scene_max_counter")) change_scene_max_counter = *v;
  // In seconds, since set_preload_timer() multiplies by 1000. A timer that is already running
  // keeps the delay it was armed with.
  if (auto v = number("interstitial_preload_delay")) constants.PRELOAD_DELAY["interstitial"] = *v;
  if (auto v = number("video_preload_delay")) constants.PRELOAD_DELAY["video"] = *v;
}

std::shared_ptr<engine::Group> LibAdsV2::test(double x, double y) {
  auto& engine = game_.engine;
  auto panel = engine.stage().newGroup(nullptr);
  panel->x = x;
  panel->y = y;
  // Buttons and listeners can outlive the core. Once alive_ is gone they do nothing, instead of
  // calling through a dangling this.
  std::weak_ptr<bool> alive = alive_;
  int placed = 0;
  auto add = [&](const std::string& label, std::function<void(engine::PushButton&)> action) {
    engine::PushButtonOptions options;
    options.label = label;
    // The listener has to be in the options before the button exists, so it gets an empty cell
    // that is filled after create(). The cell holds a raw pointer, as a shared one would make the
    // button own itself.
    auto self = std::make_shared<engine::PushButton*>(nullptr);
    options.listeners.onRelease = [alive, self, action](const engine::ButtonEvent&) {
      if (!alive.expired() && *self) action(**self);
    };
    auto button = engine::PushButton::create(engine, options, panel.get());
    *self = button.get();
    // placed counts from 0. Button 9 lands in column 1, row 2, which is 160 to the right of the
    // first button and 70 below it.
    button->x = options.width / 2 + kPanelColumnStep * (placed / kPanelRows);
    button->y = options.height / 2 + kPanelRowStep * (placed % kPanelRows);
    ++placed;
    fit_label(*button);
    return button;
  };
  add("Init", [this](auto&) { init(); });
  add("Preload interstitial", [this](auto&) { preload_interstitial(); });
  // The null force argument counts as not forced, so this button goes through the normal pacing.
  add("Show interstitial", [this](auto&) {
    show_interstitial(json(hook_names.empty() ? "change_scene" : *hook_names.begin()), nullptr);
  });
  add("Interstitial BAD HOOK", [this](auto&) { show_interstitial(json("i_am_a_bad_hook_name"), nullptr); });
  add("Show banner", [this](auto&) { show_banner(); });
  add("Hide banner", [this](auto&) { hide_banner(); });
  // The first argument steps to the next hook; the second marks a request of the game, which
  // clears keep_banner_hidden.
  add("Show NEXT banner", [this](auto&) { show_banner(true, false); });
  add(std::string("Keep banner hidden ") + (keep_banner_hidden ? "true" : "false"), [this](auto& button) {
    keep_banner_hidden = !keep_banner_hidden;
    button.label()->setText(std::string("Keep banner hidden ") + (keep_banner_hidden ? "true" : "false"));
    fit_label(button);
  });
  add("Zelmor banner", [this](auto&) { show_zelmor_banner(true); });
  add("Show Panel", [this](auto&) { show_panel(); });
  add("Hide Panel", [this](auto&) { hide_panel(); });
  add("Load video", [this](auto&) { preload_video(); });
  auto video = add("Video not available", [this](auto&) {
    if (check_is_video_ready(kTestHookName).ready) show_video();
  });
  add("Is video ready", [this](auto&) {
    const auto r = is_video_ready(kTestHookName, true);
    debug_(std::string("VIDEO READY: ") + (r.ready ? "true" : "false") + " " + r.reason);
  });
  add("Change scene", [this](auto&) { change_scene("change_scene"); });
  // Clearing the stamp opens the time gate between ads. Objects and arrays in data are dropped
  // while plain values stay, and the iterator comes from erase() because the old one is invalid
  // after it.
  add("Reset times", [this](auto&) {
    global_last_ad_shown = 0;
    for (auto it = data.begin(); it != data.end();)
      it = it->is_object() || it->is_array() ? data.erase(it) : std::next(it);
  });
  add("Remove ads", [this](auto&) { remove_ads(); });
  add("Print roadmap", [this](auto&) { game_.utils.print_r(road_map, "ROAD MAP:"); });
  add("Download settings", [this](auto&) { get_remote_settings(); });
  add("Loading screen", [this](auto&) { show_ad_loading_screen(true); });

  // The video button tells what the last load and playback came to.
  std::weak_ptr<engine::PushButton> video_button = video;
  engine.events().addEventListener("rewarded_video_event", panel, [this, alive, video_button](const json& e) {
    auto button = video_button.lock();
    if (!button || alive.expired()) return;
    const bool success = shell::is_true(e, "success");
    const std::string action = shell::text_or(e, "action", "");
    if (action == "preload") {
      button->label()->setText(success ? "Show video" : "Video not available");
    } else if (action == "playback_ended") {
      if (success)
        game_.engine.alerts().show("Thanks", "Thanks for watching.", {"No Problem"}, nullptr);
      else
        game_.engine.alerts().show("Huh", "No prize for you", {"Some other time"}, nullptr);
      // Readiness is asked afresh after playback, since the ad just watched says nothing about
      // whether another one is loaded.
      button->label()->setText(is_video_ready(kTestHookName).ready ? "Show video" : "Video not available");
    }
  });
  return panel;
}

}  // namespace lib_ads
