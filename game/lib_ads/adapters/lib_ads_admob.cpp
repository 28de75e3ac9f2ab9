/*
 * Serves interstitials, banners, rewarded videos and native ads over one of two back-ends: a
 * native plugin chosen in the constructor, or a support library looked up at the time of use.
 * Where both can do a job the plugin is tried first; native ads and destroying a banner need the
 * plugin. The plugin answers questions at once, the library through a callback, so for the library
 * the readiness of a rewarded video is kept in rewarded_video_preloaded. Start-up runs once and
 * ends by listening for events.
 */
#include "game/lib_ads/adapters/lib_ads_admob.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// The usual table, and native ads, which only the network's own event reports.
Translations admob_translations() {
  // Loaded and noads both come out as "preload"; the flag after it tells them apart, true for
  // loaded and false for noads.
  const std::string n = "native_ad_event";
  return Translations::standard()
      .set({"native_ad", "loaded", "", n, "preload", true})
      .set({"native_ad", "noads", "", n, "preload", false, true})
      .set({"native_ad", "closed", "", n, "closed"})
      .set({"native_ad", "opened", "", n, "displayed"});
}

}  // namespace

LibAdsAdmob::LibAdsAdmob(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "AdmobEvent", "ADMOB ADS EVENT:", true, true, "Admob"},
                       admob_translations()) {
  const auto& s = settings();
  const std::string store = shell::text_or(s, "targetPlatform", "");
  mediation = false;
  // On "play" a missing setting becomes null rather than false, and init passes it on in that
  // form.
  if (store == "play") mediation = shell::field(s, "admob_mediation") ? s["admob_mediation"] : json();
  if (auto devices = game.lib_ads_utils.get_test_devices()) test_devices = *devices;
  const bool native = shell::is_true(s, "nativeBuild");
  // The "itunes" store takes the plain plugin whatever the mediation setting. Other stores except
  // "windows" also need use_android_plugins, and there mediation decides: "play" with
  // admob_mediation on gets the mediation build, while another store has mediation false and gets
  // the plain plugin.
  if (native && store == "itunes") {
    set_plugin(game.plugins.find(engine::plugin_names::ad_network(kProvider)));
  } else if (store == "windows") {
    // The support library is looked up at each call: its presence is the back-end.
  } else if (native && game.lib_ads_utils.use_android_plugins) {
    set_plugin(is_yes(mediation) ? game.plugins.find(kMediationPlugin)
                                 : game.plugins.find(engine::plugin_names::ad_network(kProvider)));
  }
  set_debug_mode();
}

// The library takes the mode as a word, where the plugin is given the setting itself.
json LibAdsAdmob::library_mode() const {
  return shell::is_true(settings(), "ads_test_mode") ? "test" : "production";
}

// Gives the word when the setting is true and otherwise the fallback. With "child_directed" off,
// an interstitial load sends null in that place, while a banner load sends "no".
json LibAdsAdmob::library_flag(const char* key, const char* on, json off) const {
  return shell::is_true(settings(), key) ? json(on) : std::move(off);
}

void LibAdsAdmob::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  const auto* sid = shell::field(init_params, "sid");
  // Start-up is sent when the plugin offers it and the hook has a non-null "sid". The steps below
  // test for their own operations, so they can still run when this one is skipped.
  if (offers("init") && sid && !sid->is_null())
    call("init",
         json::array({*sid, game_.lib_ads_utils.gdpr_consent, game_.lib_ads_utils.gdpr_request, mediation}));
  // The device list is one argument, hence an outer array with a single element.
  if (offers("set_test_devices")) call("set_test_devices", json::array({test_devices}));
  if (offers("set_test_mode"))
    call("set_test_mode", json::array({shell::is_true(settings(), "ads_test_mode")}));
  if (offers("set_auto_banner_sticker")) apply_banner_sticker();
  listen();
}

