/*
 * Passes skippable and rewarded video requests to the native Unity Ads plugin. The skippable video
 * plays the part of the interstitial, so its log lines and translated events carry interstitial
 * names. init starts the SDK once it has a game id, and later calls name a placement by the hook's
 * sid. Both show methods ask the plugin whether that placement is loaded and do nothing more if it
 * is not.
 */
#include "game/lib_ads/adapters/lib_ads_unityads.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// The skippable video is shown as "displayed" and closed as "finished"; clicks go unlogged; a rewarded
// video fails only by being aborted.
Translations unityads_translations() {
  // The source name shared by the three interstitial rows set below.
  const std::string i = "interstitial_event";
  // The plugin's "finished" takes the place of the dropped "closed": it is logged as
  // interstitial_closed and passed on as "closed".
  return Translations::standard()
      .drop("banner")
      .drop("interstitial", "opened")
      .drop("interstitial", "closed")
      .drop("interstitial", "clicked")
      .drop("rewardedVideo", "clicked")
      .drop("rewardedVideo", "show_video_error")
      .set({"interstitial", "noads", "interstitial_noads", i, "preload", false})
      .set({"interstitial", "displayed", "interstitial_displayed", i, "displayed"})
      .set({"interstitial", "finished", "interstitial_closed", i, "closed"});
}

}  // namespace

LibAdsUnityads::LibAdsUnityads(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "UnityAdsEvent", "UNITY ADS EVENT:"}, unityads_translations()) {
  choose_plugin();
  // The API debug switch travels with the debug mode, and the test panel sends it again when it is
  // toggled.
  set_debug_mode(json::array({api_debug}));
}

void LibAdsUnityads::init(const json& init_params) {
  debug("init");
  const json game_id = hook_field(init_params, "pid");
  // Without a game id the adapter stays unstarted, so a later settings apply that brings one starts it.
  if (initialized || game_id.is_null()) return;
  log("init");
  initialized = true;
  // Without a plugin the adapter still counts as started, and listen is skipped along with the
  // call.
  if (!plugin()) return;
  call("init", json::array({game_id, shell::is_true(settings(), "ads_test_mode"),
                            game_.lib_ads_utils.gdpr_consent, game_.lib_ads_utils.gdpr_request}));
  listen();
}

void LibAdsUnityads::load_video(const json& hook) {
  debug("load_video");
  // Logged before the placement check, so a hook without a sid still counts as a load attempt.
  log("interstitial_load");
  const json placement = hook_field(hook, "sid");
  if (!placement.is_null()) call("load_skippable_video", json::array({placement}));
}

void LibAdsUnityads::show_video(const json& hook) {
  debug("show_video");
  log("interstitial_show");
  const json placement = hook_field(hook, "sid");
  // The plugin is asked about the very placement that is to be shown; one that is not loaded ends
  // the show without a call, though interstitial_show is already logged.
  if (!placement.is_null() && is_yes(call("is_skippable_video_loaded", json::array({placement}))))
    call("show_skippable_video", json::array({placement}));
}

void LibAdsUnityads::load_rewarded_video(const json& hook) {
  debug("load_rewarded_video");
  log("rewarded_load");
  const json placement = hook_field(hook, "sid");
  if (!placement.is_null()) call("load_video", json::array({placement}));
}

bool LibAdsUnityads::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  const json placement = hook_field(hook, "sid");
  // False covers both a missing sid and a video that is not loaded. True means the plugin was
  // asked to show it, not that it was watched.
  if (placement.is_null() || !is_yes(call("is_video_loaded", json::array({placement})))) return false;
  call("show_video", json::array({placement}));
  return true;
}

bool LibAdsUnityads::is_rewarded_video_ready(const json& hook) {
  const json placement = hook_field(hook, "sid");
  // A missing sid gives false without a plugin query.
  return ready_answer(!placement.is_null() && is_yes(call("is_video_loaded", json::array({placement}))));
}

void LibAdsUnityads::on_translated(const EventRow*, const json& event) {
  const std::string type = shell::text_or(event, "type", "");
  // Just a debug note, for events whose type is neither of the two known ones. An event with no
  // type at all is treated as empty text and gets the note too.
  if (type != "interstitial" && type != "rewardedVideo")
    debug(type + " - placement type not set yet - load / show wasnt called yet");
}

std::shared_ptr<engine::Group> LibAdsUnityads::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json video = test_params("video_params"), rewarded = test_params("rewarded_video_params");
  // The video record starts the SDK because its pid is the game id; for the test entry that is
  // "test-unity-game".
  panel.add("Init", [this, video](auto&) { init(video); });
  panel.gap();
  panel.add("Load video", [this, video](auto&) { load_video(video); });
  panel.add("Show video", [this, video](auto&) { show_video(video); });
  panel.add("is Video Ready", [this, video](auto&) {
    const json placement = hook_field(video, "sid");
    debug(std::string("video ready: ") +
          (plugin() ? yes_no(is_yes(call("is_skippable_video_loaded", json::array({placement})))) : ""));
  });
  panel.gap();
  panel.add("Load Rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show Rewarded", [this, rewarded](auto&) { show_rewarded_video(rewarded); });
  panel.add("is Rewarded Ready", [this, rewarded](auto&) { is_rewarded_video_ready(rewarded); });
  panel.gap();
  // Reads api_debug when called, so calling it again after the flip gives the opposite text. The
  // switch lives in the adapter, and a panel built later shows its current state.
  const auto label = [this] { return api_debug ? "Disable API debug" : "Enable API debug"; };
  panel.add(label(), [this, label](engine::PushButton& b) {
    // Flipped first, so the debug line, the plugin setting and the new label agree.
    api_debug = !api_debug;
    debug(std::string("set API debug (wont work if global debug is off): ") + yes_no(api_debug));
    set_debug_mode(json::array({api_debug}));
    b.label()->setText(label());
  });
  return panel.group();
}

}  // namespace lib_ads::adapters
