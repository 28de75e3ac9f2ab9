/*
 * Runs ironSource ads in one of two modes that the constructor settles from the settings:
 * mediation, where banners are possible, or a mode without it, where banners stay off. init sends
 * the optional plugin settings, then the start call, and then begins listening; loads and shows
 * address an ad instance by the hook's `sid`. Impression events take a separate path through their
 * own listener, which decodes the record and passes it to Singular, to the ad_impression log
 * event, or to both. The test suite button and the test panel sit on top of the same members.
 */
#include "game/lib_ads/adapters/lib_ads_ironsource.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/services/lib_singular.h"
#include "game/shell/fields.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// A key holding null counts as unset, but an explicit false counts as set. init relies on this to
// forward a false option to the plugin instead of dropping it.
bool is_set(const json& settings, const char* key) {
  const auto* v = shell::field(settings, key);
  return v && !v->is_null();
}

// Against the usual table the rewarded video reports its start as "opened" and also its close.
Translations ironsource_translations() {
  const std::string v = "video_event";
  return Translations::standard()
      .drop("rewardedVideo", "show_video_started")
      .set({"rewardedVideo", "opened", "rewarded_displayed", v, "displayed"})
      .set({"rewardedVideo", "closed", "rewarded_closed", v, "closed"});
}

}  // namespace

// Mediation excludes demand-only and allows banners unless banners_disabled is true. Without
// mediation, banners are off and demand-only is the default. Settings with none of these keys
// therefore give mediation false, demand_only true and banners_enabled false.
LibAdsIronsource::LibAdsIronsource(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "IronsourceEvent", "IRONSOURCE ADS EVENT:"},
                       ironsource_translations()) {
  const auto& s = settings();
  mediation = shell::is_true(s, "ironsource_mediation");
  if (mediation) {
    demand_only = false;
    banners_enabled = !shell::is_true(s, "banners_disabled");
  } else {
    banners_enabled = false;
    const auto* d = shell::field(s, "ironsource_demandOnly");
    // Just a real boolean can switch demand-only off; a missing key or a text such as "false"
    // leaves it on.
    demand_only = d && d->is_boolean() ? d->get<bool>() : true;
  }
  impressions_logging = shell::is_true(s, "ironsource_impressions_log_singular") ||
                        shell::is_true(s, "ironsource_impressions_log_firebase");
  // The pointer stays null unless both settings are true, and the impression handler tests it
  // before use. It is borrowed from the game, not owned here.
  if (shell::is_true(s, "ironsource_impressions_log_singular") && shell::is_true(s, "singular_enabled"))
    singular_ = &game.load_lib_singular();
  choose_plugin();
  set_debug_mode(json::array({false}));
}

void LibAdsIronsource::init(const json& init_params) {
  debug(std::string("init (demandOnly_mode = ") + yes_no(demand_only) + ", mediation = " + yes_no(mediation) +
        ")");
  if (initialized) return;
  log("init");
  const auto* pid = shell::field(init_params, "pid");
  // This return comes before the flag is set, so a call without a `pid` or a plugin does not use
  // up the start, and a later call can still succeed. Each such attempt does leave an "init" log
  // entry.
  if (!pid || pid->is_null() || !plugin()) return;
  initialized = true;
  const bool consent = game_.lib_ads_utils.gdpr_consent;
  const bool request = game_.lib_ads_utils.gdpr_request;
  const auto& s = settings();
  // Optional settings go to the plugin ahead of its init call, and just where it offers the
  // member. Keep new start-up options in this stretch, before that call.
  if (offers("set_rv_manual_mode") && is_set(s, "ironsource_rv_manual_mode")) {
    call("set_rv_manual_mode", json::array({s["ironsource_rv_manual_mode"]}));
    debug("Set ironsource rv_manual_mode to: " + s["ironsource_rv_manual_mode"].dump());
  }
  if (offers("set_level_play_listeners") && is_set(s, "ironsource_level_play_listeners")) {
    call("set_level_play_listeners", json::array({s["ironsource_level_play_listeners"]}));
    debug("Set ironsource level_play_listeners to: " + s["ironsource_level_play_listeners"].dump());
  }
  if (offers("set_banners_enabled")) {
    call("set_banners_enabled", json::array({banners_enabled}));
    debug(std::string("Set ironsource banners_enabled to: ") + yes_no(banners_enabled));
  }
  if (impressions_logging && offers("enable_impression_listener")) {
    call("enable_impression_listener", json::array({true}));
    // The handler is registered before the plugin starts, so an impression reported early already
    // has a receiver.
    listen_to(kImpressionEvent, [this](const json& e) { on_IronsourceImpressionEvent(e); });
  }
  if (debug_build()) load_test_suite();
  // Arguments are positional, so their order must match the plugin. With default settings and
  // `pid` "p" the call carries ["p", consent, request, false, true, true, false]: mediation off,
  // demand-only on, and ironsource_disable_dff not set.
  call("init", json::array({*pid, consent, request, mediation, true, demand_only,
                            shell::is_true(s, "ironsource_disable_dff")}));
  if (offers("set_auto_banner_sticker")) apply_banner_sticker();
  listen();
  if (debug_build() && mediation && offers("check_integration")) call("check_integration");
}

