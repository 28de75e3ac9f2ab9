/*
 * Runs one ad network through its plugin, with each load, show and loaded query naming the hook's
 * placement `sid`. Both load methods go through load(), which on "itunes" also arms a one-shot
 * check for that ad kind in `checks_`. A translated "preload" event cancels the kind's check; if
 * none comes in time, check() asks the plugin itself and raises the "preload" event in its place.
 * init() belongs before the loads, since it starts the plugin and calls listen().
 */
#include "game/lib_ads/adapters/lib_ads_vungle.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

// The standard translations go in without their banner rows, as this adapter has no banner
// operations.
LibAdsVungle::LibAdsVungle(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "VungleEvent", "VUNGLE ADS EVENT:"},
                       Translations::standard().drop("banner")) {
  choose_plugin();
  set_debug_mode();
}

bool LibAdsVungle::on_itunes() const { return shell::text_or(settings(), "targetPlatform", "") == "itunes"; }

void LibAdsVungle::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  // Set before the parameters are looked at, so a call without `pid` or `sid` uses up the single
  // init too.
  initialized = true;
  if (!init_params.is_null()) game_.utils.print_r(hook_field(init_params, "sid"), "vungle placements");
  const json pid = hook_field(init_params, "pid"), placements = hook_field(init_params, "sid");
  if (plugin() && !pid.is_null() && !placements.is_null()) {
    const auto& utils = game_.lib_ads_utils;
    json restrict = hook_field(init_params, "restrict_device_id");
    // An explicit false is not null and is kept; the game-wide value steps in just for null.
    if (restrict.is_null()) restrict = utils.vungle_restrict_device_id;
    call("init", json::array({pid, placements, utils.gdpr_consent, utils.gdpr_request, restrict, true}));
  }
  listen();
}

void LibAdsVungle::load(const json& hook, const std::string& kind, const char* member, const char* action,
                        const char* op) {
  debug(member);
  log(action);
  const json sid = hook_field(hook, "sid");
  if (!plugin() || sid.is_null()) return;
  // Armed before the plugin is called, so a "preload" event that arrives during the call already
  // finds the timer to cancel.
  if (on_itunes()) set_loaded_check_timer(true, kind, sid);
  call(op, json::array({sid}));
}

void LibAdsVungle::load_interstitial(const json& hook) {
  load(hook, "interstitial", "load_interstitial", "interstitial_load", "load_interstitial");
}

void LibAdsVungle::show_interstitial(const json& hook) {
  debug("show_interstitial");
  log("interstitial_show");
  if (const json sid = hook_field(hook, "sid"); !sid.is_null()) call("show_interstitial", json::array({sid}));
}

// The kind is "rewardedVideo" although the operation is "load_video": it has to equal the event
// type that on_translated() hands to cancel_check().
void LibAdsVungle::load_rewarded_video(const json& hook) {
  load(hook, "rewardedVideo", "load_rewarded_video", "rewarded_load", "load_video");
}

void LibAdsVungle::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  const json sid = hook_field(hook, "sid");
  // Unlike an interstitial, a video is shown only once the plugin confirms that it is loaded;
  // otherwise the request is dropped.
  if (plugin() && !sid.is_null() && is_rewarded_video_ready(hook)) call("show_video", json::array({sid}));
}

bool LibAdsVungle::is_rewarded_video_ready(const json& hook) {
  debug("is_rewarded_video_ready");
  const json sid = hook_field(hook, "sid");
  const bool ready = !sid.is_null() && is_yes(call("is_video_loaded", json::array({sid})));
  debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
  return ready;
}

void LibAdsVungle::onSystemEvent(const json& event) {
  NetworkAdapter::onSystemEvent(event);
  if (shell::text_or(event, "type", "") == "applicationExit") set_loaded_check_timer(false);
}

void LibAdsVungle::cancel_check(const std::string& kind) {
  auto it = checks_.find(kind);
  if (it == checks_.end()) return;
  debug("cancel timer " + kind);
  game_.engine.timers().cancel(it->second);
  // `kind` may refer to the very key being erased, as in the cancel-all loop, so it must not be
  // read after this line.
  checks_.erase(it);
}