void LibAdsAdmob::load_interstitial(const json& hook) {
  debug("load_interstitial");
  const json pid = hook_field(hook, "pid");
  // A hook without "pid" stops here, before the load is logged.
  if (pid.is_null()) return;
  log("interstitial_load");
  if (plugin())
    call("load_interstitial", json::array({pid}));
  else if (auto lib = library())
    send(lib, {"load_interstitial", pid, library_mode(), library_flag("child_directed", "child_directed"),
               library_flag("dff", "dff")});
}

void LibAdsAdmob::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  if (plugin()) {
    // The plugin answers straight away, so the check and the show fit in one step. The show was
    // logged above even if nothing is loaded.
    if (is_yes(plugin()->call("is_interstitial_loaded"))) plugin()->call("show_interstitial");
  } else if (auto lib = library()) {
    // The library's answer can come after the adapter is gone, so the callback tests this weak
    // pointer before it touches any member.
    std::weak_ptr<NetworkAdapter> weak = weak_from_this();
    send(lib, {"isLoaded", nullptr, nullptr, nullptr, nullptr}, [weak, this](const json& answer) {
      if (weak.expired()) return;
      const bool loaded = is_yes(answer);
      debug(std::string("is loaded: ") + yes_no(loaded));
      // The library is looked up afresh when the answer arrives, and the show is sent only if it
      // is still there.
      if (auto l = library(); l && loaded) send(l, {"show_interstitial"});
    });
  }
}

void LibAdsAdmob::load_banner(const json& hook) {
  debug("load_banner");
  const json pid = hook_field(hook, "pid");
  if (pid.is_null()) return;
  log("banner_load");
  const auto& s = settings();
  const bool itunes = shell::text_or(s, "targetPlatform", "") == "itunes";
  const json position = hook_text(hook, "yAlign", "top");
  if (plugin()) {
    auto& screen = game_.engine.screen();
    // The width left for the banner is the content width less the origin on both sides. A negative
    // origin widens it: 320 with an origin of -20 gives 360.
    const auto size = banner_size_of(hook, s, screen.contentWidth() - 2 * game_.screen_origin.x);
    // The plugin takes the inset in screen pixels; the engine's scale is pixels per content unit.
    const double top_inset = itunes ? 0 : std::ceil(screen.safeInsets().top * screen.contentScale());
    // The inset goes out in whole pixels, rounded up: 24.3 units at 2 pixels per unit make 48.6,
    // sent as 49. On "itunes" it is 0.
    plugin()->call("load_banner",
                   json::array({pid, hook_field(s, "ads_test_mode"), hook_field(s, "child_directed"),
                                hook_field(s, "dff"), position, shell::text_or(s, "orientation", "portrait"),
                                size.name, size.width, size.height, top_inset}));
  } else if (auto lib = library()) {
    const json child = library_flag("child_directed", "child_directed", "no");
    // On "itunes" the library gets a smart size picked by orientation, portrait unless the setting
    // says "landscape". On other stores it gets the "dff" flag and the position instead.
    if (itunes)
      send(lib, {"load_banner", pid, library_mode(), child,
                 shell::text_or(s, "orientation", "") == "landscape" ? "smart_l" : "smart_p", 0, 0});
    else
      send(lib, {"load_banner", pid, library_mode(), child, library_flag("dff", "dff"), nullptr, position});
  }
}

void LibAdsAdmob::show_banner(const json&) {
  debug("show_banner");
  if (plugin())
    plugin()->call("show_banner");
  else if (auto lib = library())
    send(lib, {"show_banner"});
}

void LibAdsAdmob::hide_banner(const json&) {
  debug("hide_banner");
  if (plugin())
    plugin()->call("hide_banner");
  else if (auto lib = library())
    send(lib, {"hide_banner"});
}

void LibAdsAdmob::destroy_banner(const json&) {
  debug("destroy_banner");
  // Only the plugin can destroy a banner; with the library back-end this does nothing more.
  if (!plugin()) return;
  if (offers("destroy_banner"))
    call("destroy_banner");
  else
    debug("admob.destroy_banner not implemented");
}

