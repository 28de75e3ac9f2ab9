// The simulated native plugin of each network: the operations its adapter calls and the status words
// of its events.
#include "game/lib_ads/adapters/SimulatedPlugin.h"

namespace lib_ads::adapters {

namespace {

using Does = SimulatedOp::Does;

// Operations the simulation takes and answers at once.
void accept(SimulatedSpec& spec, std::initializer_list<const char*> ops, nlohmann::json answer = nullptr) {
  for (const char* op : ops) spec.ops[op] = {Does::Accept, "", answer};
}

void ad_ops(SimulatedSpec& spec, const std::string& kind, const char* load, const char* is_loaded,
            const char* show) {
  spec.ops[load] = {Does::Load, kind};
  if (is_loaded) spec.ops[is_loaded] = {Does::IsLoaded, kind};
  spec.ops[show] = {Does::Show, kind};
}

void banner_ops(SimulatedSpec& spec, int position_arg, const char* load = "load_banner") {
  spec.kinds["banner"] = {"banner"};
  spec.ops[load] = {Does::LoadBanner, "banner", nullptr, position_arg};
  spec.ops["show_banner"] = {Does::ShowBanner, "banner"};
  spec.ops["hide_banner"] = {Does::HideBanner, "banner"};
  spec.ops["destroy_banner"] = {Does::DestroyBanner, "banner"};
}

SimulatedKind rewarded_video(std::string opened, std::string closed) {
  SimulatedKind k{"rewardedVideo"};
  k.opened = std::move(opened);
  k.closed = std::move(closed);
  k.finished = "show_video_finished";
  k.aborted = "show_video_aborted";
  k.video = true;
  return k;
}

SimulatedSpec ironsource() {
  SimulatedSpec s{"ironsource", "IronsourceEvent", "ironSource"};
  s.red = 0.85f, s.green = 0.35f, s.blue = 0.2f;
  accept(s, {"SetDebugMode", "init", "set_rv_manual_mode", "set_level_play_listeners", "set_banners_enabled",
             "set_auto_banner_sticker", "show_banner_sticker", "check_integration", "enable_test_suite",
             "launch_test_suite"});
  accept(s, {"get_auto_banner_sticker"}, true);
  s.impression_event = "IronsourceImpressionEvent";
  s.ops["enable_impression_listener"] = {Does::EnableImpressions};
  s.kinds["interstitial"] = {"interstitial"};
  s.kinds["rewarded"] = rewarded_video("opened", "closed");
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  banner_ops(s, 1);
  return s;
}

SimulatedSpec admob() {
  SimulatedSpec s{"admob", "AdmobEvent", "AdMob"};
  s.red = 0.25f, s.green = 0.55f, s.blue = 0.9f;
  accept(s, {"SetDebugMode", "init", "set_test_devices", "set_test_mode", "set_auto_banner_sticker",
             "show_banner_sticker", "list_test_devices", "open_ad_inspector"});
  accept(s, {"get_auto_banner_sticker"}, true);
  s.kinds["interstitial"] = {"interstitial"};
  s.kinds["rewarded"] = rewarded_video("show_video_started", "");
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  banner_ops(s, 4);
  return s;
}

SimulatedSpec chartboost() {
  SimulatedSpec s{"chartboost", "ChartboostEvent", "Chartboost"};
  s.red = 0.3f, s.green = 0.7f, s.blue = 0.35f;
  accept(s, {"SetDebugMode", "init", "SetSDKLogging"});
  s.kinds["interstitial"] = {"interstitial"};
  s.kinds["rewarded"] = rewarded_video("show_video_started", "");
  ad_ops(s, "interstitial", "load", "isLoaded", "show");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec fyber() {
  SimulatedSpec s{"fyber", "FyberEvent", "Fyber"};
  s.red = 0.55f, s.green = 0.35f, s.blue = 0.8f;
  accept(s, {"SetDebugMode", "init"});
  SimulatedKind interstitial{"interstitial"};
  interstitial.opened = "displayed";
  interstitial.closed = "show_interstitial_closed";
  interstitial.clicked = "show_interstitial_clicked";
  interstitial.show_error = "show_interstitial_error";
  s.kinds["interstitial"] = interstitial;
  auto rewarded = rewarded_video("show_video_started", "");
  rewarded.show_error = "show_video_error";
  s.kinds["rewarded"] = rewarded;
  ad_ops(s, "interstitial", "load_interstitial", nullptr, "show_interstitial");
  ad_ops(s, "rewarded", "load_video", nullptr, "show_video");
  banner_ops(s, 0);
  return s;
}

SimulatedSpec unityads() {
  SimulatedSpec s{"unityads", "UnityAdsEvent", "Unity Ads"};
  s.red = 0.2f, s.green = 0.2f, s.blue = 0.25f;
  accept(s, {"SetDebugMode", "init"});
  // The skippable video reports as an interstitial that is "finished" when closed.
  SimulatedKind skippable{"interstitial"};
  skippable.opened = "displayed";
  skippable.closed = "finished";
  s.kinds["skippable"] = skippable;
  s.kinds["rewarded"] = rewarded_video("show_video_started", "");
  ad_ops(s, "skippable", "load_skippable_video", "is_skippable_video_loaded", "show_skippable_video");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec superawesome() {
  SimulatedSpec s{"superawesome", "SuperawesomeEvent", "SuperAwesome"};
  s.red = 0.95f, s.green = 0.55f, s.blue = 0.15f;
  accept(s, {"SetDebugMode", "init", "set_test_mode", "set_parental_gate_mode", "check_webview",
             "set_webview_check"});
  SimulatedKind interstitial{"interstitial"};
  interstitial.opened = "displayed";
  s.kinds["interstitial"] = interstitial;
  s.kinds["skippable"] = interstitial;
  auto rewarded = rewarded_video("show_video_started", "closed");
  rewarded.aborted.clear();
  rewarded.show_error = "show_video_error";
  s.kinds["rewarded"] = rewarded;
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "skippable", "load_skippable_video", "is_skippable_video_loaded", "show_skippable_video");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec kidoz() {
  SimulatedSpec s{"kidoz", "KidozEvent", "Kidoz"};
  s.red = 0.35f, s.green = 0.75f, s.blue = 0.85f;
  accept(s, {"SetDebugMode", "init"});
  SimulatedKind interstitial{"interstitial"};
  interstitial.noads = "failed";
  interstitial.opened = "displayed";
  interstitial.clicked.clear();
  s.kinds["interstitial"] = interstitial;
  auto rewarded = rewarded_video("displayed", "closed");
  rewarded.noads = "failed";
  rewarded.finished = "reward";
  rewarded.aborted.clear();
  rewarded.clicked.clear();
  s.kinds["rewarded"] = rewarded;
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec applovin() {
  SimulatedSpec s{"applovin", "ApplovinEvent", "AppLovin"};
  s.red = 0.15f, s.green = 0.45f, s.blue = 0.75f;
  accept(s, {"SetDebugMode", "init", "set_test_mode", "show_mediation_debugger"});
  SimulatedKind interstitial{"interstitial"};
  interstitial.opened = "displayed";
  s.kinds["interstitial"] = interstitial;
  auto rewarded = rewarded_video("show_video_started", "");
  rewarded.aborted = "show_video_cancelled";
  s.kinds["rewarded"] = rewarded;
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

// A network of the usual status words with interstitials, banners and rewarded videos.
SimulatedSpec usual_network(std::string provider, std::string event_name, std::string title,
                            const char* is_interstitial_loaded, const char* is_video_loaded,
                            int position_arg) {
  SimulatedSpec s{std::move(provider), std::move(event_name), std::move(title)};
  accept(s, {"SetDebugMode", "init"});
  s.kinds["interstitial"] = {"interstitial"};
  s.kinds["rewarded"] = rewarded_video("show_video_started", "");
  ad_ops(s, "interstitial", "load_interstitial", is_interstitial_loaded, "show_interstitial");
  ad_ops(s, "rewarded", "load_video", is_video_loaded, "show_video");
  banner_ops(s, position_arg);
  return s;
}

SimulatedSpec inmobi() {
  auto s = usual_network("inmobi", "InMobiEvent", "InMobi", "is_interstitial_loaded", "is_video_loaded", 1);
  s.red = 0.9f, s.green = 0.3f, s.blue = 0.45f;
  return s;
}

SimulatedSpec mytarget() {
  auto s = usual_network("mytarget", "MyTargetEvent", "myTarget", nullptr, nullptr, 1);
  s.red = 0.95f, s.green = 0.3f, s.blue = 0.3f;
  return s;
}

SimulatedSpec avocarrot() {
  auto s =
      usual_network("avocarrot", "AvocarrotEvent", "Avocarrot", "is_interstitial_ready", "is_video_ready", 1);
  s.red = 0.95f, s.green = 0.45f, s.blue = 0.2f;
  accept(s, {"set_test_devices", "list_test_devices"});
  s.kinds["interstitial"].opened = "displayed";
  s.kinds["rewarded"].show_error.clear();
  return s;
}

SimulatedSpec smaato() {
  auto s = usual_network("smaato", "SmaatoEvent", "Smaato", nullptr, nullptr, 2);
  s.red = 0.2f, s.green = 0.65f, s.blue = 0.6f;
  // The skippable video reports as an interstitial.
  s.kinds["skippable"] = {"interstitial"};
  ad_ops(s, "skippable", "load_skippable_video", nullptr, "show_skippable_video");
  return s;
}

SimulatedSpec startapp() {
  auto s =
      usual_network("startapp", "StartAppEvent", "StartApp", "is_interstitial_loaded", "is_video_loaded", 0);
  s.red = 0.3f, s.green = 0.5f, s.blue = 0.95f;
  return s;
}

// The networks whose plugins take the usual interstitial and rewarded calls.
SimulatedSpec full_screen(SimulatedSpec s, std::initializer_list<const char*> accepted) {
  accept(s, accepted);
  s.kinds["interstitial"] = {"interstitial"};
  s.kinds["rewarded"] = rewarded_video("show_video_started", "");
  ad_ops(s, "interstitial", "load_interstitial", "is_interstitial_loaded", "show_interstitial");
  ad_ops(s, "rewarded", "load_video", "is_video_loaded", "show_video");
  return s;
}

SimulatedSpec adcolony() {
  SimulatedSpec s{"adcolony", "AdColonyEvent", "AdColony"};
  s.red = 0.2f, s.green = 0.3f, s.blue = 0.45f;
  return full_screen(s, {"SetDebugMode", "init", "set_test_mode"});
}

SimulatedSpec vungle() {
  SimulatedSpec s{"vungle", "VungleEvent", "Vungle"};
  s.red = 0.15f, s.green = 0.6f, s.blue = 0.6f;
  s = full_screen(s, {"SetDebugMode", "init", "SetSDKLogging", "set_gdpr_status"});
  accept(s, {"get_gdpr_status"}, 1);
  return s;
}

SimulatedSpec huawei() {
  SimulatedSpec s{"huawei", "HuaweiAdsEvent", "Huawei Ads"};
  s.red = 0.8f, s.green = 0.15f, s.blue = 0.2f;
  s = full_screen(
      s, {"SetDebugMode", "init", "set_auto_banner_sticker", "show_banner_sticker", "set_content_rating"});
  accept(s, {"get_auto_banner_sticker"}, true);
  s.kinds["interstitial"].opened = "displayed";
  s.kinds["rewarded"].aborted = "show_video_cancelled";
  banner_ops(s, 1);
  return s;
}

SimulatedSpec mintegral() {
  SimulatedSpec s{"mintegral", "MintegralEvent", "Mintegral"};
  s.red = 0.35f, s.green = 0.3f, s.blue = 0.75f;
  s = full_screen(s, {"set_debug_mode", "init", "set_auto_banner_sticker", "show_banner_sticker"});
  accept(s, {"get_auto_banner_sticker"}, true);
  banner_ops(s, 2);
  return s;
}

SimulatedSpec mobvista() {
  SimulatedSpec s{"mobvista", "MobvistaEvent", "Mobvista"};
  s.red = 0.9f, s.green = 0.55f, s.blue = 0.15f;
  s = full_screen(s, {"SetDebugMode", "init"});
  // The skippable video reports as an interstitial.
  s.kinds["video"] = {"interstitial"};
  ad_ops(s, "video", "load_skippable_video", "is_skippable_video_loaded", "show_skippable_video");
  return s;
}

SimulatedSpec onemobile() {
  SimulatedSpec s{"onemobile", "OnemobileEvent", "OneMobile"};
  s.red = 0.45f, s.green = 0.45f, s.blue = 0.5f;
  accept(s, {"SetDebugMode", "init"});
  s.kinds["interstitial"] = {"interstitial"};
  ad_ops(s, "interstitial", "load_interstitial", nullptr, "show_interstitial");
  banner_ops(s, 2);
  return s;
}

// The network's own plugin: it caches the types it was started with by itself and tells its listener,
// naming the status its "phase".
SimulatedSpec appodeal() {
  SimulatedSpec s{"appodeal", "AppodealEvent", "Appodeal"};
  s.red = 0.85f, s.green = 0.25f, s.blue = 0.5f;
  s.status_key = "phase";
  s.ops["init"] = {Does::Start};
  s.ops["isLoaded"] = {Does::IsLoaded};
  s.ops["show"] = {Does::Show};
  s.ops["hide"] = {Does::HideBanner};
  for (const char* type : {"interstitial", "rewardedVideo", "banner"}) {
    SimulatedKind k{type};
    k.noads = "failed";
    k.opened = "displayed";
    s.kinds[type] = k;
  }
  auto& rewarded = s.kinds["rewardedVideo"];
  rewarded.opened = "playbackBegan";
  rewarded.finished = "playbackEnded";
  rewarded.video = true;
  return s;
}

}  // namespace

std::vector<SimulatedSpec> simulated_network_specs() {
  return {ironsource(), admob(),  chartboost(), fyber(),     unityads(),  superawesome(), kidoz(),
          applovin(),   inmobi(), mytarget(),   avocarrot(), smaato(),    startapp(),     adcolony(),
          vungle(),     huawei(), mintegral(),  mobvista(),  onemobile(), appodeal()};
}

}  // namespace lib_ads::adapters
