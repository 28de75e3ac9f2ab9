/*
 * Drives Mintegral ads, whose units need two ids, `sid` and `tid`. Loads, shows and readiness
 * queries for interstitials and videos, and the banner load, go through one id check that also
 * requires the plugin, so a call without both ids does not reach it. init starts the network once
 * with the `pid`, the app key and the consent answers, then begins listening. Showing, hiding and
 * destroying a banner pass no ids.
 */
#include "game/lib_ads/adapters/lib_ads_mintegral.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/services/lib_cmp.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsMintegral::LibAdsMintegral(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "MintegralEvent", "MINTEGRAL ADS EVENT:", false, true},
                       Translations::standard()) {
  choose_plugin();
  call("set_debug_mode", json::array({debug_build()}));
  // Consent management is loaded at construction, ahead of init, which asks it for the consent
  // answers.
  game.load_lib_cmp();
}

void LibAdsMintegral::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  log("init");
  // Set before the `pid` is checked, so the first call is the one start even if it ends in
  // "missing params"; listening begins in that case too.
  initialized = true;
  bool consent = game_.lib_ads_utils.gdpr_consent, gdpr = game_.lib_ads_utils.gdpr_request;
  // While the switch is on, both answers are replaced together, so the request and the consent
  // come from the same source. With it off, the values of lib_ads_utils stand.
  if (use_cmp_consent) {
    debug("use_cmp_consent!");
    auto& cmp = game_.load_lib_cmp();
    gdpr = cmp.is_subject_to_gdpr();
    consent = cmp.is_consent_accepted();
    debug(std::string("gdpr_request: ") + yes_no(gdpr));
    debug(std::string("gdpr_consent: ") + yes_no(consent));
  }
  const json pid = hook_field(init_params, "pid");
  if (pid.is_null()) {
    debug("missing params");
  } else if (plugin()) {
    // Consent comes before the GDPR answer here, the reverse of the order in which they are read
    // above.
    call("init", json::array({pid, shell::text_or(settings(), "mintegral_app_key", ""), consent, gdpr}));
    if (offers("set_auto_banner_sticker")) apply_banner_sticker();
  }
  listen();
}

// The plugin is checked first, so "missing params" points to the hook and not to an absent plugin.
// The result starts the argument list: `sid` "a" and `tid` "b" give ["a", "b"], in that order.
std::optional<json> LibAdsMintegral::ids(const json& hook) const {
  if (!plugin()) return std::nullopt;
  const json sid = hook_field(hook, "sid"), tid = hook_field(hook, "tid");
  if (sid.is_null() || tid.is_null()) {
    debug("missing params");
    return std::nullopt;
  }
  return json::array({sid, tid});
}

bool LibAdsMintegral::ready(const char* op, const json& hook) const {
  const auto pair = ids(hook);
  return pair && is_yes(call(op, *pair));
}

// Takes three names: `member` for the debug line, `action` for the log, `op` for the plugin. The
// log entry waits for the ids, so a load that could not be sent is not counted.
void LibAdsMintegral::load(const json& hook, const char* member, const char* action, const char* op) {
  debug(member);
  const auto pair = ids(hook);
  if (!pair) return;
  log(action);
  call(op, *pair);
}

void LibAdsMintegral::load_interstitial(const json& hook) {
  load(hook, "load_interstitial", "interstitial_load", "load_interstitial");
}

void LibAdsMintegral::show_interstitial(const json& hook) {
  debug("show_interstitial");
  // Logged before the id check, unlike a load, so a show with missing ids is still recorded. No
  // readiness query is made here either.
  log("interstitial_show");
  if (const auto pair = ids(hook)) call("show_interstitial", *pair);
}

bool LibAdsMintegral::is_interstitial_ready(const json& hook) {
  debug("is_interstitial_ready");
  const bool answer = ready("is_interstitial_loaded", hook);
  debug(std::string("is_interstitial_ready: ") + yes_no(answer));
  return answer;
}