void LibAdsAdmob::load_rewarded_video(const json& hook) {
  debug("load_rewarded_video");
  const json pid = hook_field(hook, "pid");
  if (pid.is_null()) return;
  log("rewarded_load");
  if (plugin()) {
    plugin()->call("load_video", json::array({pid}));
  } else if (auto lib = library()) {
    // Cleared before the load goes out, so that readiness left from an earlier video is not taken
    // for the new one.
    rewarded_video_preloaded = false;
    send(lib, {"load_video", pid, library_mode(), library_flag("child_directed", "child_directed"),
               library_flag("dff", "dff")});
  }
}

void LibAdsAdmob::show_rewarded_video(const json&) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // Nothing is shown unless a video is ready, though the attempt has already been logged.
  if (!is_rewarded_video_ready()) return;
  if (plugin()) {
    rewarded_video_preloaded = false;
    plugin()->call("show_video");
  } else if (auto lib = library()) {
    // The library's readiness is this flag alone, so clearing it stops a second show of the same
    // video until the flag is set again.
    rewarded_video_preloaded = false;
    send(lib, {"show_video"});
  }
}

bool LibAdsAdmob::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  // The plugin is asked afresh, while for the library this is the last known state, as its answer
  // could not be had within the call.
  const bool ready = plugin() ? is_yes(plugin()->call("is_video_loaded")) : rewarded_video_preloaded;
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

// Refreshes rewarded_video_preloaded. With the plugin the flag is current on return; with the
// library it changes only when the callback runs, so a caller must not count on it right after the
// call.
void LibAdsAdmob::is_rewarded_video_ready_check_async() {
  debug("is_rewarded_video_ready_check_async");
  if (plugin()) {
    rewarded_video_preloaded = is_yes(plugin()->call("is_video_loaded"));
  } else if (auto lib = library()) {
    std::weak_ptr<NetworkAdapter> weak = weak_from_this();
    send(lib, {"isVideoLoaded", nullptr, nullptr, nullptr, nullptr}, [weak, this](const json& answer) {
      if (!weak.expired()) rewarded_video_preloaded = is_yes(answer);
    });
  }
}

void LibAdsAdmob::load_native_ad(const json& hook) {
  debug("load_native_ad");
  const json pid = hook_field(hook, "pid");
  if (pid.is_null()) return;
  log("native_ad_load");
  // Native ads have no library path, so without a plugin the request ends here, after it has been
  // logged.
  if (!plugin()) return;
  const auto& s = settings();
  if (offers("load_native_ad"))
    call("load_native_ad", json::array({pid, hook_field(s, "ads_test_mode"), hook_field(s, "child_directed"),
                                        hook_field(s, "dff"), hook_text(hook, "yAlign", "top"),
                                        shell::text_or(s, "orientation", "portrait")}));
  else
    debug("load_native_ad: no native ads implementation");
}

void LibAdsAdmob::show_native_ad() {
  if (!plugin()) return;
  if (offers("show_native_ad"))
    call("show_native_ad");
  else
    debug("show_native_ad: no native ads implementation");
}

void LibAdsAdmob::pause_admob(const json& paused) {
  const bool pause = is_yes(paused);
  debug(std::string("pause_admob ") + yes_no(pause));
  // Pause and resume are not passed to the library on "itunes".
  if (shell::text_or(settings(), "targetPlatform", "") == "itunes") return;
  if (auto lib = library()) send(lib, {pause ? "on_pause" : "on_resume"});
}

void LibAdsAdmob::destroy_admob() {
  debug("destroy_admob");
  if (auto lib = library()) send(lib, {"on_destroy"});
}

void LibAdsAdmob::onSystemEvent(const json& event) {
  const std::string type = shell::text_or(event, "type", "");
  debug(type);
  if (type == "applicationExit") {
    destroy_admob();
  } else if (type == "applicationSuspend") {
    // Suspend and resume are paired here; a new system event that stops the app's work needs a
    // matching one to resume it.
    pause_admob(true);
  } else if (type == "applicationResume") {
    pause_admob(false);
    // The kept readiness may be out of date after a suspension, so it is asked for again, once the
    // library has been told to resume.
    is_rewarded_video_ready_check_async();
  }
}

