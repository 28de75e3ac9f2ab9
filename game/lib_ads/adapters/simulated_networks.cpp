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

}  // namespace

std::vector<SimulatedSpec> simulated_network_specs() {
  return {ironsource(), admob(), chartboost(), fyber()};
}

}  // namespace lib_ads::adapters
