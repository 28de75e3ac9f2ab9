/*
 * Serves interstitials, rewarded videos and banners through a plugin that does its own fetching.
 * init hands it the options and a listener, and nothing listens before that. A load then fetches
 * nothing: it asks is_loaded and raises the answer before it returns, while a show asks again
 * before it sends the command. Later events come back through on_adsRequest, which passes them to
 * translate under the table built at construction. The initialized flag limits the start to one.
 */
#include "game/lib_ads/adapters/lib_ads_appodeal.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// The plugin's (type, phase) pairs; its load results are only logged, as the loads answer at once.
Translations appodeal_translations() {
  // The three types' standard rows go first, so that what they translate to is just what is set
  // here. The "loaded" and "failed" rows leave the event name empty because answer_load and
  // load_banner have already raised the result; a name there would answer one load twice. By
  // contrast, "closed" for an interstitial is logged as interstitial_closed and raised as
  // interstitial_event with action "closed".
  const std::string i = "interstitial_event", v = "video_event";
  Translations t = Translations::standard();
  for (const char* type : {"interstitial", "rewardedVideo", "banner"}) t.drop(type);
  return t.set({"interstitial", "loaded", "interstitial_loaded", "", ""})
      .set({"interstitial", "failed", "interstitial_noads", "", ""})
      .set({"interstitial", "displayed", "interstitial_displayed", i, "displayed"})
      .set({"interstitial", "closed", "interstitial_closed", i, "closed"})
      .set({"interstitial", "clicked", "interstitial_clicked", "", ""})
      .set({"rewardedVideo", "loaded", "rewarded_loaded", "", ""})
      .set({"rewardedVideo", "failed", "rewarded_noads", "", ""})
      .set({"rewardedVideo", "playbackBegan", "rewarded_displayed", v, "displayed"})
      .set({"rewardedVideo", "playbackEnded", "rewarded_finished", v, "playback_ended", true, false, true})
      .set({"rewardedVideo", "clicked", "rewarded_clicked", "", ""})
      .set({"banner", "loaded", "banner_loaded", "", ""})
      .set({"banner", "failed", "banner_noads", "", ""})
      .set({"banner", "clicked", "banner_clicked", "", ""});
}

// A hook without yAlign gives {"yAlign": "top"}. load_banner and show_banner both build their
// placement here, so the two agree on the default.
json placement_of(const json& hook) { return {{"yAlign", hook_text(hook, "yAlign", "top")}}; }

}  // namespace

LibAdsAppodeal::LibAdsAppodeal(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "", "APPODEAL ADS EVENT:"}, appodeal_translations()) {
  // The network's own plugin, whatever the build.
  set_plugin(game.plugins.find(engine::plugin_names::ad_network(kProvider)));
}

// One start per adapter: the flag goes up before the pid is looked at, so a call without a pid
// counts as the start too, and later calls return at once.
void LibAdsAppodeal::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  initialized = true;
  const json pid = hook_field(init_params, "pid");
  if (pid.is_null()) return;
  log("init");
  json types = json::array();
  // Each pair maps a flag of the params to the plugin's type name. With banner and rewarded_video
  // true the list is ["banner", "rewardedVideo"]. The flag must be the JSON boolean: 1 or "true"
  // does not count.
  for (const auto& [flag, type] : {std::pair{"banner", "banner"}, std::pair{"interstitial", "interstitial"},
                                   std::pair{"rewarded_video", "rewardedVideo"}})
    if (hook_field(init_params, flag) == json(true)) types.push_back(type);
  // With no flag on, the plugin gets null and not an empty list.
  if (types.empty()) types = nullptr;
  if (debug_build()) game_.utils.print_r(types, "supported ad types:");
  json options = {{"appKey", pid},
                  {"testMode", shell::is_true(settings(), "ads_test_mode")},
                  {"autoCache", true},
                  {"supportedAdTypes", types}};
  // The plugin may keep the listener longer than the adapter lives, so the callback touches this
  // only while the weak pointer holds. The adapter must already be owned by a shared_ptr here;
  // otherwise the pointer is empty and the callback drops every event.
  std::weak_ptr<NetworkAdapter> weak = weak_from_this();
  call("init", json::array({options}), [this, weak](const json& event) {
    if (!weak.expired()) on_adsRequest(event);
  });
}