void LibAdsAdmob::open_ad_inspector() {
  if (offers("open_ad_inspector"))
    call("open_ad_inspector");
  else
    debug("ad inspector not available");
}

std::shared_ptr<engine::PushButton> LibAdsAdmob::generate_ad_inspector_button(double x, double y,
                                                                              engine::Group* group,
                                                                              bool force) {
  // Callers must expect null in a run that is neither a debug run nor forced.
  if (!debug_build() && !force) return nullptr;
  // The action holds a bare pointer to the adapter, so the adapter has to outlive the button.
  return action_button(
      "Ad Inspector", [this] { open_ad_inspector(); }, group, x, y);
}

std::shared_ptr<engine::Group> LibAdsAdmob::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json banner = test_params("banner_params");
  const json interstitial = test_params("interstitial_params");
  const json rewarded = test_params("rewarded_video_params");
  // Builds a button handler that replaces the current banner. The extra fields are laid over a
  // fresh copy of the test hook, so one button's size or position does not carry over to the next;
  // {"yAlign": "bottom"} changes just the position. The extra value must be an object, since
  // update merges by key.
  auto show = [this, banner](json extra) {
    return [this, banner, extra](auto&) {
      destroy_banner();
      json hook = shell::Utils::copy_table(banner);
      hook.update(extra);
      load_banner(hook);
    };
  };
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  panel.gap();
  panel.add("Show banner top", show(json::object()));
  panel.add("Show banner bot", show({{"yAlign", "bottom"}}));
  for (const char* size : {"BANNER", "LARGE_BANNER", "MEDIUM_RECTANGLE", "FULL_BANNER", "LEADERBOARD",
                           "SMART_BANNER", "FLUID", "CALCULATED"})
    panel.add(std::string("Show banner (") + size + ")", show({{"banner_size", size}}), 250);
  panel.add("Show banner (CUSTOM)",
            show({{"banner_size", "CUSTOM"}, {"banner_width", 300}, {"banner_height", 40}}), 250);
  panel.add("Hide banner", [this](auto&) { hide_banner(); });
  panel.add("Destroy banner", [this](auto&) { destroy_banner(); });
  panel.add("Banner info", [this](auto&) {
    auto& events = game_.engine.events();
    // Without the operation the panel's listeners still get an "info_event", with a text in place
    // of the banner's data.
    if (!offers("get_banner_info")) {
      events.dispatchEvent("info_event", {{"provider", kProvider}, {"info", "library not available"}});
      return;
    }
    // The answer comes by callback, so the adapter's life is checked first, as in
    // show_interstitial.
    std::weak_ptr<NetworkAdapter> alive = weak_from_this();
    call("get_banner_info", json::array({json{{"kind", nullptr}}}), [this, alive](const json& answer) {
      if (alive.expired()) return;
      game_.utils.print_r(answer, "Banner info:");
      game_.engine.events().dispatchEvent("info_event", answer);
    });
  });
  add_banner_sticker_toggle(panel);
  panel.gap();
  add_interstitial_rows(panel, interstitial);
  panel.add("Interstitial ready", [this](auto&) {
    debug(std::string("Interstitial ready: ") + yes_no(is_yes(call("is_interstitial_loaded"))));
  });
  panel.gap();
  add_rewarded_rows(panel, rewarded);
  panel.gap();
  panel.add("Set Test Devices", [this](auto&) { call("set_test_devices", json::array({test_devices})); });
  // One argument that is an empty list, which is not the same as a call without arguments.
  panel.add("Clear Test Devices", [this](auto&) { call("set_test_devices", json::array({json::array()})); });
  panel.add("List Test Devices", [this](auto&) { call("list_test_devices"); });
  panel.add("Ad Inspector", [this](auto&) { open_ad_inspector(); });
  return panel.group();
}

}  // namespace lib_ads::adapters
