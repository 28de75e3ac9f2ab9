/*
 * Sends one set of ad commands to either a plugin or a support library, with command() hiding the
 * difference in how each takes its arguments. init subscribes to events first and then starts the
 * network if both ids are present. Shows are sent without asking whether an ad is ready, so a
 * failure comes back as a status and is translated by the table. Rewarded readiness is the shared
 * rewarded_video_preloaded flag, which a show clears.
 */
#include "game/lib_ads/adapters/lib_ads_fyber.h"

#include "engine/Engine.h"
#include "engine/widgets/Button.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// The network reports an interstitial's close and click under show_interstitial_* statuses, so the
// standard rows for them make way. The click has an empty event name and is logged only, while
// "show_interstitial_closed" is raised as interstitial_event with action "closed". Rewarded clicks
// are dropped and not replaced.
Translations fyber_translations() {
  const std::string i = "interstitial_event";
  return Translations::standard()
      .drop("interstitial", "opened")
      .drop("interstitial", "closed")
      .drop("interstitial", "clicked")
      .drop("rewardedVideo", "clicked")
      .set({"interstitial", "displayed", "interstitial_displayed", i, "displayed"})
      .set({"interstitial", "show_interstitial_closed", "interstitial_closed", i, "closed"})
      // A show that fails closes the ad for the core like one that was shown.
      .set({"interstitial", "show_interstitial_error", "interstitial_error", i, "closed"})
      .set({"interstitial", "show_interstitial_clicked", "interstitial_clicked", "", ""});
}

}  // namespace

LibAdsFyber::LibAdsFyber(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "FyberEvent", "FYBER NATIVE ADS EVENT:", false, true, "Fyber"},
                       fyber_translations()) {
  // On "itunes" and "windows" the support library serves: only the Android plugin is a plugin.
  choose_plugin();
  set_debug_mode();
}

// For op "init" with [pid, sid] the plugin gets the op and the list apart, while the library gets
// one flat line, ["init", pid, sid]. With neither back-end the command is dropped silently.
void LibAdsFyber::command(const char* op, json args) {
  if (plugin()) {
    call(op, std::move(args));
  } else if (auto lib = library()) {
    json line = json::array({op});
    for (auto& a : args) line.push_back(std::move(a));
    send(lib, std::move(line));
  }
}

void LibAdsFyber::init(const json& init_params) {
  debug("init");
  if (initialized) return;
  initialized = true;
  // Subscribes before the start command, so that an event sent during start-up is not missed. It
  // also comes before the id check, so an adapter without ids still listens.
  listen();
  const json pid = hook_field(init_params, "pid"), sid = hook_field(init_params, "sid");
  // Both ids are needed; with one missing the network is not started, and the raised flag makes
  // later calls return early.
  if (pid.is_null() || sid.is_null()) return;
  log("init");
  command("init", json::array({pid, sid}));
}

void LibAdsFyber::load_interstitial(const json&) {
  debug("load_interstitial");
  log("interstitial_load");
  command("load_interstitial");
}

void LibAdsFyber::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  command("show_interstitial");
}

void LibAdsFyber::load_banner(const json& hook) {
  debug("load_banner");
  log("banner_load");
  // Position first, then orientation: ["top", "portrait"] when neither is given. command() cannot
  // serve here because the two back-ends name the operation differently, load_banner and
  // create_banner.
  const json args = {hook_text(hook, "yAlign", "top"), shell::text_or(settings(), "orientation", "portrait")};
  if (plugin()) {
    call("load_banner", args);
  } else if (auto lib = library()) {
    send(lib, {"create_banner", args[0], args[1]});
  }
}

void LibAdsFyber::show_banner(const json&) {
  debug("show_banner");
  command("show_banner");
}

void LibAdsFyber::hide_banner(const json&) {
  debug("hide_banner");
  command("hide_banner");
}

void LibAdsFyber::destroy_banner(const json&) {
  debug("destroy_fyber_banner");
  command("destroy_banner");
}

void LibAdsFyber::load_rewarded_video(const json&) {
  debug("load_rewarded_video");
  log("rewarded_load");
  command("load_video");
}

void LibAdsFyber::show_rewarded_video(const json&) {
  debug("show_rewarded_video");
  log("rewarded_show");
  // A show uses up the loaded video, so readiness is false until the flag is set again. Clearing
  // it after the command could wipe out an answer that arrived during the call.
  rewarded_video_preloaded = false;
  command("show_video");
}

// Reads the flag and asks the back-end nothing, so it is cheap to call often.
bool LibAdsFyber::is_rewarded_video_ready(const json&) {
  debug(std::string("is_rewarded_video_ready: ") + yes_no(rewarded_video_preloaded));
  return rewarded_video_preloaded;
}

// Exit is the one event acted on: it takes the banner down. Others are just printed.
void LibAdsFyber::onSystemEvent(const json& event) {
  const std::string type = shell::text_or(event, "type", "");
  debug(type);
  if (type == "applicationExit") destroy_banner();
}

std::shared_ptr<engine::Group> LibAdsFyber::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  // The ids are read once, when the panel is built, and copied into the button. If either is null,
  // Init subscribes and stops there.
  const json ids = {{"pid", hook_field(settings(), "fyber_test_app_id")},
                    {"sid", hook_field(settings(), "fyber_test_security_token")}};
  panel.add("Init", [this, ids](auto&) { init(ids); });
  panel.gap();
  add_banner_rows(panel);
  panel.gap();
  add_interstitial_rows(panel);
  panel.gap();
  panel.add("Load rewarded", [this](auto&) { load_rewarded_video(); });
  panel.add("Show rewarded", [this](auto&) { show_rewarded_video(); });
  panel.add("Rewarded ready",
            [this](auto&) { debug(std::string("Rewarded ready: ") + yes_no(is_rewarded_video_ready())); });
  return panel.group();
}

}  // namespace lib_ads::adapters