void LibAdsIronsource::load_interstitial(const json& hook) {
  debug("load_interstitial");
  // A hook that is not an object stops here, before the log entry. The rewarded load has no such
  // guard: it logs and calls the plugin whatever the hook is.
  if (!hook.is_object()) return;
  log("interstitial_load");
  call("load_interstitial", json::array({hook_field(hook, "sid")}));
}

void LibAdsIronsource::show_interstitial(const json& hook) {
  debug("show_interstitial");
  log("interstitial_show");
  const json sid = hook_field(hook, "sid");
  // The show is logged above even if this check fails, so the log counts requests, not displayed
  // ads.
  if (is_yes(call("is_interstitial_loaded", json::array({sid}))))
    call("show_interstitial", json::array({sid}));
}

void LibAdsIronsource::load_rewarded_video(const json& hook) {
  debug("load_rewarded_video");
  log("rewarded_load");
  call("load_video", json::array({hook_field(hook, "sid")}));
}

void LibAdsIronsource::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // The plugin is asked about this same `sid` first, so a video that is not loaded ends here with
  // just its log entry.
  if (is_rewarded_video_ready(hook)) call("show_video", json::array({hook_field(hook, "sid")}));
}

bool LibAdsIronsource::is_rewarded_video_ready(const json& hook) {
  return is_yes(call("is_video_loaded", json::array({hook_field(hook, "sid")})));
}

// Shared guard of the banner members. It leaves a debug note when it blocks a call, so a banner
// request in the wrong mode can be traced.
bool LibAdsIronsource::banners_off() const {
  if (!banners_enabled) debug("banners disabled");
  return !banners_enabled;
}

void LibAdsIronsource::load_banner(const json& hook) {
  debug("load_banner");
  if (banners_off()) return;
  const json sid = hook_field(hook, "sid");
  // Without a `sid` the load ends before the log entry and before a size is worked out.
  if (sid.is_null()) return;
  log("banner_load");
  const auto size = banner_size_of(hook, settings(), 320);
  // The plugin takes five positional values: instance, vertical alignment, size name, width and
  // height. A hook without yAlign is placed at "top".
  call("load_banner",
       json::array({sid, hook_text(hook, "yAlign", "top"), size.name, size.width, size.height}));
}

void LibAdsIronsource::hide_banner(const json&) {
  debug("hide_banner");
  if (!banners_off()) call("hide_banner");
}

void LibAdsIronsource::destroy_banner(const json&) {
  debug("destroy_banner");
  if (!banners_off()) call("destroy_banner");
}

void LibAdsIronsource::show_banner() {
  debug("show_banner");
  if (!banners_off()) call("show_banner");
}

// The event carries its record as JSON text in impressionData, so it has to be parsed a second
// time. Events whose text is missing, not a string, unparsable or a JSON null are dropped without
// a note. Singular gets the whole record, while the log event gets chosen fields.
void LibAdsIronsource::on_IronsourceImpressionEvent(const json& event) {
  const auto* text = shell::field(event, "impressionData");
  if (!text || !text->is_string()) return;
  const auto decoded = engine::parse_json(text->get<std::string>());
  if (!decoded || decoded->is_null()) return;
  const json& record = *decoded;
  const auto& s = settings();
  if (shell::is_true(s, "ironsource_impressions_log_singular") && singular_)
    singular_->log_impression(kProvider, record);
  if (!shell::is_true(s, "ironsource_impressions_log_firebase")) return;
  // Pairs a value with a type label and converts nothing: a revenue of 0.01 becomes {"value":
  // 0.01, "kind": "double"}, and a text would stay a text under the same label.
  auto typed = [&](const json& value, const char* kind) { return json{{"value", value}, {"kind", kind}}; };
  // Valid JSON need not be an object; for an array or a number each field reads as null, and the
  // event is still logged.
  auto text_of = [&](const char* key) { return record.is_object() ? hook_field(record, key) : json(); };
  game_.utils.logEvent("ad_impression", {{"ad_platform", typed("ironSource", "string")},
                                         {"ad_source", typed(text_of("adNetwork"), "string")},
                                         {"ad_format", typed(text_of("adUnit"), "string")},
                                         {"ad_unit_name", typed(text_of("instanceName"), "string")},
                                         {"currency", typed("USD", "string")},
                                         {"value", typed(text_of("revenue"), "double")}});
}