void LibAdsMintegral::load_rewarded_video(const json& hook) {
  load(hook, "load_rewarded_video", "rewarded_load", "load_video");
}

void LibAdsMintegral::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  const auto pair = ids(hook);
  // Only a loaded video gets past this line, so "rewarded_show" is logged just for shows handed to
  // the plugin.
  if (!pair || !is_yes(call("is_video_loaded", *pair))) return;
  log("rewarded_show");
  call("show_video", *pair);
}

bool LibAdsMintegral::is_rewarded_video_ready(const json& hook) {
  debug("is_rewarded_video_ready");
  const bool answer = ready("is_video_loaded", hook);
  debug(std::string("is_rewarded_video_ready: ") + yes_no(answer));
  return answer;
}

void LibAdsMintegral::load_banner(const json& hook) {
  debug("load_banner");
  auto args = ids(hook);
  if (!args) return;
  log("banner_load");
  const auto& screen = game_.engine.screen();
  BannerSize size = banner_size_of(hook, settings(), 320, 50);
  // A banner as wide as the visible screen, whatever the hook asks.
  if (size.name == "CALCULATED")
    size.width = screen.contentWidth() - 2 * screen.screenOriginX(), size.height = 50;
  // Appended to the two ids, giving the plugin [sid, tid, alignment, size name, width, height].
  // The order is positional.
  for (json arg :
       {json(hook_text(hook, "yAlign", "top")), json(size.name), json(size.width), json(size.height)})
    args->push_back(std::move(arg));
  call("load_banner", *args);
}

void LibAdsMintegral::show_banner(const json&) { relay("show_banner", "", "show_banner"); }

void LibAdsMintegral::hide_banner(const json&) { relay("hide_banner", "", "hide_banner"); }

void LibAdsMintegral::destroy_banner(const json&) { relay("destroy_banner", "", "destroy_banner"); }

std::shared_ptr<engine::Group> LibAdsMintegral::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  game_.utils.print_r(test_entry(), "mintegral test params");
  const json interstitial = test_params("interstitial_params"),
             rewarded = test_params("rewarded_video_params"), banner = test_params("banner_params");
  // The start takes its `pid` from the interstitial record, so that record must hold a `pid`
  // besides the `sid` and `tid` its own rows use.
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  add_interstitial_rows(panel, interstitial, interstitial);
  panel.add("Interstitial Ready", [this, interstitial](auto&) {
    const bool ready = is_interstitial_ready(interstitial);
    debug(std::string("interstitial ready: ") + yes_no(ready));
    // The answer is also raised as an event, so listeners can show it without reading the debug
    // output.
    raise("info_event", {{"interstitial_ready", yes_no(ready)}});
  });
  panel.add("Load Rewarded", [this, rewarded](auto&) { load_rewarded_video(rewarded); });
  panel.add("Show Rewarded", [this, rewarded](auto&) { show_rewarded_video(rewarded); });
  panel.add("Rewarded Ready", [this, rewarded](auto&) {
    const bool ready = is_rewarded_video_ready(rewarded);
    debug(std::string("video ready: ") + yes_no(ready));
    raise("info_event", {{"rewarded_ready", yes_no(ready)}});
  });
  add_banner_position_toggle(panel, test_banner_position_);
  auto sizes = banner_test_sizes("Banner BANNER", "Banner", 400, 40);
  // Added by hand to reach the full-width branch of load_banner, which matches on this exact name.
  sizes.emplace_back("Banner CALCULATED", json{{"banner_size", "CALCULATED"}});
  add_banner_reloads(panel, test_banner_position_,
                     {{"pid", hook_field(banner, "pid")},
                      {"sid", hook_field(banner, "sid")},
                      {"tid", hook_field(banner, "tid")}},
                     sizes);
  add_banner_visibility_rows(panel);
  add_banner_sticker_toggle(panel);
  return panel.group();
}

}  // namespace lib_ads::adapters