// The argument list is [type], or [type, placement] when a placement is given: for a banner with
// defaults, ["banner", {"yAlign": "top"}].
bool LibAdsAppodeal::is_loaded(const std::string& type, const json& placement) const {
  json args = json::array({type});
  if (!placement.is_null()) args.push_back(placement);
  return is_yes(call("isLoaded", args));
}

// Asks again at show time, since a load's answer holds just for the moment it was given. When
// there is no ad, the message is printed and no event is raised from here.
void LibAdsAppodeal::show(const std::string& type, const std::string& missing, const json& placement) {
  if (!is_loaded(type)) {
    debug(missing);
    return;
  }
  json args = json::array({type});
  if (!placement.is_null()) args.push_back(placement);
  call("show", args);
}

// Raised inside the load call, so the caller's handler runs before the load returns. With nothing
// cached, load_interstitial raises interstitial_event with action "preload" and success false.
// Init's autoCache option is what lets a load get by without a fetch command.
void LibAdsAppodeal::answer_load(const std::string& event, const std::string& type) {
  raise(event, {{"action", "preload"}, {"success", is_loaded(type)}});
}

void LibAdsAppodeal::load_interstitial(const json&) {
  debug("load_interstitial");
  log("interstitial_load");
  answer_load("interstitial_event", "interstitial");
}

void LibAdsAppodeal::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  show("interstitial", "interstitial not available");
}

// A banner load also shows the banner, which is why its event says "show" where the other loads
// say "preload". The event goes out after the show command, and its success is the readiness found
// at the start, not the outcome of the show.
void LibAdsAppodeal::load_banner(const json& hook) {
  debug("load_banner");
  log("banner_load");
  const bool loaded = is_loaded("banner", placement_of(hook));
  if (loaded)
    show_banner(hook);
  else
    debug("banner not available - load");
  raise("banner_event", {{"action", "show"}, {"success", loaded}});
}

void LibAdsAppodeal::show_banner(const json& hook) {
  debug("show_banner");
  show("banner", "banner not available - show", placement_of(hook));
}

void LibAdsAppodeal::hide_banner(const json&) {
  debug("hide_banner");
  call("hide", json::array({"banner"}));
}

void LibAdsAppodeal::load_rewarded_video(const json&) {
  debug("load_rewarded_video");
  log("rewarded_load");
  answer_load("video_event", "rewardedVideo");
}

void LibAdsAppodeal::show_rewarded_video(const json&) {
  debug("show_rewarded_video");
  log("rewarded_show");
  show("rewardedVideo", "rewardedVideo not available");
}

bool LibAdsAppodeal::is_rewarded_video_ready(const json&) {
  const bool ready = is_loaded("rewardedVideo");
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

void LibAdsAppodeal::on_adsRequest(const json& event) {
  if (debug_build()) {
    const std::string rule(38, '-');
    debug(rule);
    game_.utils.print_r(event, traits().dump_label);
    debug(rule);
  }
  // The plugin calls its status "phase", so it is picked out here and passed beside the event; a
  // missing one becomes "".
  translate(event, shell::text_or(event, "phase", ""));
}

// The buttons hold a plain this, so the panel must not outlive the adapter. Init here passes a pid
// and no type flags, so supportedAdTypes goes out as null.
std::shared_ptr<engine::Group> LibAdsAppodeal::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  panel.add("Init", [this](auto&) {
    init({{"pid", shell::text_or(settings(), "appodeal_test_app_key", "")}});
  });
  panel.gap();
  panel.add("Load banner", [this](auto&) { load_banner(); });
  panel.add("Show banner", [this](auto&) { show_banner(); });
  panel.add("Hide banner", [this](auto&) { hide_banner(); });
  panel.add("Banner ready",
            [this](auto&) { debug(std::string("banner ready: ") + yes_no(is_loaded("banner"))); });
  panel.gap();
  add_interstitial_rows(panel);
  panel.add("Interstitial ready", [this](auto&) {
    debug(std::string("interstitial ready: ") + yes_no(is_loaded("interstitial")));
  });
  panel.gap();
  panel.add("Load rewarded", [this](auto&) { load_rewarded_video(); });
  panel.add("Show rewarded", [this](auto&) { show_rewarded_video(); });
  panel.add("Rewarded ready", [this](auto&) { is_rewarded_video_ready(); });
  return panel.group();
}

}  // namespace lib_ads::adapters
