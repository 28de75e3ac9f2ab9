// The simulated native plugin of each network: the operations its adapter calls and the status words
// of its events.
#include "game/lib_ads/adapters/SimulatedPlugin.h"

namespace lib_ads::adapters {

namespace {

using Does = SimulatedOp::Does;

struct Colour {
  float red, green, blue;
};

// Operations the simulation takes and answers at once.
void accept(SimulatedSpec& spec, std::initializer_list<const char*> ops, nlohmann::json answer = nullptr) {
  // One answer serves the whole list, so operations with different answers need separate calls.
  // Assigning by name replaces an earlier entry for the same operation.
  for (const char* op : ops) spec.ops[op] = {Does::Accept, "", answer};
}

// A network's spec: its names, its ads' colour and the operations it takes and answers at once.
SimulatedSpec network(std::string provider, std::string event_name, std::string title, Colour colour,
                      std::initializer_list<const char*> accepted) {
  // The braces set just the three names; the other fields keep the defaults of SimulatedSpec until
  // the caller changes them.
  SimulatedSpec s{std::move(provider), std::move(event_name), std::move(title)};
  s.red = colour.red, s.green = colour.green, s.blue = colour.blue;
  accept(s, accepted);
  return s;
}

// One ad kind and its operations (no is-loaded query where it is null).
void ad_ops(SimulatedSpec& spec, const std::string& kind, SimulatedKind reports, const char* load,
            const char* is_loaded, const char* show) {
  // `kind` is the spec's own key and may differ from the `type` the events carry: unityads files
  // its video under "skippable" but reports it as "interstitial". The operations below point back
  // to this key, so both must be spelled alike.
  spec.kinds[kind] = std::move(reports);
  spec.ops[load] = {Does::Load, kind};
  // Only this name may be null; `load` and `show` are used as keys without a check.
  if (is_loaded) spec.ops[is_loaded] = {Does::IsLoaded, kind};
  spec.ops[show] = {Does::Show, kind};
}

// Interstitials and rewarded videos by the usual operations.
void full_screen_ops(SimulatedSpec& spec, SimulatedKind interstitial, SimulatedKind rewarded,
                     const char* is_interstitial_loaded = "is_interstitial_loaded",
                     const char* is_video_loaded = "is_video_loaded") {
  ad_ops(spec, "interstitial", std::move(interstitial), "load_interstitial", is_interstitial_loaded,
         "show_interstitial");
  // The key is "rewarded" while the kind's type is "rewardedVideo"; code that adjusts `spec.kinds`
  // afterwards has to use the key.
  ad_ops(spec, "rewarded", std::move(rewarded), "load_video", is_video_loaded, "show_video");
}

// `position_arg` is stored with the load operation alone and differs between networks, from 0 for
// fyber and startapp to 4 for admob. Only the load operation can be renamed; the show, hide and
// destroy names are fixed.
void banner_ops(SimulatedSpec& spec, int position_arg, const char* load = "load_banner") {
  spec.kinds["banner"] = {"banner"};
  spec.ops[load] = {Does::LoadBanner, "banner", nullptr, position_arg};
  spec.ops["show_banner"] = {Does::ShowBanner, "banner"};
  spec.ops["hide_banner"] = {Does::HideBanner, "banner"};
  spec.ops["destroy_banner"] = {Does::DestroyBanner, "banner"};
}

// Names only the type and leaves each status word at its SimulatedKind default. Specs receive
// copies, so changing a kind inside one spec leaves this constant as it is.
const SimulatedKind kInterstitial{"interstitial"};
// An interstitial that reports itself on screen as "displayed".
const SimulatedKind kDisplayed{.type = "interstitial", .opened = "displayed"};

// Builds a new kind at each call, so a caller can overwrite words in the result before handing it
// over. The two parameters cover the words that differ most simply, opening and closing; the
// finished and aborted words are changed on the returned value.
SimulatedKind rewarded_video(std::string opened = "show_video_started", std::string closed = "") {
  return {.type = "rewardedVideo",
          .opened = std::move(opened),
          .closed = std::move(closed),
          .finished = "show_video_finished",
          .aborted = "show_video_aborted",
          .video = true};
}

SimulatedSpec ironsource() {
  auto s = network("ironsource", "IronsourceEvent", "ironSource", {0.85f, 0.35f, 0.2f},
                   {"SetDebugMode", "init", "set_rv_manual_mode", "set_level_play_listeners",
                    "set_banners_enabled", "set_auto_banner_sticker", "show_banner_sticker",
                    "check_integration", "enable_test_suite", "launch_test_suite"});
  // A separate call because this query answers true, whereas the operations above answer null.
  accept(s, {"get_auto_banner_sticker"}, true);
  s.impression_event = "IronsourceImpressionEvent";
  s.ops["enable_impression_listener"] = {Does::EnableImpressions};
  // The rewarded video opens with "opened" and closes with "closed" here, in place of the default
  // "show_video_started" and no closing word.
  full_screen_ops(s, kInterstitial, rewarded_video("opened", "closed"));
  banner_ops(s, 1);
  return s;
}

SimulatedSpec admob() {
  auto s = network("admob", "AdmobEvent", "AdMob", {0.25f, 0.55f, 0.9f},
                   {"SetDebugMode", "init", "set_test_devices", "set_test_mode", "set_auto_banner_sticker",
                    "show_banner_sticker", "list_test_devices", "open_ad_inspector"});
  accept(s, {"get_auto_banner_sticker"}, true);
  full_screen_ops(s, kInterstitial, rewarded_video());
  // The banner load here takes the largest position value of these specs, 4; it has to follow the
  // adapter's own argument order.
  banner_ops(s, 4);
  return s;
}

SimulatedSpec chartboost() {
  auto s = network("chartboost", "ChartboostEvent", "Chartboost", {0.3f, 0.7f, 0.35f},
                   {"SetDebugMode", "init", "SetSDKLogging"});
  // The interstitial operations are plainly "load", "isLoaded" and "show", which full_screen_ops()
  // can't express, so both kinds are given one by one.
  ad_ops(s, "interstitial", kInterstitial, "load", "isLoaded", "show");
  ad_ops(s, "rewarded", rewarded_video(), "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec fyber() {
  auto s = network("fyber", "FyberEvent", "Fyber", {0.55f, 0.35f, 0.8f}, {"SetDebugMode", "init"});
  // Clicks, closes and show errors of the interstitial carry the prefix "show_interstitial_", so
  // the defaults are replaced one by one.
  SimulatedKind interstitial{.type = "interstitial",
                             .opened = "displayed",
                             .clicked = "show_interstitial_clicked",
                             .closed = "show_interstitial_closed",
                             .show_error = "show_interstitial_error"};
  auto rewarded = rewarded_video();
  rewarded.show_error = "show_video_error";
  // The two nulls leave out both loaded queries, so this spec has load and show operations only
  // for its full-screen ads.
  full_screen_ops(s, interstitial, rewarded, nullptr, nullptr);
  banner_ops(s, 0);
  return s;
}

SimulatedSpec unityads() {
  // There is no "interstitial" key in this spec: the skippable video takes that role in the events
  // but not in the operation names.
  auto s = network("unityads", "UnityAdsEvent", "Unity Ads", {0.2f, 0.2f, 0.25f}, {"SetDebugMode", "init"});
  // The skippable video reports as an interstitial that is "finished" when closed.
  ad_ops(s, "skippable", {.type = "interstitial", .opened = "displayed", .closed = "finished"},
         "load_skippable_video", "is_skippable_video_loaded", "show_skippable_video");
  ad_ops(s, "rewarded", rewarded_video(), "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec superawesome() {
  auto s = network("superawesome", "SuperawesomeEvent", "SuperAwesome", {0.95f, 0.55f, 0.15f},
                   {"SetDebugMode", "init", "set_test_mode", "set_parental_gate_mode", "check_webview",
                    "set_webview_check"});
  auto rewarded = rewarded_video("show_video_started", "closed");
  // Drops the "show_video_aborted" that rewarded_video() filled in, leaving "closed" as the word
  // for a video that ends without its reward.
  rewarded.aborted.clear();
  rewarded.show_error = "show_video_error";
  full_screen_ops(s, kDisplayed, rewarded);
  // Both this kind and "interstitial" report the type "interstitial", so the type in an event
  // doesn't tell which of the two it came from.
  ad_ops(s, "skippable", kDisplayed, "load_skippable_video", "is_skippable_video_loaded",
         "show_skippable_video");
  return s;
}

SimulatedSpec kidoz() {
  auto s = network("kidoz", "KidozEvent", "Kidoz", {0.35f, 0.75f, 0.85f}, {"SetDebugMode", "init"});
  // Failures are "failed" and nothing reports a click; a video pays with "reward" and is never aborted.
  SimulatedKind interstitial{.type = "interstitial", .noads = "failed", .opened = "displayed", .clicked = ""};
  // Opening and closing words go in as arguments; the remaining differences are set on the result,
  // as rewarded_video() has no parameters for them.
  auto rewarded = rewarded_video("displayed", "closed");
  rewarded.noads = "failed";
  rewarded.finished = "reward";
  rewarded.aborted.clear();
  rewarded.clicked.clear();
  full_screen_ops(s, interstitial, rewarded);
  return s;
}

SimulatedSpec applovin() {
  auto s = network("applovin", "ApplovinEvent", "AppLovin", {0.15f, 0.45f, 0.75f},
                   {"SetDebugMode", "init", "set_test_mode", "show_mediation_debugger"});
  auto rewarded = rewarded_video();
  // The word for a video left early is "show_video_cancelled" here, as it is for huawei, not the
  // default "show_video_aborted".
  rewarded.aborted = "show_video_cancelled";
  full_screen_ops(s, kDisplayed, rewarded);
  return s;
}

// A network of the usual status words with interstitials, banners and rewarded videos.
SimulatedSpec usual_network(std::string provider, std::string event_name, std::string title, Colour colour,
                            const char* is_interstitial_loaded, const char* is_video_loaded,
                            int position_arg) {
  auto s =
      network(std::move(provider), std::move(event_name), std::move(title), colour, {"SetDebugMode", "init"});
  // A null query name is passed on to ad_ops(), which then adds no loaded query for that kind.
  full_screen_ops(s, kInterstitial, rewarded_video(), is_interstitial_loaded, is_video_loaded);
  banner_ops(s, position_arg);
  return s;
}

SimulatedSpec inmobi() {
  return usual_network("inmobi", "InMobiEvent", "InMobi", {0.9f, 0.3f, 0.45f}, "is_interstitial_loaded",
                       "is_video_loaded", 1);
}

SimulatedSpec mytarget() {
  // Both query names are null, so this spec answers no question about whether an ad is loaded.
  return usual_network("mytarget", "MyTargetEvent", "myTarget", {0.95f, 0.3f, 0.3f}, nullptr, nullptr, 1);
}

SimulatedSpec avocarrot() {
  // The queries end in "_ready" here, not in the "_loaded" that full_screen_ops() has as its
  // default.
  auto s = usual_network("avocarrot", "AvocarrotEvent", "Avocarrot", {0.95f, 0.45f, 0.2f},
                         "is_interstitial_ready", "is_video_ready", 1);
  accept(s, {"set_test_devices", "list_test_devices"});
  // These edits must come after usual_network(), which creates the two kinds; on a missing key the
  // brackets would add an empty kind instead.
  s.kinds["interstitial"].opened = "displayed";
  s.kinds["rewarded"].show_error.clear();
  return s;
}

SimulatedSpec smaato() {
  auto s = usual_network("smaato", "SmaatoEvent", "Smaato", {0.2f, 0.65f, 0.6f}, nullptr, nullptr, 2);
  // The skippable video reports as an interstitial.
  ad_ops(s, "skippable", kInterstitial, "load_skippable_video", nullptr, "show_skippable_video");
  return s;
}

SimulatedSpec startapp() {
  // The last argument, 0, is a real position value for the banner load and doesn't mean that there
  // is none.
  return usual_network("startapp", "StartAppEvent", "StartApp", {0.3f, 0.5f, 0.95f}, "is_interstitial_loaded",
                       "is_video_loaded", 0);
}

SimulatedSpec adcolony() {
  auto s = network("adcolony", "AdColonyEvent", "AdColony", {0.2f, 0.3f, 0.45f},
                   {"SetDebugMode", "init", "set_test_mode"});
  // Without a banner_ops() call the spec has no banner kind and no banner operations; the query
  // names are the defaults.
  full_screen_ops(s, kInterstitial, rewarded_video());
  return s;
}

SimulatedSpec vungle() {
  auto s = network("vungle", "VungleEvent", "Vungle", {0.15f, 0.6f, 0.6f},
                   {"SetDebugMode", "init", "SetSDKLogging", "set_gdpr_status"});
  full_screen_ops(s, kInterstitial, rewarded_video());
  // The answer is fixed at 1 and doesn't follow what set_gdpr_status sent. The toggle in the
  // adapter's test panel therefore reads 1 and sends 4 at each press.
  accept(s, {"get_gdpr_status"}, 1);
  return s;
}

SimulatedSpec huawei() {
  auto s = network(
      "huawei", "HuaweiAdsEvent", "Huawei Ads", {0.8f, 0.15f, 0.2f},
      {"SetDebugMode", "init", "set_auto_banner_sticker", "show_banner_sticker", "set_content_rating"});
  accept(s, {"get_auto_banner_sticker"}, true);
  auto rewarded = rewarded_video();
  // Set before full_screen_ops() takes its copy of the kind; a later change to `rewarded` would
  // not reach the spec.
  rewarded.aborted = "show_video_cancelled";
  full_screen_ops(s, kDisplayed, rewarded);
  banner_ops(s, 1);
  return s;
}

SimulatedSpec mintegral() {
  // The debug operation is spelled "set_debug_mode" here, unlike the "SetDebugMode" of the specs
  // around it, and must match the adapter's call exactly.
  auto s = network("mintegral", "MintegralEvent", "Mintegral", {0.35f, 0.3f, 0.75f},
                   {"set_debug_mode", "init", "set_auto_banner_sticker", "show_banner_sticker"});
  accept(s, {"get_auto_banner_sticker"}, true);
  full_screen_ops(s, kInterstitial, rewarded_video());
  banner_ops(s, 2);
  return s;
}

SimulatedSpec mobvista() {
  // Full-screen ads come in three kinds here and there is no banner; the skippable one has the key
  // "video", not "skippable" as in other specs.
  auto s = network("mobvista", "MobvistaEvent", "Mobvista", {0.9f, 0.55f, 0.15f}, {"SetDebugMode", "init"});
  full_screen_ops(s, kInterstitial, rewarded_video());
  // The skippable video reports as an interstitial.
  ad_ops(s, "video", kInterstitial, "load_skippable_video", "is_skippable_video_loaded",
         "show_skippable_video");
  return s;
}

SimulatedSpec onemobile() {
  auto s =
      network("onemobile", "OnemobileEvent", "OneMobile", {0.45f, 0.45f, 0.5f}, {"SetDebugMode", "init"});
  // This network has interstitials and banners but no rewarded video, so full_screen_ops(), which
  // would add both full-screen kinds, doesn't fit.
  ad_ops(s, "interstitial", kInterstitial, "load_interstitial", nullptr, "show_interstitial");
  banner_ops(s, 2);
  return s;
}

// The network's own plugin: it caches the types it was started with by itself and tells its listener,
// naming the status its "phase".
SimulatedSpec appodeal() {
  // The accepted list is empty because the operations below each have a behaviour of their own.
  auto s = network("appodeal", "AppodealEvent", "Appodeal", {0.85f, 0.25f, 0.5f}, {});
  s.status_key = "phase";
  s.ops["init"] = {Does::Start};
  // This and the next operation name no kind, since one "isLoaded" and one "show" serve all three
  // kinds. The kinds are keyed by their event type, so the video is "rewardedVideo" here and not
  // "rewarded".
  s.ops["isLoaded"] = {Does::IsLoaded};
  s.ops["show"] = {Does::Show};
  s.ops["hide"] = {Does::HideBanner};
  for (const char* type : {"interstitial", "rewardedVideo", "banner"})
    s.kinds[type] = {.type = type, .noads = "failed", .opened = "displayed"};
  // Adjusted after the loop, which assigns each kind as a whole and would wipe these words out
  // again.
  auto& rewarded = s.kinds["rewardedVideo"];
  rewarded.opened = "playbackBegan";
  rewarded.finished = "playbackEnded";
  rewarded.video = true;
  return s;
}

}  // namespace

// The list is built on the first call and the same vector is returned from then on, so the
// reference stays valid until the program ends. That first call should not come from another
// source file's static initialiser, because kInterstitial and kDisplayed might not be set up yet.
// A new network needs its function added to this list.
const std::vector<SimulatedSpec>& simulated_network_specs() {
  static const std::vector<SimulatedSpec> specs{
      ironsource(), admob(),  chartboost(), fyber(),     unityads(),  superawesome(), kidoz(),
      applovin(),   inmobi(), mytarget(),   avocarrot(), smaato(),    startapp(),     adcolony(),
      vungle(),     huawei(), mintegral(),  mobvista(),  onemobile(), appodeal()};
  return specs;
}

}  // namespace lib_ads::adapters