void LibAdsVungle::set_loaded_check_timer(bool flag, const std::string& kind, const json& sid) {
  if (kind.empty()) {
    if (flag) {
      debug("timer name not specified");
      return;
    }
    debug("cancel all check timers");
    while (!checks_.empty()) cancel_check(checks_.begin()->first);
    return;
  }
  // There is one check per kind: loading A and then B of the same kind within 15 s leaves just B's
  // check, with a new 15 s to run.
  cancel_check(kind);
  if (!flag || sid.is_null()) return;
  const std::string placement = sid.is_string() ? sid.get<std::string>() : sid.dump();
  debug("start timer " + kind + " " + placement);
  // The timer can outlast the adapter, so its callback tests this pointer before it touches a
  // member.
  std::weak_ptr<NetworkAdapter> weak = weak_from_this();
  checks_[kind] = game_.engine.timers().performWithDelay(kCheckDelayMs, [this, weak, kind, sid] {
    if (weak.expired()) return;
    // The entry goes before check() runs, so pending_checks() no longer counts a timer that has
    // fired.
    checks_.erase(kind);
    check(kind, sid);
  });
}

void LibAdsVungle::check(const std::string& kind, const json& sid) {
  debug("execute timer " + kind + " " + (sid.is_string() ? sid.get<std::string>() : sid.dump()));
  if (!plugin()) return;
  const bool video = kind == "rewardedVideo";
  // For kind "interstitial" and a plugin that answers no, the event raised below is
  // "interstitial_event" with action "preload" and success false, so a silent load still gets an
  // outcome.
  const bool loaded = is_yes(call(video ? "is_video_loaded" : "is_interstitial_loaded", json::array({sid})));
  raise(video ? "video_event" : "interstitial_event", {{"action", "preload"}, {"success", loaded}});
}

void LibAdsVungle::on_translated(const EventRow* row, const json&) {
  // Success or failure makes no difference here, because either is the answer the check was
  // waiting for.
  if (row && row->action == "preload") cancel_check(row->type);
}

std::shared_ptr<engine::Group> LibAdsVungle::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  // Shared by both init buttons, each of which sets `restrict_device_id` on it before calling
  // init().
  auto init_params = std::make_shared<json>(test_params("init_params"));
  const json interstitial = test_params("interstitial_params"),
             rewarded = test_params("rewarded_video_params");
  panel.add("Init", [this, init_params](auto&) {
    (*init_params)["restrict_device_id"] = false;
    init(*init_params);
  });
  panel.add("Init - restrict ID", [this, init_params](auto&) {
    (*init_params)["restrict_device_id"] = true;
    init(*init_params);
  });
  panel.gap();
  add_interstitial_rows(panel, interstitial, interstitial);
  panel.add("Interstitial ready", [this, interstitial](auto&) {
    const bool ready =
        plugin() && is_yes(call("is_interstitial_loaded", json::array({hook_field(interstitial, "sid")})));
    debug(std::string("interstitial ready: ") + yes_no(ready));
  });
  panel.gap();
  add_rewarded_rows(panel, rewarded);
  panel.gap();
  // The label names what the next press will do: while logging is off it ends in "ON".
  auto logging_label = [this] { return std::string("Turn SDK logging ") + (logging_enabled ? "OFF" : "ON"); };
  if (offers("SetSDKLogging"))
    panel.add(logging_label(), [this, logging_label](engine::PushButton& b) {
      logging_enabled = !logging_enabled;
      call("SetSDKLogging", json::array({logging_enabled}));
      b.label()->setText(logging_label());
    });
  if (offers("get_gdpr_status"))
    panel.add("Get GDPR Status", [this](auto&) { debug("GDPR status: " + call("get_gdpr_status").dump()); });
  if (offers("set_gdpr_status"))
    panel.add("GDPR Status Toggle", [this](engine::PushButton& b) {
      // A status of 1 is answered by sending 4, and any other by sending 1; the label then offers
      // the opposite step.
      const bool consented = call("get_gdpr_status") == json(1);
      const int status = consented ? 4 : 1;
      call("set_gdpr_status", json::array({status}));
      b.label()->setText(status == 1 ? "Set GDPR Consent to 0" : "Set GDPR Consent to 1");
    });
  return panel.group();
}

}  // namespace lib_ads::adapters
