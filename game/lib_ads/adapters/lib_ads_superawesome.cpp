/*
 * Passes interstitial, skippable video and rewarded video requests to the native SuperAwesome
 * plugin. Unlike a network that shows whatever was loaded last, this one needs the placement's pid
 * on the show as well as on the load. init takes no ids and sets the test mode and parental gate
 * straight after starting the plugin. Skippable videos are logged as interstitials, and a rewarded
 * show first asks the plugin whether that placement is loaded.
 */
#include "game/lib_ads/adapters/lib_ads_superawesome.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// Its ads are shown as "displayed"; a rewarded video fails only with an error and reports its close.
Translations superawesome_translations() {
  // drop with one name takes out a whole placement type, with two names a single event of that
  // type. The set rows then cover the plugin's own wording: an interstitial's "displayed" is
  // logged as interstitial_displayed.
  return Translations::standard()
      .drop("banner")
      .drop("interstitial", "opened")
      .drop("rewardedVideo", "show_video_aborted")
      .set({"interstitial", "displayed", "interstitial_displayed", "interstitial_event", "displayed"})
      .set({"rewardedVideo", "closed", "rewarded_closed", "video_event", "closed"});
}

}  // namespace

LibAdsSuperawesome::LibAdsSuperawesome(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "SuperawesomeEvent", "SUPERAWESOME ADS EVENT:"},
                       superawesome_translations()) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsSuperawesome::init(const json&) {
  debug("init");
  if (initialized) return;
  initialized = true;
  log("init");
  // The plugin calls are grouped under this check, while listen below runs with or without a
  // plugin.
  if (plugin()) {
    call("init");
    // Test mode is sent as true or false on each start, whereas the parental gate is sent just
    // when it is on.
    call("set_test_mode", json::array({shell::is_true(settings(), "ads_test_mode")}));
    // With the key off the plugin keeps its own gate setting.
    if (shell::is_true(settings(), "parental_gate")) call("set_parental_gate_mode", json::array({true}));
  }
  listen();
}

void LibAdsSuperawesome::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"pid"}, "interstitial_load", "load_interstitial");
}

void LibAdsSuperawesome::show_interstitial(const json& hook) {
  relay_ids("show_interstitial", hook, {"pid"}, "interstitial_show", "show_interstitial");
}

void LibAdsSuperawesome::load_video(const json& hook) {
  // Logged as interstitial_load, so the log counts skippable videos and interstitials together.
  relay_ids("load_video", hook, {"pid"}, "interstitial_load", "load_skippable_video");
}

void LibAdsSuperawesome::show_video(const json& hook) {
  relay_ids("show_video", hook, {"pid"}, "interstitial_show", "show_skippable_video");
}

void LibAdsSuperawesome::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"pid"}, "rewarded_load", "load_video");
}

void LibAdsSuperawesome::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  const json args = hook_ids(hook, {"pid"}, "rewarded_show");
  if (args.is_null()) return;
  // The same args go to the question and to the show, so the placement checked is the one shown. A
  // placement that is not loaded leaves a debug note and shows nothing.
  if (is_yes(call("is_video_loaded", args)))
    call("show_video", args);
  else
    debug("Rewarded not ready " + hook_text(hook, "pid", ""));
}

bool LibAdsSuperawesome::is_rewarded_video_ready(const json& hook) {
  const json placement = hook_field(hook, "pid");
  // A hook without a pid answers false before the plugin is asked.
  return ready_answer(!placement.is_null() && is_yes(call("is_video_loaded", json::array({placement}))));
}

std::shared_ptr<engine::Group> LibAdsSuperawesome::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json interstitial = test_params("interstitial_params"), video = test_params("video_params"),
             rewarded = test_params("rewarded_video_params");
  // Prints a test placement's readiness as the plugin answers it.
  const auto loaded = [this](const char* op, const json& params) {
    if (plugin()) debug(yes_no(is_yes(call(op, json::array({hook_field(params, "pid")})))));
  };
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  panel.gap();
  // The record is passed twice because showing needs the pid here just as loading does.
  add_interstitial_rows(panel, interstitial, interstitial);
  panel.add("Interstitial ready",
            [loaded, interstitial](auto&) { loaded("is_interstitial_loaded", interstitial); });
  panel.gap();
  panel.add("Load video", [this, video](auto&) { load_video(video); });
  panel.add("Show video", [this, video](auto&) { show_video(video); });
  panel.add("Video ready", [loaded, video](auto&) { loaded("is_skippable_video_loaded", video); });
  panel.gap();
  panel.add("Load rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show rewarded", [this, rewarded](auto&) { show_rewarded_video(rewarded); });
  panel.add("Rewarded ready", [this, rewarded](auto&) { debug(yes_no(is_rewarded_video_ready(rewarded))); });
  panel.gap();
  // Each button captures its own copy of on, so the first keeps sending true and the second false
  // after the loop has ended.
  for (const bool on : {true, false}) {
    panel.add(on ? "Parental gate on" : "Parental gate off",
              [this, on](auto&) { call("set_parental_gate_mode", json::array({on})); });
  }
  for (const bool on : {true, false}) {
    panel.add(on ? "Test mode on" : "Test mode off",
              [this, on](auto&) { call("set_test_mode", json::array({on})); });
  }
  panel.gap();
  panel.add("Check webview", [this](auto&) { call("check_webview"); });
  // The state is on the heap because the button outlives this call, and the label and press
  // handlers must share one value. It starts as false for each new panel and is not read from the
  // plugin.
  auto webview_check = std::make_shared<bool>(false);
  const auto label = [webview_check] {
    return *webview_check ? "Disable webview chk" : "Enable webview chk";
  };
  // The flip comes first, so the call and the label both use the new state: the first press turns
  // false into true, sends [true] and changes the text to "Disable webview chk".
  panel.add(label(), [this, webview_check, label](engine::PushButton& b) {
    *webview_check = !*webview_check;
    call("set_webview_check", json::array({*webview_check}));
    b.label()->setText(label());
  });
  return panel.group();
}

}  // namespace lib_ads::adapters