std::shared_ptr<engine::PushButton> LibAdsIronsource::load_test_suite(bool force) {
  // `force` lifts the debug-run condition but not the ironsource_test_suite setting, which is
  // needed either way. Callers must expect null.
  if (!(debug_build() || force) || !shell::is_true(settings(), "ironsource_test_suite")) return nullptr;
  if (offers("enable_test_suite"))
    call("enable_test_suite", json::array({true}));
  else
    debug("test suite not available");
  // One button is built and then kept, so repeated calls enable the suite again but return the
  // same button.
  if (!test_suite_button) {
    auto& engine = game_.engine;
    test_suite_button = action_button(
        "IS Test Suite",
        [this] {
          // Asked again at the tap, since the button is built even when the plugin lacks the
          // suite.
          if (offers("launch_test_suite"))
            call("launch_test_suite");
          else
            debug("test suite not available");
        },
        &engine.scenes().layer(engine::SceneManager::Layer::AboveAll), engine.screen().contentWidth() / 2,
        engine.screen().contentHeight() - game_.screen_origin.y - engine::PushButtonOptions().height / 2);
  }
  return test_suite_button;
}

// Buttons keep their own copies of the test records, because they are pressed long after this
// method has returned. Both readiness helpers write a debug line and also dispatch an info_event
// carrying "interstitial_ready" or "rewarded_ready".
std::shared_ptr<engine::Group> LibAdsIronsource::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  const json interstitial = test_params("interstitial_params");
  const json rewarded = test_params("rewarded_video_params");
  const json banner = test_params("banner_params");
  auto interstitial_ready = [this](const json& sid) {
    const bool ready = is_yes(call("is_interstitial_loaded", json::array({sid})));
    debug(std::string("interstitial ready: ") + yes_no(ready));
    game_.engine.events().dispatchEvent("info_event",
                                        {{"provider", kProvider}, {"interstitial_ready", yes_no(ready)}});
  };
  auto rewarded_ready = [this](bool ready) {
    debug(std::string("video ready: ") + yes_no(ready));
    game_.engine.events().dispatchEvent("info_event",
                                        {{"provider", kProvider}, {"rewarded_ready", yes_no(ready)}});
  };
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  panel.gap();
  add_interstitial_rows(panel, interstitial, interstitial);
  panel.add("Interstitial Ready", [interstitial, interstitial_ready](auto&) {
    interstitial_ready(hook_field(interstitial, "sid"));
  });
  panel.gap();
  panel.add("Load Rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show Rewarded", [this, rewarded](auto&) { show_rewarded_video(rewarded); });
  panel.add("Rewarded Ready",
            [this, rewarded, rewarded_ready](auto&) { rewarded_ready(is_rewarded_video_ready(rewarded)); });
  panel.gap();
  panel.add("Check integration", [this](auto&) { call("check_integration"); });
  if (shell::is_true(settings(), "ironsource_test_suite")) {
    // init may already have built the button on the top layer. Dropping the held pointer makes
    // load_test_suite build a fresh one for this panel instead of returning the earlier one.
    test_suite_button.reset();
    if (auto button = load_test_suite(true)) {
      panel.place(button);
      panel.gap();
    }
  }
  if (demand_only) {
    // Demand-only mode addresses instances one by one, so each listed entry gets its own load,
    // show and ready buttons. The entry is copied into them because the list lives just for the
    // loop.
    for (const auto& entry : test_params("interstitial_params_do")) {
      const std::string name = hook_text(entry, "name", "");
      panel.add("Int Load: " + name, [this, entry](auto&) { load_interstitial(entry); });
      panel.add("Int Show: " + name, [this, entry](auto&) { show_interstitial(entry); });
      panel.add("Int Ready: " + name,
                [entry, interstitial_ready](auto&) { interstitial_ready(hook_field(entry, "sid")); });
    }
    for (const auto& entry : test_params("rewarded_params_do")) {
      const std::string name = hook_text(entry, "name", "");
      panel.add("RV Load: " + name, [this, entry](auto&) { load_rewarded_video(entry); });
      panel.add("RV Show: " + name, [this, entry](auto&) { show_rewarded_video(entry); });
      panel.add("RV Ready: " + name, [this, entry, rewarded_ready](auto&) {
        rewarded_ready(is_yes(call("is_video_loaded", json::array({hook_field(entry, "sid")}))));
      });
    }
    panel.gap();
  }
  if (banners_enabled) {
    panel.add("Banner pos: " + test_banner_position_, [this](engine::PushButton& b) {
      // Flips between "top" and "bottom", then rewrites the label of the pressed button so it
      // shows the position now held.
      test_banner_position_ = test_banner_position_ == "top" ? "bottom" : "top";
      b.label()->setText("Banner pos: " + test_banner_position_);
    });
    add_banner_reloads(panel, test_banner_position_,
                       {{"pid", hook_field(banner, "pid")}, {"sid", hook_field(banner, "sid")}},
                       banner_test_sizes("Show banner", "Show banner", 400, 40));
    panel.gap(0.25);
    add_banner_visibility_rows(panel);
    panel.gap(0.25);
    add_banner_sticker_toggle(panel, "auto_banner_sticker: ");
  }
  return panel.group();
}

}  // namespace lib_ads::adapters
