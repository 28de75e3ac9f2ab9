/*
 * Runs interstitials over one of two back-ends, the native plugin if there is one and the support
 * library otherwise; the constructor settles which. Each interstitial command makes that choice
 * again through plugin() and library(), and does nothing when both are absent. Rewarded video goes
 * to the plugin alone, and is first checked for the command it needs. Application exit, suspend
 * and resume events are turned into library commands.
 */
#include "game/lib_ads/adapters/lib_ads_chartboost.h"

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// No banners, and a failed interstitial load carries no reason.
Translations chartboost_translations() {
  return Translations::standard().drop("banner").set(
      {"interstitial", "noads", "interstitial_noads", "interstitial_event", "preload", false});
}

}  // namespace

LibAdsChartboost::LibAdsChartboost(game::Game& game)
    : NetworkAdapterOf(game,
                       {kProvider, "ChartboostEvent", "CHARTBOOST ADS EVENT:", true, true, "Chartboost"},
                       chartboost_translations()) {
  // A missing targetPlatform reads as "" and so counts as not "windows".
  const auto& s = settings();
  // On "windows" the support library serves, whatever the build.
  if (shell::text_or(s, "targetPlatform", "") != "windows") choose_plugin();
  set_debug_mode();
}

void LibAdsChartboost::init(const json& init_params) { init_with_pid_and_sid(init_params); }

void LibAdsChartboost::load_interstitial(const json&) {
  debug("load_interstitial");
  log("interstitial_load");
  // The plugin wins over the library. With neither, the load is logged but no command or event
  // follows.
  if (plugin())
    call("load");
  else if (auto lib = library())
    send(lib, {"load"});
}

bool LibAdsChartboost::isLoaded() {
  if (plugin()) return is_yes(call("isLoaded"));
  if (auto lib = library()) return is_yes(send(lib, {"isLoaded"}));
  return false;
}

// Returns whether a show command was sent, not whether the ad appeared. A true isLoaded means one
// of the back-ends answered, so one of the branches below has somewhere to send it. Refused shows
// are logged too.
bool LibAdsChartboost::show_interstitial(const json&) {
  const bool loaded = isLoaded();
  debug(std::string("show_interstitial ") + yes_no(loaded));
  log("interstitial_show");
  if (!loaded) return false;
  if (plugin())
    call("show");
  else if (auto lib = library())
    send(lib, {"show"});
  return true;
}

void LibAdsChartboost::load_rewarded_video(const json&) {
  debug("load_rewarded_video");
  log("rewarded_load");
  // Asks for the command itself, as having a plugin does not prove that it can load videos.
  if (offers("load_video")) {
    call("load_video");
    return;
  }
  // Nothing here serves rewarded video: the answer is the network's own "noads", at once, so that the
  // core's waterfall moves on within this call.
  const std::string name = traits().plugin_event;
  // Dispatched on the engine's bus under the plugin's own event name and with its fields, so a
  // listener for the plugin handles it like a real answer. Handlers run before this load returns.
  game_.engine.events().dispatchEvent(
      name, {{"name", name}, {"provider", kProvider}, {"type", "rewardedVideo"}, {"status", "noads"}});
}

void LibAdsChartboost::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  if (offers("show_video") && is_rewarded_video_ready(hook)) call("show_video");
}

// Without the command the answer is false and the plugin is not called. show_rewarded_video relies
// on this, so it needs both show_video and is_video_loaded to be offered.
bool LibAdsChartboost::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  return offers("is_video_loaded") && is_yes(call("is_video_loaded"));
}

// Null tells on_pause and on_destroy to send nothing.
std::shared_ptr<engine::NativePlugin> LibAdsChartboost::system_library() const {
  if (shell::text_or(settings(), "targetPlatform", "") == "itunes") return nullptr;
  return library();
}

// One handler serves both directions: true sends "on_pause" and false sends "on_resume".
void LibAdsChartboost::on_pause(const json& paused) {
  const bool pause = is_yes(paused);
  debug(std::string("pause_chartboost ") + yes_no(pause));
  if (auto lib = system_library()) send(lib, {pause ? "on_pause" : "on_resume"});
}

void LibAdsChartboost::on_destroy() {
  debug("destroy chartboost");
  if (auto lib = system_library()) send(lib, {"destroy"});
}

// Types other than these three are printed and otherwise ignored.
void LibAdsChartboost::onSystemEvent(const json& event) {
  const std::string type = shell::text_or(event, "type", "");
  debug(type);
  if (type == "applicationExit")
    on_destroy();
  else if (type == "applicationSuspend")
    on_pause(true);
  else if (type == "applicationResume")
    on_pause(false);
}

std::shared_ptr<engine::Group> LibAdsChartboost::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json params = test_params("interstitial_params");
  panel.add("Init", [this, params](auto&) { init(params); });
  panel.gap();
  add_interstitial_rows(panel);
  panel.gap();
  add_rewarded_rows(panel);
  panel.gap();
  panel.add("SDK logging", [this](auto&) {
    // The flag flips only when there is a plugin to tell, so it keeps matching the last value
    // sent. It starts false, so the first press sends true.
    if (!plugin()) return;
    sdk_logging = !sdk_logging;
    call("SetSDKLogging", json::array({sdk_logging}));
  });
  return panel.group();
}

}  // namespace lib_ads::adapters
